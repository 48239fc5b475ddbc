set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_mainwindowequipment LABEL mainwindow SOURCES ${dir}/tst_mainwindowequipment.cpp
              ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h)
tuvo_add_test(NAME tst_mainwindow LABEL mainwindow SOURCES ${dir}/tst_mainwindow.cpp)
target_compile_definitions(tst_mainwindow PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
tuvo_add_test(NAME tst_menuwindows LABEL mainwindow SOURCES ${dir}/tst_menuwindows.cpp
              ${dir}/../dxcluster/clusterserver.cpp ${dir}/../dxcluster/clusterserver.h)
target_compile_definitions(tst_menuwindows PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# A main window listens on the fldigi port.
set_tests_properties(tst_menuwindows PROPERTIES RESOURCE_LOCK fldigiport)
