set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_textforms LABEL lookup SOURCES ${dir}/tst_textforms.cpp)
tuvo_add_test(NAME tst_datafiles LABEL lookup SOURCES ${dir}/tst_datafiles.cpp)
tuvo_add_test(NAME tst_timezones LABEL lookup SOURCES ${dir}/tst_timezones.cpp)
