set(dir ${CMAKE_CURRENT_LIST_DIR})
# The propagation downloads against a local server of each provider's format.
tuvo_add_test(NAME tst_propconditions LABEL propagation SOURCES ${dir}/tst_propconditions.cpp)
# The online map panel on the real page offscreen, with downloads from a local server and
# Hamlib's dummy rig behind rigctld for a beacon's double click.
tuvo_add_test(NAME tst_onlinemapwidget LABEL propagation SOURCES ${dir}/tst_onlinemapwidget.cpp
  ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h)
# The whole window with its downloads from a local server and Hamlib's dummy rotator behind
# rotctld; the picture of the online map dock is kept.
tuvo_add_test(NAME tst_propagationwindow LABEL propagation SOURCES ${dir}/tst_propagationwindow.cpp)
target_compile_definitions(tst_propagationwindow PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# A main window listens on the fldigi port.
set_tests_properties(tst_propagationwindow PROPERTIES RESOURCE_LOCK fldigiport)
