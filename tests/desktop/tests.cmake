set(dir ${CMAKE_CURRENT_LIST_DIR})
# The built program under Xvfb, driven through its menus with xdotool against real peers in a
# network of the test's own.
tuvo_add_test(NAME tst_desktopequipment LABEL desktop TIMEOUT 200 SOURCES ${dir}/tst_desktopequipment.cpp
  ${dir}/../cwkey/privatenetwork.cpp ${dir}/../cwkey/privatenetwork.h
  ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h)
target_include_directories(tst_desktopequipment PRIVATE ${dir}/../cwkey)
set_tests_properties(tst_desktopequipment PROPERTIES RESOURCE_LOCK xvfb_display)
# The built program ended by termination signals under Xvfb, with modal windows and extra band
# maps open.
tuvo_add_test(NAME tst_desktopsignals LABEL desktop TIMEOUT 200 SOURCES ${dir}/tst_desktopsignals.cpp)
set_tests_properties(tst_desktopsignals PROPERTIES RESOURCE_LOCK xvfb_display)
# The built program on read-only logs, run by an unprivileged account.
tuvo_add_test(NAME tst_desktopreadonly LABEL desktop TIMEOUT 200 SOURCES ${dir}/tst_desktopreadonly.cpp)
set_tests_properties(tst_desktopreadonly PROPERTIES RESOURCE_LOCK xvfb_display)
