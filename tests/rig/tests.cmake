set(dir ${CMAKE_CURRENT_LIST_DIR})
set(righelpers ${dir}/righelpers.cpp ${dir}/righelpers.h)
tuvo_add_test(NAME tst_rigtables LABEL rig SOURCES ${dir}/tst_rigtables.cpp)
tuvo_add_test(NAME tst_hamlibrigdrv LABEL rig SOURCES ${dir}/tst_hamlibrigdrv.cpp ${righelpers})
tuvo_add_test(NAME tst_rigworker LABEL rig SOURCES ${dir}/tst_rigworker.cpp ${righelpers})
tuvo_add_test(NAME tst_rigshutdown LABEL rig SOURCES ${dir}/tst_rigshutdown.cpp ${righelpers})
tuvo_add_test(NAME tst_rigctldmanager LABEL rig SOURCES ${dir}/tst_rigctldmanager.cpp ${righelpers})
tuvo_add_test(NAME tst_rigsharing LABEL rig SOURCES ${dir}/tst_rigsharing.cpp ${righelpers})
tuvo_add_test(NAME tst_rigctldadvanceddialog LABEL rig SOURCES ${dir}/tst_rigctldadvanceddialog.cpp ${righelpers})
# The rig polling benchmark, briefly: it must run in CI; its figures are not checked.
add_test(NAME bench_rigpoll COMMAND ${TUVO_TEST_WRAPPER} $<TARGET_FILE:tuvo-bench> rigpoll --cycles 200 --reports 5000)
set_tests_properties(bench_rigpoll PROPERTIES LABELS rig)
set(xmlrpcserver ${dir}/xmlrpcscriptserver.cpp ${dir}/xmlrpcscriptserver.h)
tuvo_add_test(NAME tst_flrigrigdrv LABEL rig SOURCES ${dir}/tst_flrigrigdrv.cpp ${righelpers} ${xmlrpcserver})
# flrig always listens on port 12345: one flrig at a time.
tuvo_add_test(NAME tst_flrigpeer LABEL rig SOURCES ${dir}/tst_flrigpeer.cpp ${righelpers})
set_tests_properties(tst_flrigpeer PROPERTIES RESOURCE_LOCK flrig_port_12345)
tuvo_add_test(NAME tst_tcirigdrv LABEL rig SOURCES ${dir}/tst_tcirigdrv.cpp ${righelpers})
tuvo_add_test(NAME tst_omnirigrigdrv LABEL rig SOURCES ${dir}/tst_omnirigrigdrv.cpp ${dir}/omnirigstandin.cpp
  ${dir}/omnirigstandin.h ${righelpers})
# The worker against a rigctld stopped and let go again: short stalls pass, long ones reconnect.
tuvo_add_test(NAME tst_riglink LABEL rig SOURCES ${dir}/tst_riglink.cpp ${righelpers})
