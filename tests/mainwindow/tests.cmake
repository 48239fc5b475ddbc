set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_mainwindowequipment LABEL mainwindow SOURCES ${dir}/tst_mainwindowequipment.cpp
              ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h)
tuvo_add_test(NAME tst_mainwindow LABEL mainwindow KEYRING SOURCES ${dir}/tst_mainwindow.cpp)
target_compile_definitions(tst_mainwindow PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# KEYRING: the upload dialog asks the Secret Service which services hold a key.
tuvo_add_test(NAME tst_menuwindows LABEL mainwindow KEYRING SOURCES ${dir}/tst_menuwindows.cpp
              ${dir}/../dxcluster/clusterserver.cpp ${dir}/../dxcluster/clusterserver.h)
target_compile_definitions(tst_menuwindows PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# A main window listens on the fldigi port.
set_tests_properties(tst_menuwindows PROPERTIES RESOURCE_LOCK fldigiport)
# From the keyboard to the log file and the logbook in the real window.
tuvo_add_test(NAME tst_mainwindowendtoend LABEL mainwindow SOURCES ${dir}/tst_mainwindowendtoend.cpp)
# A main window listens on the fldigi port.
set_tests_properties(tst_mainwindowendtoend PROPERTIES RESOURCE_LOCK fldigiport)
# The window with every panel on a small screen, in each colour theme.
tuvo_add_test(NAME tst_mainwindowscreens LABEL mainwindow SOURCES ${dir}/tst_mainwindowscreens.cpp)
target_compile_definitions(tst_mainwindowscreens PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# A main window listens on the fldigi port.
set_tests_properties(tst_mainwindowscreens PROPERTIES RESOURCE_LOCK fldigiport)
# The first start's window and dock column on two screen sizes.
tuvo_add_test(NAME tst_firstlayout LABEL mainwindow SOURCES ${dir}/tst_firstlayout.cpp)
# A main window listens on the fldigi port.
set_tests_properties(tst_firstlayout PROPERTIES RESOURCE_LOCK fldigiport)
# No session bus and so no Secret Service: one notice that does not block.
tuvo_add_test(NAME tst_mainwindownokeyring LABEL mainwindow SOURCES ${dir}/tst_mainwindownokeyring.cpp)
# A main window listens on the fldigi port.
set_tests_properties(tst_mainwindownokeyring PROPERTIES RESOURCE_LOCK fldigiport)
# Every resource path named in the forms, the sources, the style sheet and the map page is built.
tuvo_add_test(NAME tst_resourcepaths LABEL mainwindow SOURCES ${dir}/tst_resourcepaths.cpp)
target_compile_definitions(tst_resourcepaths PRIVATE TUVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
