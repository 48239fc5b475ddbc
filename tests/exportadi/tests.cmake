set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_exportadirows LABEL logformat SOURCES ${dir}/tst_exportadirows.cpp)
# The whole-log ADI export benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_exportadi COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_smoke.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_exportadi PROPERTIES LABELS logformat)
