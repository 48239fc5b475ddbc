set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_mainwindowwiring LABEL mainwindowwiring SOURCES ${dir}/tst_mainwindowwiring.cpp
              ${dir}/wiredwindow.cpp ${dir}/wiredwindow.h)
tuvo_add_test(NAME tst_mainwindowmodes LABEL mainwindowwiring SOURCES ${dir}/tst_mainwindowmodes.cpp
              ${dir}/wiredwindow.cpp ${dir}/wiredwindow.h)
tuvo_add_test(NAME tst_dxclustercredentials LABEL mainwindowwiring KEYRING SOURCES
              ${dir}/tst_dxclustercredentials.cpp)
tuvo_add_test(NAME tst_mainwindowwsjtx LABEL mainwindowwiring SOURCES ${dir}/tst_mainwindowwsjtx.cpp
              ${dir}/wiredwindow.cpp ${dir}/wiredwindow.h)
# Every main window listens on the fldigi port, as the program does: never beside the test that
# checks that port.
set_tests_properties(tst_mainwindowwiring tst_mainwindowmodes tst_mainwindow tst_mainwindowequipment
                     tst_fldigitcpserver tst_mainwindowwsjtx PROPERTIES RESOURCE_LOCK fldigiport)
add_test(NAME bench_savecontact COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_savecontact.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_savecontact PROPERTIES LABELS mainwindowwiring RESOURCE_LOCK fldigiport)
