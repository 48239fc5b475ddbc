set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_repeatbutton LABEL widgets SOURCES ${dir}/tst_repeatbutton.cpp)
tuvo_add_test(NAME tst_sqlhighlighter LABEL widgets SOURCES ${dir}/tst_sqlhighlighter.cpp)
tuvo_add_test(NAME tst_switchbutton LABEL widgets SOURCES ${dir}/tst_switchbutton.cpp)
