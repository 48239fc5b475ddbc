set(dir ${CMAKE_CURRENT_LIST_DIR})
# The start-up benchmark on small logs: it must run in CI, its speed figures are not checked.
add_test(NAME bench_startup COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_startup.sh $<TARGET_FILE:tuvo-bench> $<TARGET_FILE:tuvo>)
# Many starts of the program, measured: the longest run of the suite on a busy machine.
set_tests_properties(bench_startup PROPERTIES LABELS startup TIMEOUT 900)
tuvo_add_test(NAME tst_splashscreen LABEL startup SOURCES ${dir}/tst_splashscreen.cpp)
target_compile_definitions(tst_splashscreen PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The real program started with -d where it never ran: the debug file is made all the same.
tuvo_add_test(NAME tst_debuglogfirststart LABEL startup SOURCES ${dir}/tst_debuglogfirststart.cpp)
# The built program's first start without the internet under Xvfb, driven through its dialogs.
tuvo_add_test(NAME tst_firststartoffline LABEL startup SOURCES ${dir}/tst_firststartoffline.cpp)
