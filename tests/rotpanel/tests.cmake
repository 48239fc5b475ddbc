set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_azimuthmap LABEL rotpanel SOURCES ${dir}/tst_azimuthmap.cpp)
# The panel against rotctld-speaking peers on loopback and the dummy rotator behind rotctld.
tuvo_add_test(NAME tst_rotatorwidget LABEL rotpanel SOURCES ${dir}/tst_rotatorwidget.cpp ${dir}/../rotator/rotatorpeers.h)
target_compile_definitions(tst_rotatorwidget PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The panel in the real main window; every main window listens on the fldigi port.
tuvo_add_test(NAME tst_rotatorpanelwindow LABEL rotpanel SOURCES ${dir}/tst_rotatorpanelwindow.cpp ${dir}/../rotator/rotatorpeers.h)
target_compile_definitions(tst_rotatorpanelwindow PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
set_tests_properties(tst_rotatorpanelwindow PROPERTIES RESOURCE_LOCK fldigiport)
# The map benchmark with few runs: it must run in CI, its figures are not checked.
add_test(NAME bench_azmap COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_azmap.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_azmap PROPERTIES LABELS rotpanel)
