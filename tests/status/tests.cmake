set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_potaspots LABEL status SOURCES ${dir}/tst_potaspots.cpp
  ${dir}/scriptedhttpserver.cpp ${dir}/scriptedhttpserver.h)
tuvo_add_test(NAME tst_bandmapguide LABEL status SOURCES ${dir}/tst_bandmapguide.cpp ${database_util})
tuvo_add_test(NAME tst_dxccstatus LABEL status SOURCES ${dir}/tst_dxccstatus.cpp ${database_util})
tuvo_add_test(NAME tst_statuscolors LABEL status SOURCES ${dir}/tst_statuscolors.cpp)
tuvo_add_test(NAME tst_bandmapguidestore LABEL status SOURCES ${dir}/tst_bandmapguidestore.cpp
  ${PROJECT_SOURCE_DIR}/tests/settings/logwritelock.h)
