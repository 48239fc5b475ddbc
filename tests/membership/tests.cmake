set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_clubstatus LABEL membership SOURCES ${dir}/tst_clubstatus.cpp ${dir}/membershiptestutil.h)
tuvo_add_test(NAME tst_memberlists LABEL membership SOURCES ${dir}/tst_memberlists.cpp ${dir}/membershiptestutil.h)
