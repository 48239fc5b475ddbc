set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_qsodetailrecordmodel LABEL qsodetail SOURCES ${dir}/tst_qsodetailrecordmodel.cpp)
tuvo_add_test(NAME tst_qsodetaildialog LABEL qsodetail SOURCES ${dir}/tst_qsodetaildialog.cpp)
# A failing screenshot test keeps its picture here.
target_compile_definitions(tst_qsodetaildialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# Its pictures and sizes are of the dialog at the size it asks for: a screen that holds it (the
# offscreen platform's own screen is 800x600, and a dialog keeps within the screen it opens on).
set_property(TEST tst_qsodetaildialog APPEND PROPERTY
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${dir}/../data/screens/fullhd.json")
# The detail dialog benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_qsodetail COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_qsodetail.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_qsodetail PROPERTIES LABELS qsodetail
  ENVIRONMENT "QTWEBENGINE_DISABLE_SANDBOX=1")
