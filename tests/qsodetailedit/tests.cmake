set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_qsodetailediting LABEL qsodetail SOURCES ${dir}/tst_qsodetailediting.cpp)
