set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_qsoformanswers LABEL qsoformanswers KEYRING SOURCES ${dir}/tst_qsoformanswers.cpp ${dir}/formfixture.h)
tuvo_add_test(NAME tst_qsoformreferences LABEL qsoformanswers SOURCES ${dir}/tst_qsoformreferences.cpp ${dir}/formfixture.h)
tuvo_add_test(NAME tst_qsoformrigreports LABEL qsoformanswers SOURCES ${dir}/tst_qsoformrigreports.cpp ${dir}/formfixture.h)
