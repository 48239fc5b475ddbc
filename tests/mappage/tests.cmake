set(dir ${CMAKE_CURRENT_LIST_DIR})
# The map page and its bridge in the real web engine. The test wrapper makes every host name
# but 127.0.0.1 resolve to nothing, so the public tile servers fail at once.
tuvo_add_test(NAME tst_mappage LABEL mappage TIMEOUT 900 SOURCES ${dir}/tst_mappage.cpp ${dir}/pagescript.h)
tuvo_add_test(NAME tst_mappagecontroller LABEL mappage SOURCES ${dir}/tst_mappagecontroller.cpp ${dir}/pagescript.h)
# The map page benchmark with a few thousand points: it must run in CI, its figures are not checked.
add_test(NAME bench_mappage COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_mappage.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_mappage PROPERTIES LABELS mappage)
