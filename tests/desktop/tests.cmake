set(dir ${CMAKE_CURRENT_LIST_DIR})
# The built program under Xvfb, driven through its Equipment menu with xdotool against real
# peers in a network of the test's own: cwdaemon; rigctld.
tuvo_add_test(NAME tst_desktopcwkeyer LABEL desktop SOURCES ${dir}/tst_desktopcwkeyer.cpp
  ${dir}/../cwkey/privatenetwork.cpp ${dir}/../cwkey/privatenetwork.h)
target_include_directories(tst_desktopcwkeyer PRIVATE ${dir}/../cwkey)
tuvo_add_test(NAME tst_desktoprig LABEL desktop SOURCES ${dir}/tst_desktoprig.cpp
  ${dir}/../cwkey/privatenetwork.cpp ${dir}/../cwkey/privatenetwork.h
  ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h)
target_include_directories(tst_desktoprig PRIVATE ${dir}/../cwkey)
# The built program ended by termination signals under Xvfb, with modal windows open; then with
# an extra band map open.
tuvo_add_test(NAME tst_desktopsignals LABEL desktop SOURCES ${dir}/tst_desktopsignals.cpp)
tuvo_add_test(NAME tst_desktopbandmapkept LABEL desktop SOURCES ${dir}/tst_desktopbandmapkept.cpp)
# The built program on read-only logs, run by an unprivileged account.
tuvo_add_test(NAME tst_desktopreadonly LABEL desktop TIMEOUT 900 SOURCES ${dir}/tst_desktopreadonly.cpp)
# The built program's immediate edits under another program's lock: the bandmap guide on the
# Bands page of File > Settings, and the Alert Rules dialog of the status bar's alert button.
tuvo_add_test(NAME tst_desktopimmediateedits LABEL desktop SOURCES ${dir}/tst_desktopimmediateedits.cpp)
# The built program's changes of several contacts and a QSO filter's editor under another
# program's lock: Edit Value and Delete on three selected contacts, OK in the filter's editor.
tuvo_add_test(NAME tst_desktopcontactsets LABEL desktop SOURCES ${dir}/tst_desktopcontactsets.cpp)
# The built program's Activity menu under another program's lock: the activity is refused whole,
# the menu keeps the one in use, and the same choice later stores it whole.
tuvo_add_test(NAME tst_desktopactivitymenu LABEL desktop SOURCES ${dir}/tst_desktopactivitymenu.cpp)
# The tests' private X displays: taken over when stale, ended with the test that started them.
tuvo_add_test(NAME tst_xvfbdisplay LABEL desktop SOURCES ${dir}/tst_xvfbdisplay.cpp)
