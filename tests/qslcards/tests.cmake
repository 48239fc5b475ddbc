set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_qslstorage LABEL qslcards SOURCES ${dir}/tst_qslstorage.cpp)
tuvo_add_test(NAME tst_paperqsldialog LABEL qslcards SOURCES ${dir}/tst_paperqsldialog.cpp)
tuvo_add_test(NAME tst_qslimportstatdialog LABEL qslcards SOURCES ${dir}/tst_qslimportstatdialog.cpp)
# A failing screenshot test keeps its picture here.
target_compile_definitions(tst_paperqsldialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
target_compile_definitions(tst_qslimportstatdialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The card store benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_qslstore COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_qslstore.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_qslstore PROPERTIES LABELS qslcards)
tuvo_add_test(NAME tst_qslgallerydialog LABEL qslcards SOURCES ${dir}/tst_qslgallerydialog.cpp)
target_compile_definitions(tst_qslgallerydialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The gallery benchmark on a few cards: it must run in CI, its figures are not checked.
add_test(NAME bench_gallery COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_gallery.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_gallery PROPERTIES LABELS qslcards)
