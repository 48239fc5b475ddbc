set(dir ${CMAKE_CURRENT_LIST_DIR})
# The statistics window: charts, filters, its life while hidden, and the map views through the
# statements the map page's controller records.
tuvo_add_test(NAME tst_statisticswidget LABEL statistics SOURCES ${dir}/tst_statisticswidget.cpp)
target_compile_definitions(tst_statisticswidget PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The window in the wired main window; a main window listens on the fldigi port.
tuvo_add_test(NAME tst_statisticsmainwindow LABEL statistics SOURCES ${dir}/tst_statisticsmainwindow.cpp
              ${dir}/../mainwindowwiring/wiredwindow.cpp ${dir}/../mainwindowwiring/wiredwindow.h)
set_tests_properties(tst_statisticsmainwindow PROPERTIES RESOURCE_LOCK fldigiport)
# The statistics benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_statistics COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_statistics.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_statistics PROPERTIES LABELS statistics)
