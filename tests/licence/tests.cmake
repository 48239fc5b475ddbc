set(dir ${CMAKE_CURRENT_LIST_DIR})
# Every file under res/ names where it came from; the check itself is tried on a copy.
add_test(NAME check_third_party COMMAND sh ${dir}/check_third_party.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(check_third_party PROPERTIES LABELS licence)
