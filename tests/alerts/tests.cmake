set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_alertrule LABEL alerts SOURCES ${dir}/tst_alertrule.cpp ${dir}/alerttesthelpers.h)
tuvo_add_test(NAME tst_alertevaluator LABEL alerts SOURCES ${dir}/tst_alertevaluator.cpp ${dir}/alerttesthelpers.h)
tuvo_add_test(NAME tst_networknotification LABEL alerts SOURCES ${dir}/tst_networknotification.cpp ${dir}/alerttesthelpers.h)
# The alerts benchmark on a small log: it must run in CI, its speed figures are not checked.
add_test(NAME bench_alerts COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_alerts.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_alerts PROPERTIES LABELS alerts)
tuvo_add_test(NAME tst_alertwiring LABEL alerts SOURCES ${dir}/tst_alertwiring.cpp ${dir}/alerttesthelpers.h ${dir}/wsjtxtraffic.h)
tuvo_add_test(NAME tst_alerttablemodel LABEL alerts SOURCES ${dir}/tst_alerttablemodel.cpp ${dir}/alerttesthelpers.h)
tuvo_add_test(NAME tst_alertpanel LABEL alerts SOURCES ${dir}/tst_alertpanel.cpp ${dir}/alerttesthelpers.h)
tuvo_add_test(NAME tst_alertpanelwindow LABEL alerts SOURCES ${dir}/tst_alertpanelwindow.cpp ${dir}/wsjtxtraffic.h)
target_compile_definitions(tst_alertpanelwindow PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The Alert Rules dialog and its editor under another writer's lock and in a read-only log.
tuvo_add_test(NAME tst_alertruleslock LABEL alerts SOURCES ${dir}/tst_alertruleslock.cpp)
