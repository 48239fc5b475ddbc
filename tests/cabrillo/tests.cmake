set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_cabrilloexportdialog LABEL cabrillo SOURCES ${dir}/tst_cabrilloexportdialog.cpp)
target_compile_definitions(tst_cabrilloexportdialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
tuvo_add_test(NAME tst_cabrillotemplatedialog LABEL cabrillo SOURCES ${dir}/tst_cabrillotemplatedialog.cpp)
target_compile_definitions(tst_cabrillotemplatedialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# Its pictures and sizes are of the dialog at the size it asks for: a screen that holds it (the
# offscreen platform's own screen is 800x600, and a dialog keeps within the screen it opens on).
set_property(TEST tst_cabrillotemplatedialog APPEND PROPERTY
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${dir}/../data/screens/fullhd.json")
# From the main window's menu to the export dialog and on to the template manager.
tuvo_add_test(NAME tst_cabrillomenu LABEL cabrillo SOURCES ${dir}/tst_cabrillomenu.cpp)
target_compile_definitions(tst_cabrillomenu PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# A main window listens on the fldigi port.
set_tests_properties(tst_cabrillomenu PROPERTIES RESOURCE_LOCK fldigiport)
# The benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_cabrillo COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_smoke.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_cabrillo PROPERTIES LABELS cabrillo)
