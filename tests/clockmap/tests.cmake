set(dir ${CMAKE_CURRENT_LIST_DIR})
# The image world map and the clock dock. Each keeps its screenshots, with and without a failure.
tuvo_add_test(NAME tst_mapwidget LABEL clockmap SOURCES ${dir}/tst_mapwidget.cpp)
target_compile_definitions(tst_mapwidget PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
tuvo_add_test(NAME tst_clockwidget LABEL clockmap SOURCES ${dir}/tst_clockwidget.cpp)
target_compile_definitions(tst_clockwidget PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots"
  SUN_REFERENCE_SCRIPT="${dir}/sun_reference.py")
# The night-side benchmark once: it must run in CI, its figures are not checked.
add_test(NAME bench_nightoverlay COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_nightoverlay.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_nightoverlay PROPERTIES LABELS clockmap)
