set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_repeatbutton LABEL widgets SOURCES ${dir}/tst_repeatbutton.cpp)
tuvo_add_test(NAME tst_sqlhighlighter LABEL widgets SOURCES ${dir}/tst_sqlhighlighter.cpp)
tuvo_add_test(NAME tst_switchbutton LABEL widgets SOURCES ${dir}/tst_switchbutton.cpp)
tuvo_add_test(NAME tst_profileimagewidget LABEL widgets SOURCES ${dir}/tst_profileimagewidget.cpp)
tuvo_add_test(NAME tst_modeselectioncontroller LABEL widgets SOURCES ${dir}/tst_modeselectioncontroller.cpp)
tuvo_add_test(NAME tst_dxcctablewidget LABEL widgets SOURCES ${dir}/tst_dxcctablewidget.cpp)
tuvo_add_test(NAME tst_modesubmodedelegate LABEL widgets SOURCES ${dir}/tst_modesubmodedelegate.cpp)
tuvo_add_test(NAME tst_columnsettingdialog LABEL widgets SOURCES ${dir}/tst_columnsettingdialog.cpp)
# A failing screenshot test keeps its picture here.
target_compile_definitions(tst_columnsettingdialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The band status table benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_dxcctable COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_dxcctable.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_dxcctable PROPERTIES LABELS widgets TIMEOUT 300)
