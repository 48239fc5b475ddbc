set(dir ${CMAKE_CURRENT_LIST_DIR})
# The Club Log and eQSL uploaders against a local server that plays their endpoints, on a real
# log file; the passwords live in a real Secret Service.
tuvo_add_test(NAME tst_clubloguploader LABEL uploads KEYRING SOURCES ${dir}/tst_clubloguploader.cpp ${dir}/multipartform.h)
tuvo_add_test(NAME tst_eqsluploader LABEL uploads KEYRING SOURCES ${dir}/tst_eqsluploader.cpp ${dir}/multipartform.h)
# Through the real logbook panel and main window, which listens on the fldigi port.
tuvo_add_test(NAME tst_clublogedit LABEL uploads KEYRING SOURCES ${dir}/tst_clublogedit.cpp ${dir}/multipartform.h)
set_tests_properties(tst_clublogedit PROPERTIES RESOURCE_LOCK fldigiport)
