set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_textforms LABEL lookup SOURCES ${dir}/tst_textforms.cpp)
tuvo_add_test(NAME tst_datafiles LABEL lookup SOURCES ${dir}/tst_datafiles.cpp)
tuvo_add_test(NAME tst_timezones LABEL lookup SOURCES ${dir}/tst_timezones.cpp)
tuvo_add_test(NAME tst_dxcclookup LABEL lookup SOURCES ${dir}/tst_dxcclookup.cpp)
tuvo_add_test(NAME tst_references LABEL lookup SOURCES ${dir}/tst_references.cpp)

# The DXCC lookup benchmark on the real country file, with the first use of a lookup object in
# a transaction that is rolled back: it fails when the country tables are read again afterwards.
add_test(NAME bench_dxcc_after_rollback COMMAND ${TUVO_TEST_WRAPPER} $<TARGET_FILE:tuvo-bench> dxcc --after-rollback)
set_tests_properties(bench_dxcc_after_rollback PROPERTIES LABELS lookup)
# The time-zone lookup benchmark: it must run in CI, its figures are not checked.
add_test(NAME bench_timezone COMMAND ${TUVO_TEST_WRAPPER} $<TARGET_FILE:tuvo-bench> timezone --iterations 200000)
set_tests_properties(bench_timezone PROPERTIES LABELS lookup)
