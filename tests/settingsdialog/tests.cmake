set(dir ${CMAKE_CURRENT_LIST_DIR})
# The settings dialog on a real log and keyring.
tuvo_add_test(NAME tst_settingsdialog LABEL settingsdialog KEYRING SOURCES ${dir}/tst_settingsdialog.cpp)
# The Bands and Modes cells and the bandmap guide, stored at each change, under another writer's
# lock and in a read-only log.
tuvo_add_test(NAME tst_settingstablelock LABEL settingsdialog KEYRING SOURCES ${dir}/tst_settingstablelock.cpp)
# Save against faults made for real (another program's write lock, a read-only log, a file
# size limit, a locked keyring).
tuvo_add_test(NAME tst_settingssave LABEL settingsdialog KEYRING SOURCES ${dir}/tst_settingssave.cpp)
# The same, through File > Settings of the built program on a display of its own.
tuvo_add_test(NAME tst_settingssavedesktop LABEL settingsdialog KEYRING
  SOURCES ${dir}/tst_settingssavedesktop.cpp)
# The first start's settings through the built program on a 1280 x 720 screen: on it, and Save
# reached with the mouse.
tuvo_add_test(NAME tst_settingsfitdesktop LABEL settingsdialog SOURCES ${dir}/tst_settingsfitdesktop.cpp)
# The shortcut table over the real main window.
tuvo_add_test(NAME tst_shortcuteditor LABEL settingsdialog KEYRING SOURCES ${dir}/tst_shortcuteditor.cpp)
target_compile_definitions(tst_shortcuteditor PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# A main window listens on the fldigi port.
set_tests_properties(tst_shortcuteditor PROPERTIES RESOURCE_LOCK fldigiport)
# The benchmark of opening and saving the dialog, on a small log.
add_test(NAME bench_settingsdialog COMMAND ${TUVO_TEST_WRAPPER} --keyring sh ${dir}/bench_settingsdialog.sh
         $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_settingsdialog PROPERTIES LABELS settingsdialog
                     ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
