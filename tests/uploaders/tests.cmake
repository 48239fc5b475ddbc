set(dir ${CMAKE_CURRENT_LIST_DIR})
# The QRZ.com, Cloudlog/Wavelog and HRDLog uploaders against a local server that plays the
# three services; the keys and the upload code live in a real Secret Service.
tuvo_add_test(NAME tst_qsouploaders LABEL uploaders KEYRING SOURCES ${dir}/tst_qsouploaders.cpp)
