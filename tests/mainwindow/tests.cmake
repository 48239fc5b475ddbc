set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_mainwindowequipment LABEL mainwindow SOURCES ${dir}/tst_mainwindowequipment.cpp
              ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h)
tuvo_add_test(NAME tst_mainwindow LABEL mainwindow SOURCES ${dir}/tst_mainwindow.cpp)
target_compile_definitions(tst_mainwindow PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
