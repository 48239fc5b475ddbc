set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_awardtable LABEL awards SOURCES ${dir}/tst_awardtable.cpp ${dir}/awardtestlog.h)
tuvo_add_test(NAME tst_awardsdialog LABEL awards SOURCES ${dir}/tst_awardsdialog.cpp ${dir}/awardtestlog.h)
# A failing test keeps its picture here; the DXCC table's picture is always kept.
target_compile_definitions(tst_awardsdialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The award benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_awards COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_awards.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_awards PROPERTIES LABELS awards)
# The built program under Xvfb: Logbook > Awards chosen from its menu.
tuvo_add_test(NAME tst_desktopawards LABEL awards SOURCES ${dir}/tst_desktopawards.cpp ${dir}/awardtestlog.h)
# The DXCC submission list on a small log; its picture is always kept.
tuvo_add_test(NAME tst_dxccsubmission LABEL awards SOURCES ${dir}/tst_dxccsubmission.cpp ${dir}/awardtestlog.h)
target_compile_definitions(tst_dxccsubmission PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The submission list benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_dxcclist COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_dxcclist.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_dxcclist PROPERTIES LABELS awards)
# The entity lists of the views and pickers with and without the downloaded country lists.
tuvo_add_test(NAME tst_entitylists LABEL awards SOURCES ${dir}/tst_entitylists.cpp ${dir}/awardtestlog.h)
