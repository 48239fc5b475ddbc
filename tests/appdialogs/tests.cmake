set(dir ${CMAKE_CURRENT_LIST_DIR})
set(appdialogs_util ${dir}/packfixture.cpp ${dir}/packfixture.h
  ${dir}/../secure/securetestutil.cpp ${dir}/../secure/securetestutil.h)
tuvo_add_test(NAME tst_packdialogs LABEL appdialogs SOURCES ${dir}/tst_packdialogs.cpp ${appdialogs_util})
tuvo_add_test(NAME tst_loaddatabasedialog LABEL appdialogs SOURCES ${dir}/tst_loaddatabasedialog.cpp ${appdialogs_util})
# A failing screenshot test keeps its picture here.
target_compile_definitions(tst_loaddatabasedialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
tuvo_add_test(NAME tst_databasetransfer LABEL appdialogs KEYRING SOURCES ${dir}/tst_databasetransfer.cpp ${appdialogs_util})
# The pack's target on a small tmpfs of the test's own mount namespace.
tuvo_add_test(NAME tst_packfulldisk LABEL appdialogs KEYRING SOURCES ${dir}/tst_packfulldisk.cpp ${appdialogs_util})
tuvo_add_test(NAME tst_devtoolsdialog LABEL appdialogs SOURCES ${dir}/tst_devtoolsdialog.cpp ${appdialogs_util})
target_compile_definitions(tst_devtoolsdialog PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
tuvo_add_test(NAME tst_releasecheck LABEL appdialogs SOURCES ${dir}/tst_releasecheck.cpp ${appdialogs_util})
# The pack benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_pack COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_pack.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_pack PROPERTIES LABELS appdialogs)
tuvo_add_test(NAME tst_mainwindowmenus LABEL appdialogs SOURCES ${dir}/tst_mainwindowmenus.cpp ${appdialogs_util})
# The real program under Xvfb without a web browser to start: its Help menu's pages.
tuvo_add_test(NAME tst_helpdesktop LABEL appdialogs SOURCES ${dir}/tst_helpdesktop.cpp)
