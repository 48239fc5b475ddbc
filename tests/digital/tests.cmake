set(dir ${CMAKE_CURRENT_LIST_DIR})
# Network namespaces of the tests' own come from the keyer tests' helper.
set(digital_network ${dir}/../cwkey/privatenetwork.cpp ${dir}/../cwkey/privatenetwork.h)
tuvo_add_test(NAME tst_wsjtxmessage LABEL digital SOURCES ${dir}/tst_wsjtxmessage.cpp ${dir}/wsjtxwire.h)
tuvo_add_test(NAME tst_updatablesqlrecord LABEL digital SOURCES ${dir}/tst_updatablesqlrecord.cpp)
tuvo_add_test(NAME tst_wsjtxudpreceiver LABEL digital SOURCES ${dir}/tst_wsjtxudpreceiver.cpp ${dir}/wsjtxwire.h
  ${dir}/loopbackmulticast.cpp ${dir}/loopbackmulticast.h ${digital_network})
target_compile_definitions(tst_wsjtxudpreceiver PRIVATE TUVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
tuvo_add_test(NAME tst_fldigitcpserver LABEL digital SOURCES ${dir}/tst_fldigitcpserver.cpp ${digital_network})
