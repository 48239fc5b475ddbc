set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_qsoformrig LABEL qsoformrig SOURCES ${dir}/tst_qsoformrig.cpp
  ${dir}/../qsoformanswers/formfixture.h ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h)
# The form frequency benchmark with the reports queued from the rig worker, briefly.
add_test(NAME bench_formfreqrig COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/../qsoformcontest/bench_formfreq.sh
  $<TARGET_FILE:tuvo-bench> --rig)
set_tests_properties(bench_formfreqrig PROPERTIES LABELS qsoform)
