set(dir ${CMAKE_CURRENT_LIST_DIR})
# The callbook clients and manager against a local server that plays the services; the
# passwords live in a real Secret Service.
tuvo_add_test(NAME tst_callbookclients LABEL callbook KEYRING SOURCES ${dir}/tst_callbookclients.cpp ${dir}/callbookevents.h)
tuvo_add_test(NAME tst_callbookmanager LABEL callbook KEYRING SOURCES ${dir}/tst_callbookmanager.cpp ${dir}/callbookevents.h)
tuvo_add_test(NAME tst_onlineservice LABEL callbook SOURCES ${dir}/tst_onlineservice.cpp)
tuvo_add_test(NAME tst_servicecredentials LABEL callbook KEYRING SOURCES ${dir}/tst_servicecredentials.cpp)
# The windows that hold a callbook manager read its passwords once they stand, not while they
# are built.
tuvo_add_test(NAME tst_callbookwindows LABEL callbook KEYRING SOURCES ${dir}/tst_callbookwindows.cpp ${dir}/callbookevents.h)
