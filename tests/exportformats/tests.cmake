set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_cabrilloformat LABEL exportformats SOURCES ${dir}/tst_cabrilloformat.cpp ${dir}/exporthelpers.h)
tuvo_add_test(NAME tst_potaadiformat LABEL exportformats SOURCES ${dir}/tst_potaadiformat.cpp ${dir}/exporthelpers.h)
tuvo_add_test(NAME tst_csvjsonformat LABEL exportformats SOURCES ${dir}/tst_csvjsonformat.cpp ${dir}/exporthelpers.h)
