set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_rigwidget LABEL rig SOURCES ${dir}/tst_rigwidget.cpp
  ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h ${dir}/rigpanelwiring.h)
# A failing screenshot test keeps its picture here.
target_compile_definitions(tst_rigwidget PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The HRDLog on-air report; its upload code lives in a real Secret Service.
tuvo_add_test(NAME tst_rigonair LABEL rig KEYRING SOURCES ${dir}/tst_rigonair.cpp
  ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h ${dir}/rigpanelwiring.h)
# The main window with the rig connected; every main window listens on the fldigi port.
tuvo_add_test(NAME tst_rigpanelwindow LABEL rig SOURCES ${dir}/tst_rigpanelwindow.cpp
  ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h)
target_compile_definitions(tst_rigpanelwindow PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# A main window listens on the fldigi port.
set_tests_properties(tst_rigpanelwindow PROPERTIES RESOURCE_LOCK fldigiport)
# The window's thread while the rig and rotator workers are stuck on peers that do not answer.
tuvo_add_test(NAME tst_windowresponsive LABEL rig SOURCES ${dir}/tst_windowresponsive.cpp
  ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h ${dir}/rigpanelwiring.h ${dir}/silentpeer.h)
# The window's lateness while the workers are stuck, beside an idle loop: it must run in CI, its
# figures are not checked.
add_test(NAME bench_windowresponsive COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_windowresponsive.sh
  $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_windowresponsive PROPERTIES LABELS rig)
