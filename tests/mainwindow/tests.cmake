set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_mainwindowequipment LABEL mainwindow SOURCES ${dir}/tst_mainwindowequipment.cpp
              ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h)
