set(dir ${CMAKE_CURRENT_LIST_DIR})
# The eQSL and LoTW confirmation downloads against a local server that plays both web sites,
# and the dialog that runs them; the passwords live in a real Secret Service.
tuvo_add_test(NAME tst_qsldownloaders LABEL qsldownload KEYRING SOURCES ${dir}/tst_qsldownloaders.cpp)
tuvo_add_test(NAME tst_downloadqsldialog LABEL qsldownload KEYRING SOURCES ${dir}/tst_downloadqsldialog.cpp)
target_compile_definitions(tst_downloadqsldialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The download benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_qsldownload COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_qsldownload.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_qsldownload PROPERTIES LABELS qsldownload)
