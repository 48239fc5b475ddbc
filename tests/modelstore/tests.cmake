set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_compactsqlresult LABEL models SOURCES ${dir}/tst_compactsqlresult.cpp)
