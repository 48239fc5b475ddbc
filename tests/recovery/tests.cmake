set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_adifrecoveryreader LABEL recovery SOURCES ${dir}/tst_adifrecoveryreader.cpp
  ${dir}/recoverytestutil.h)
tuvo_add_test(NAME tst_adifrecoverymanager LABEL recovery SOURCES ${dir}/tst_adifrecoverymanager.cpp
  ${dir}/recoverytestutil.h)
tuvo_add_test(NAME tst_mainwindowstartup LABEL recovery SOURCES ${dir}/tst_mainwindowstartup.cpp
  ${dir}/recoverytestutil.h)
