set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_qsoformlookup LABEL qsoform SOURCES ${dir}/tst_qsoformlookup.cpp)
target_compile_definitions(tst_qsoformlookup PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The QSO form benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_qsoform COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_qsoform.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_qsoform PROPERTIES LABELS qsoform)
tuvo_add_test(NAME tst_qsoformrotator LABEL qsoform SOURCES ${dir}/tst_qsoformrotator.cpp)
tuvo_add_test(NAME tst_qsoformstatus LABEL qsoform SOURCES ${dir}/tst_qsoformstatus.cpp)
