set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_clublogfastpath LABEL qsodetailspeed SOURCES ${dir}/tst_clublogfastpath.cpp)
tuvo_add_test(NAME tst_dxcctableidentity LABEL qsodetailspeed SOURCES ${dir}/tst_dxcctableidentity.cpp)
tuvo_add_test(NAME tst_qsodetailspeed LABEL qsodetailspeed SOURCES ${dir}/tst_qsodetailspeed.cpp)
