set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_activityeditor LABEL activities SOURCES ${dir}/tst_activityeditor.cpp)
target_compile_definitions(tst_activityeditor PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
tuvo_add_test(NAME tst_menudialogs LABEL activities KEYRING SOURCES ${dir}/tst_menudialogs.cpp)
# The own-entity query benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_lotwentities COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_lotwentities.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_lotwentities PROPERTIES LABELS activities)
