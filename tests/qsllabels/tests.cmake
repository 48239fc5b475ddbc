set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_qslprintlabelrenderer LABEL qsllabels SOURCES ${dir}/tst_qslprintlabelrenderer.cpp)
# The label benchmark on a few labels: it must run in CI, its figures are not checked.
add_test(NAME bench_qsllabels COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_qsllabels.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_qsllabels PROPERTIES LABELS qsllabels)
tuvo_add_test(NAME tst_qslprintlabeldialog LABEL qsllabels SOURCES ${dir}/tst_qslprintlabeldialog.cpp)
# A failing screenshot test keeps its picture here; the dialog's picture is always kept.
target_compile_definitions(tst_qslprintlabeldialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The real program under Xvfb, Logbook > Print QSL while another program holds the log.
tuvo_add_test(NAME tst_qsllabelsdesktop LABEL qsllabels SOURCES ${dir}/tst_qsllabelsdesktop.cpp)
