set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_exportrun LABEL logformat SOURCES ${dir}/tst_exportrun.cpp ${dir}/logformathelpers.h)
tuvo_add_test(NAME tst_qsofiltermanager LABEL logformat SOURCES ${dir}/tst_qsofiltermanager.cpp)
tuvo_add_test(NAME tst_adxformat LABEL logformat SOURCES ${dir}/tst_adxformat.cpp ${dir}/logformathelpers.h)
