set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_qsodetailediting LABEL qsodetail SOURCES ${dir}/tst_qsodetailediting.cpp)
# The real program under Xvfb: QSO Detail saved while another program holds the log.
tuvo_add_test(NAME tst_qsodetaildesktop LABEL qsodetail SOURCES ${dir}/tst_qsodetaildesktop.cpp)
