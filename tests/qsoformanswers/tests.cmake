set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_qsoformanswers LABEL qsoformanswers SOURCES ${dir}/tst_qsoformanswers.cpp)
tuvo_add_test(NAME tst_qsoformreferences LABEL qsoformanswers SOURCES ${dir}/tst_qsoformreferences.cpp)
