set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_exportrun LABEL logformat SOURCES ${dir}/tst_exportrun.cpp ${dir}/logformathelpers.h)
tuvo_add_test(NAME tst_qsofiltermanager LABEL logformat SOURCES ${dir}/tst_qsofiltermanager.cpp)
tuvo_add_test(NAME tst_adxformat LABEL logformat SOURCES ${dir}/tst_adxformat.cpp ${dir}/logformathelpers.h)
tuvo_add_test(NAME tst_importrun LABEL logformat SOURCES ${dir}/tst_importrun.cpp ${dir}/logformathelpers.h)
tuvo_add_test(NAME tst_importreader LABEL logformat SOURCES ${dir}/tst_importreader.cpp)
# Writes and imports files of 200 MB and of a million records.
tuvo_add_test(NAME tst_importlimits LABEL logformat SOURCES ${dir}/tst_importlimits.cpp
  ${dir}/logformathelpers.h)
tuvo_add_test(NAME tst_foreignlogs LABEL logformat SOURCES ${dir}/tst_foreignlogs.cpp ${dir}/logformathelpers.h)

# The import and export benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_logformat COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_smoke.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_logformat PROPERTIES LABELS logformat)
