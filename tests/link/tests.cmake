set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_contactrecordbuilder LABEL qsoform SOURCES ${dir}/tst_contactrecordbuilder.cpp)
tuvo_add_test(NAME tst_externalcontactstore LABEL digital SOURCES ${dir}/tst_externalcontactstore.cpp)
