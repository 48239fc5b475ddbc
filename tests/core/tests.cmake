set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_debuglog LABEL core SOURCES ${dir}/tst_debuglog.cpp)
tuvo_add_test(NAME tst_appguard LABEL core SOURCES ${dir}/tst_appguard.cpp)
# The start-up road, each case a start of the test program's own copy of the application (see
# common/startupchild.h): starts and ends, the first start, translations; the log a start finds
# (damaged, left over by a pack, imported from one); the exchange of the log for an imported one,
# stopped at each of its steps.
tuvo_add_test(NAME tst_startup LABEL core KEYRING SOURCES ${dir}/tst_startup.cpp)
target_compile_definitions(tst_startup PRIVATE LRELEASE_BINARY="$<TARGET_FILE:Qt6::lrelease>")
tuvo_add_test(NAME tst_startuplog LABEL core KEYRING SOURCES ${dir}/tst_startuplog.cpp)
# Sixteen starts of the program: the longest of the start-up tests on a busy machine.
tuvo_add_test(NAME tst_startupexchange LABEL core KEYRING TIMEOUT 900 SOURCES ${dir}/tst_startupexchange.cpp)

add_test(NAME xvfb_start COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/xvfb_start.sh $<TARGET_FILE:tuvo>)
# xvfb-run -a passes over every display that has a lock file and its Xvfb takes the lock; when
# another server takes the same number first, xvfb-run tries the next one.
set_tests_properties(xvfb_start PROPERTIES LABELS core)
tuvo_add_test(NAME tst_sqlitestatement LABEL core SOURCES ${dir}/tst_sqlitestatement.cpp)
tuvo_add_test(NAME tst_tablewatch LABEL core SOURCES ${dir}/tst_tablewatch.cpp)
tuvo_add_test(NAME tst_terminationrequest LABEL core SOURCES ${dir}/tst_terminationrequest.cpp)
