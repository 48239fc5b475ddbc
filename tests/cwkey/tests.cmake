set(dir ${CMAKE_CURRENT_LIST_DIR})
set(cwkey_helpers ${dir}/messagecapture.cpp ${dir}/messagecapture.h ${dir}/privatenetwork.cpp ${dir}/privatenetwork.h)
tuvo_add_test(NAME tst_cwkeybase LABEL cwkey SOURCES ${dir}/tst_cwkeybase.cpp ${cwkey_helpers})
tuvo_add_test(NAME tst_cwdaemonkey LABEL cwkey SOURCES ${dir}/tst_cwdaemonkey.cpp ${cwkey_helpers})
