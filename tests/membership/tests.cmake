set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_clubstatus LABEL membership SOURCES ${dir}/tst_clubstatus.cpp ${dir}/membershiptestutil.h)
tuvo_add_test(NAME tst_memberlists LABEL membership SOURCES ${dir}/tst_memberlists.cpp ${dir}/membershiptestutil.h)

# The membership benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_membership COMMAND ${TUVO_TEST_WRAPPER} $<TARGET_FILE:tuvo-bench> membership
  --contacts 3000 --members 500 --queries 300 --statuses 3)
set_tests_properties(bench_membership PROPERTIES LABELS membership
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
