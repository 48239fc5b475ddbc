set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_logbookfilter LABEL logbookfilter SOURCES ${dir}/tst_logbookfilter.cpp)
target_compile_definitions(tst_logbookfilter PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
tuvo_add_test(NAME tst_callbookbatch LABEL logbookfilter KEYRING SOURCES ${dir}/tst_callbookbatch.cpp)
# The search and filter benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_logbookfilter COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_logbookfilter.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_logbookfilter PROPERTIES LABELS logbookfilter)
# The real program under Xvfb: "Update from Callbook" from the table's context menu.
tuvo_add_test(NAME tst_callbookdesktop LABEL logbookfilter KEYRING SOURCES ${dir}/tst_callbookdesktop.cpp)
