set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_qsoformcontest LABEL qsoform SOURCES ${dir}/tst_qsoformcontest.cpp)
# The frequency-step benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_formfreq COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_formfreq.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_formfreq PROPERTIES LABELS qsoform)
