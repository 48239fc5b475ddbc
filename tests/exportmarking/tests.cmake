set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_exportmarking LABEL importexport SOURCES ${dir}/tst_exportmarking.cpp)
