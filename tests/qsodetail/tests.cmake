set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_qsodetailrecordmodel LABEL qsodetail SOURCES ${dir}/tst_qsodetailrecordmodel.cpp)
tuvo_add_test(NAME tst_qsodetaildialog LABEL qsodetail SOURCES ${dir}/tst_qsodetaildialog.cpp)
# A failing screenshot test keeps its picture here.
target_compile_definitions(tst_qsodetaildialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The detail dialog benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_qsodetail COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_qsodetail.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_qsodetail PROPERTIES LABELS qsodetail
  ENVIRONMENT "QTWEBENGINE_DISABLE_SANDBOX=1")
