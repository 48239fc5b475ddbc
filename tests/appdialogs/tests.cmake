set(dir ${CMAKE_CURRENT_LIST_DIR})
set(appdialogs_util ${dir}/packfixture.cpp ${dir}/packfixture.h
  ${dir}/../secure/securetestutil.cpp ${dir}/../secure/securetestutil.h)
tuvo_add_test(NAME tst_packdialogs LABEL appdialogs SOURCES ${dir}/tst_packdialogs.cpp ${appdialogs_util})
tuvo_add_test(NAME tst_loaddatabasedialog LABEL appdialogs SOURCES ${dir}/tst_loaddatabasedialog.cpp ${appdialogs_util})
# A failing screenshot test keeps its picture here.
target_compile_definitions(tst_loaddatabasedialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
tuvo_add_test(NAME tst_databasetransfer LABEL appdialogs KEYRING SOURCES ${dir}/tst_databasetransfer.cpp ${appdialogs_util})
tuvo_add_test(NAME tst_devtoolsdialog LABEL appdialogs SOURCES ${dir}/tst_devtoolsdialog.cpp ${appdialogs_util})
target_compile_definitions(tst_devtoolsdialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
tuvo_add_test(NAME tst_releasecheck LABEL appdialogs SOURCES ${dir}/tst_releasecheck.cpp)
