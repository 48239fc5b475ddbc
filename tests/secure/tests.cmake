set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_passwordcipher LABEL secure SOURCES ${dir}/tst_passwordcipher.cpp)
target_compile_definitions(tst_passwordcipher PRIVATE CONTAINER_ORACLE="${dir}/container_oracle.py")
tuvo_add_test(NAME tst_filecompressor LABEL secure SOURCES ${dir}/tst_filecompressor.cpp)
