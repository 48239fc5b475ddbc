set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_qsoformrig LABEL qsoformrig SOURCES ${dir}/tst_qsoformrig.cpp
  ${dir}/../qsoformanswers/formfixture.h ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h)
add_test(NAME bench_formfreqrig COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_formfreqrig.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_formfreqrig PROPERTIES LABELS qsoform TIMEOUT 300)
