set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_wsjtxcontactwiring LABEL digital SOURCES ${dir}/tst_wsjtxcontactwiring.cpp)
tuvo_add_test(NAME tst_externalrefusal LABEL digital SOURCES ${dir}/tst_externalrefusal.cpp ${dir}/fldigirequest.h
  ${dir}/../cwkey/privatenetwork.cpp ${dir}/../cwkey/privatenetwork.h)
tuvo_add_test(NAME tst_externalcontactkeeping LABEL digital
  SOURCES ${dir}/tst_externalcontactkeeping.cpp ${dir}/fldigirequest.h)
# The real program and the WSJT-X replay tool.
tuvo_add_test(NAME tst_wsjtxreplaytotuvo LABEL digital SOURCES ${dir}/tst_wsjtxreplaytotuvo.cpp
  ${dir}/../cwkey/privatenetwork.cpp ${dir}/../cwkey/privatenetwork.h)
target_compile_definitions(tst_wsjtxreplaytotuvo PRIVATE TUVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The real program on a display of its own, killed while an import holds the log.
tuvo_add_test(NAME tst_contactsduringimport LABEL digital SOURCES ${dir}/tst_contactsduringimport.cpp
  ${dir}/fldigirequest.h ${dir}/../cwkey/privatenetwork.cpp ${dir}/../cwkey/privatenetwork.h)
