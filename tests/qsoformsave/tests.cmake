set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_qsoformsave LABEL qsoform SOURCES ${dir}/tst_qsoformsave.cpp)
