set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_importdialog LABEL importexport SOURCES ${dir}/tst_importdialog.cpp ${dir}/modalscript.h)
target_compile_definitions(tst_importdialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
tuvo_add_test(NAME tst_exportdialog LABEL importexport SOURCES ${dir}/tst_exportdialog.cpp ${dir}/modalscript.h)
target_compile_definitions(tst_exportdialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The dialog benchmarks on a small log: they must run in CI, their figures are not checked.
add_test(NAME bench_importexportdialog COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_smoke.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_importexportdialog PROPERTIES LABELS importexport)
tuvo_add_test(NAME tst_importdetails LABEL importexport SOURCES ${dir}/tst_importdetails.cpp ${dir}/modalscript.h)
# The real program on a display of its own, importing a file of 200 MB through its menus.
tuvo_add_test(NAME tst_importdesktop LABEL importexport SOURCES ${dir}/tst_importdesktop.cpp)
