set(dir ${CMAKE_CURRENT_LIST_DIR})
# The band map's scale, spot store, markers, windows and menu on a real database, offscreen.
tuvo_add_test(NAME tst_bandmapwidget LABEL bandmap SOURCES ${dir}/tst_bandmapwidget.cpp)
# The benchmark end to end on a small log.
add_test(NAME bench_bandmap COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_bandmap.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_bandmap PROPERTIES LABELS bandmap)
# The guide dialog with its files in a temporary directory.
tuvo_add_test(NAME tst_bandmapguidedialog LABEL bandmap SOURCES ${dir}/tst_bandmapguidedialog.cpp)
target_compile_definitions(tst_bandmapguidedialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The band map following Hamlib's dummy rig behind rigctld, and tuning it from a marker.
tuvo_add_test(NAME tst_bandmaprig LABEL bandmap SOURCES ${dir}/tst_bandmaprig.cpp
  ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h)
# The band map reached through the real main window's menu; the pictures are kept.
tuvo_add_test(NAME tst_bandmapwindow LABEL bandmap SOURCES ${dir}/tst_bandmapwindow.cpp)
target_compile_definitions(tst_bandmapwindow PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# A main window listens on the fldigi port.
set_tests_properties(tst_bandmapwindow PROPERTIES RESOURCE_LOCK fldigiport)
