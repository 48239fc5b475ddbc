set(dir ${CMAKE_CURRENT_LIST_DIR})
# The upload dialog and its queue on a real log, every service played by a local server and
# TQSL by the LoTW stub; the passwords and keys live in a real Secret Service.
tuvo_add_test(NAME tst_uploadqsodialog LABEL uploadqso KEYRING SOURCES ${dir}/tst_uploadqsodialog.cpp)
target_compile_definitions(tst_uploadqsodialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots"
  TUVO_LOTW_STUB_DIR="${PROJECT_SOURCE_DIR}/tests/lotw/stub")
# Both benchmarks on a small log: they must run in CI, their figures are not checked.
add_test(NAME bench_uploadqso COMMAND ${TUVO_TEST_WRAPPER} --keyring sh ${dir}/bench_uploadqso.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_uploadqso PROPERTIES LABELS uploadqso)
# The real program under Xvfb, Service > Upload against the canned-answer program.
tuvo_add_test(NAME tst_uploaddesktop LABEL uploadqso KEYRING SOURCES ${dir}/tst_uploaddesktop.cpp)
target_compile_definitions(tst_uploaddesktop PRIVATE TUVO_TOOLS_DIR="${PROJECT_SOURCE_DIR}/tools")
