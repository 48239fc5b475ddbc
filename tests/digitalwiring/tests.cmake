set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_wsjtxcontactwiring LABEL digital SOURCES ${dir}/tst_wsjtxcontactwiring.cpp)
