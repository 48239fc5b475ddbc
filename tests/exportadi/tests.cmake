set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_exportadirows LABEL logformat SOURCES ${dir}/tst_exportadirows.cpp)
