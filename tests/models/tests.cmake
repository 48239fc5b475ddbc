set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_logbookcolumns LABEL models SOURCES ${dir}/tst_logbookcolumns.cpp ${dir}/modeltesthelpers.h)
target_compile_definitions(tst_logbookcolumns PRIVATE LRELEASE_BINARY="$<TARGET_FILE:Qt6::lrelease>")
tuvo_add_test(NAME tst_logbookmodel LABEL models SOURCES ${dir}/tst_logbookmodel.cpp ${dir}/modeltesthelpers.h)
target_compile_definitions(tst_logbookmodel PRIVATE LRELEASE_BINARY="$<TARGET_FILE:Qt6::lrelease>")
tuvo_add_test(NAME tst_sqllistmodel LABEL models SOURCES ${dir}/tst_sqllistmodel.cpp ${dir}/modeltesthelpers.h)

# The logbook model benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_logbookmodel COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_smoke.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_logbookmodel PROPERTIES LABELS models)
tuvo_add_test(NAME tst_qsofilterstore LABEL models SOURCES ${dir}/tst_qsofilterstore.cpp ${dir}/modeltesthelpers.h)
