set(dir ${CMAKE_CURRENT_LIST_DIR})
set(qslmerge_util ${dir}/qslmergetestutil.h ${database_util})
tuvo_add_test(NAME tst_qslmerge LABEL qslmerge SOURCES ${dir}/tst_qslmerge.cpp ${qslmerge_util})
tuvo_add_test(NAME tst_dxcccredit LABEL qslmerge SOURCES ${dir}/tst_dxcccredit.cpp ${qslmerge_util})
