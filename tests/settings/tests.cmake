set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_logparam LABEL settings SOURCES ${dir}/tst_logparam.cpp ${dir}/rawsettings.h)
tuvo_add_test(NAME tst_logparamkeys LABEL settings SOURCES ${dir}/tst_logparamkeys.cpp ${dir}/rawsettings.h)
tuvo_add_test(NAME tst_adifrecoveryconfig LABEL settings SOURCES ${dir}/tst_adifrecoveryconfig.cpp)
