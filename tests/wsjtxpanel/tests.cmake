set(dir ${CMAKE_CURRENT_LIST_DIR})
set(wsjtxpanel_helpers ${dir}/wsjtxpaneltesthelpers.h)
tuvo_add_test(NAME tst_wsjtxtablemodel LABEL wsjtxpanel SOURCES ${dir}/tst_wsjtxtablemodel.cpp ${wsjtxpanel_helpers})
tuvo_add_test(NAME tst_wsjtxfilterdialog LABEL wsjtxpanel SOURCES ${dir}/tst_wsjtxfilterdialog.cpp)
# The panel's statuses are also checked with Hamlib's dummy rig connected.
tuvo_add_test(NAME tst_wsjtxwidget LABEL wsjtxpanel SOURCES ${dir}/tst_wsjtxwidget.cpp ${wsjtxpanel_helpers}
  ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h)
tuvo_add_test(NAME tst_wsjtxpanelwire LABEL wsjtxpanel SOURCES ${dir}/tst_wsjtxpanelwire.cpp ${wsjtxpanel_helpers})
# The whole main window; every main window listens on the fldigi port.
tuvo_add_test(NAME tst_wsjtxpanelwindow LABEL wsjtxpanel SOURCES ${dir}/tst_wsjtxpanelwindow.cpp ${wsjtxpanel_helpers})
target_compile_definitions(tst_wsjtxpanelwindow PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
set_tests_properties(tst_wsjtxpanelwindow PROPERTIES RESOURCE_LOCK fldigiport)
