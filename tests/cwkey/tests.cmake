set(dir ${CMAKE_CURRENT_LIST_DIR})
set(cwkey_helpers ${dir}/messagecapture.cpp ${dir}/messagecapture.h ${dir}/privatenetwork.cpp ${dir}/privatenetwork.h
  ${dir}/keyevents.cpp ${dir}/keyevents.h)
tuvo_add_test(NAME tst_cwkeybase LABEL cwkey SOURCES ${dir}/tst_cwkeybase.cpp ${cwkey_helpers})
tuvo_add_test(NAME tst_cwdaemonkey LABEL cwkey SOURCES ${dir}/tst_cwdaemonkey.cpp ${cwkey_helpers})
tuvo_add_test(NAME tst_cwkeyer LABEL cwkey SOURCES ${dir}/tst_cwkeyer.cpp ${cwkey_helpers})
tuvo_add_test(NAME tst_cwwinkey LABEL cwkey SOURCES ${dir}/tst_cwwinkey.cpp ${dir}/winkeyemulator.cpp
              ${dir}/winkeyemulator.h ${dir}/python3.h ${cwkey_helpers})
target_compile_definitions(tst_cwwinkey PRIVATE WINKEY_EMULATOR="${dir}/winkeyemulator.py")
tuvo_add_test(NAME tst_cwfldigikey LABEL cwkey SOURCES ${dir}/tst_cwfldigikey.cpp ${dir}/fldigistub.cpp
              ${dir}/fldigistub.h ${dir}/python3.h ${cwkey_helpers})
target_compile_definitions(tst_cwfldigikey PRIVATE FLDIGI_STUB="${dir}/fldigistub.py")
tuvo_add_test(NAME tst_cwkeyerkeys LABEL cwkey SOURCES ${dir}/tst_cwkeyerkeys.cpp ${dir}/winkeyemulator.cpp
              ${dir}/winkeyemulator.h ${dir}/fldigistub.cpp ${dir}/fldigistub.h ${dir}/python3.h ${cwkey_helpers})
target_compile_definitions(tst_cwkeyerkeys PRIVATE WINKEY_EMULATOR="${dir}/winkeyemulator.py"
                           FLDIGI_STUB="${dir}/fldigistub.py")
# The rig's own CAT Morse through the rig worker; one test runs flrig, which always listens on
# port 12345.
tuvo_add_test(NAME tst_cwcatkey LABEL cwkey SOURCES ${dir}/tst_cwcatkey.cpp ${dir}/../rig/righelpers.cpp
              ${dir}/../rig/righelpers.h ${cwkey_helpers})
set_tests_properties(tst_cwcatkey PROPERTIES RESOURCE_LOCK flrig_port_12345)
# The CW console on a real QSO form with the real keyer and rig workers.
tuvo_add_test(NAME tst_cwconsolewidget LABEL cwkey SOURCES ${dir}/tst_cwconsolewidget.cpp
              ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h ${dir}/fldigistub.cpp ${dir}/fldigistub.h
              ${dir}/python3.h ${cwkey_helpers})
target_compile_definitions(tst_cwconsolewidget PRIVATE FLDIGI_STUB="${dir}/fldigistub.py")
# The console opened from the main window's menu; every main window listens on the fldigi port.
tuvo_add_test(NAME tst_cwconsolewindow LABEL cwkey SOURCES ${dir}/tst_cwconsolewindow.cpp)
target_compile_definitions(tst_cwconsolewindow PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
set_tests_properties(tst_cwconsolewindow PROPERTIES RESOURCE_LOCK fldigiport)
