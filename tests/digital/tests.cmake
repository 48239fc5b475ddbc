set(dir ${CMAKE_CURRENT_LIST_DIR})
# Network namespaces of the tests' own come from the keyer tests' helper.
set(digital_network ${dir}/../cwkey/privatenetwork.cpp ${dir}/../cwkey/privatenetwork.h)
tuvo_add_test(NAME tst_wsjtxmessage LABEL digital SOURCES ${dir}/tst_wsjtxmessage.cpp ${dir}/wsjtxwire.h)
tuvo_add_test(NAME tst_updatablesqlrecord LABEL digital SOURCES ${dir}/tst_updatablesqlrecord.cpp)
tuvo_add_test(NAME tst_wsjtxudpreceiver LABEL digital SOURCES ${dir}/tst_wsjtxudpreceiver.cpp ${dir}/wsjtxwire.h
  ${dir}/loopbackmulticast.cpp ${dir}/loopbackmulticast.h ${digital_network})
target_compile_definitions(tst_wsjtxudpreceiver PRIVATE TUVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
tuvo_add_test(NAME tst_fldigitcpserver LABEL digital SOURCES ${dir}/tst_fldigitcpserver.cpp ${digital_network})
# The trickle benchmark on a small input: it runs, answers and refuses, figures unchecked.
add_test(NAME bench_fldigitrickle COMMAND ${TUVO_TEST_WRAPPER} $<TARGET_FILE:tuvo-bench> fldigitrickle
  --connections 20 --header-bytes 8192 --piece-bytes 64)
set_tests_properties(bench_fldigitrickle PROPERTIES LABELS digital)
