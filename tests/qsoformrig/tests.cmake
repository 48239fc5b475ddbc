set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_qsoformrig LABEL qsoformrig SOURCES ${dir}/tst_qsoformrig.cpp
  ${dir}/../qsoformanswers/formfixture.h ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h)
