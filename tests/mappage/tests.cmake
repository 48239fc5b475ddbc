set(dir ${CMAKE_CURRENT_LIST_DIR})
# The map page and its bridge in the real web engine. No test may reach a real host: every name
# but 127.0.0.1 resolves to nothing, so the public tile servers fail at once.
set(TUVO_MAP_TEST_ENVIRONMENT "QTWEBENGINE_CHROMIUM_FLAGS=--host-resolver-rules=\"MAP * ~NOTFOUND, EXCLUDE 127.0.0.1\"")
tuvo_add_test(NAME tst_mappage LABEL mappage SOURCES ${dir}/tst_mappage.cpp ${dir}/pagescript.h)
tuvo_add_test(NAME tst_mappagecontroller LABEL mappage SOURCES ${dir}/tst_mappagecontroller.cpp ${dir}/pagescript.h)
foreach(test tst_mappage tst_mappagecontroller)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "${TUVO_MAP_TEST_ENVIRONMENT}")
endforeach()
