set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_csvreader LABEL reference SOURCES ${dir}/tst_csvreader.cpp)
