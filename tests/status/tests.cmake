set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_potaspots LABEL status SOURCES ${dir}/tst_potaspots.cpp
  ${dir}/scriptedhttpserver.cpp ${dir}/scriptedhttpserver.h)
