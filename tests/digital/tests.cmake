set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_wsjtxmessage LABEL digital SOURCES ${dir}/tst_wsjtxmessage.cpp ${dir}/wsjtxwire.h)
tuvo_add_test(NAME tst_updatablesqlrecord LABEL digital SOURCES ${dir}/tst_updatablesqlrecord.cpp)
