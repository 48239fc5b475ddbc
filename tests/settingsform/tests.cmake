set(dir ${CMAKE_CURRENT_LIST_DIR})
set(settingsform_ui ${PROJECT_SOURCE_DIR}/src/ui/settingsdialog.ui)
# The settings form hosted by a test dialog that records every slot call, the tables of what the
# form holds page by page, and a translator that marks what it translates.
add_library(settingsformtest STATIC
  ${dir}/settingsformhost.cpp ${dir}/settingsformhost.h
  ${dir}/markertranslator.cpp ${dir}/markertranslator.h
  ${dir}/settingsformtables.cpp ${dir}/settingsformtables.h
  ${dir}/settingsformprobe.cpp ${dir}/settingsformprobe.h
  ${settingsform_ui}
)
# The host compiles the program's own form definition; the tests include the header it makes.
set_target_properties(settingsformtest PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/src/ui)
target_include_directories(settingsformtest PUBLIC ${dir} ${CMAKE_CURRENT_BINARY_DIR}/settingsformtest_autogen/include)
target_link_libraries(settingsformtest PUBLIC tuvotest)
target_compile_options(settingsformtest PRIVATE ${TUVO_TEST_COMPILE_OPTIONS})
# Ninja does not learn that the generated header changes with the form, so whatever includes it
# names the form itself: an edited form then rebuilds the tests in one pass.
set_source_files_properties(${dir}/settingsformhost.cpp PROPERTIES OBJECT_DEPENDS ${settingsform_ui})

# settingsform_add_test(tst_x): tests/settingsform/tst_x.cpp on the test host.
function(settingsform_add_test name)
  tuvo_add_test(NAME ${name} LABEL settingsform ${ARGN} SOURCES ${dir}/${name}.cpp)
  target_link_libraries(${name} PRIVATE settingsformtest)
  set_source_files_properties(${dir}/${name}.cpp PROPERTIES OBJECT_DEPENDS ${settingsform_ui})
endfunction()

# The real dialog reads the service keys from the keyring as it opens.
settingsform_add_test(tst_settingsform KEYRING)
target_compile_definitions(tst_settingsform PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots"
                           LRELEASE_BINARY="$<TARGET_FILE:Qt6::lrelease>")
settingsform_add_test(tst_settingsstation)
settingsform_add_test(tst_settingsantennascw)
settingsform_add_test(tst_settingsrigs)
settingsform_add_test(tst_settingsrotators)
settingsform_add_test(tst_settingscallbook)
settingsform_add_test(tst_settingssyncqsl)
target_compile_definitions(tst_settingssyncqsl PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
settingsform_add_test(tst_settingsbandsnetwork)
settingsform_add_test(tst_settingsguidanger)
target_compile_definitions(tst_settingsguidanger PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The station, antenna and "Startup ADI" pages of the real dialog on a real log and keyring.
foreach(name tst_settingsstationpages tst_settingsstartupadi)
  tuvo_add_test(NAME ${name} LABEL settingsform KEYRING SOURCES ${dir}/${name}.cpp)
  target_compile_definitions(${name} PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
endforeach()
# The rig, rotator and rotator-button profile pages of the settings dialog on a real log.
tuvo_add_test(NAME tst_settingsrigrotpages LABEL settingsform KEYRING SOURCES ${dir}/tst_settingsrigrotpages.cpp)
target_compile_definitions(tst_settingsrigrotpages PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The CW key and CW shortcut profile pages of the settings dialog on a real log.
tuvo_add_test(NAME tst_settingscwkeypage LABEL settingsform KEYRING SOURCES ${dir}/tst_settingscwkeypage.cpp)
target_compile_definitions(tst_settingscwkeypage PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# Rig, rotator and CW keyer profiles made on those pages, used by the built program under Xvfb
# against real peers in a network of the test's own.
tuvo_add_test(NAME tst_settingsequipmentdesktop LABEL settingsform KEYRING
  SOURCES ${dir}/tst_settingsequipmentdesktop.cpp
  ${dir}/../cwkey/privatenetwork.cpp ${dir}/../cwkey/privatenetwork.h
  ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h)
target_include_directories(tst_settingsequipmentdesktop PRIVATE ${dir}/../cwkey)

# The look-up and service pages of the real settings dialog, on a real log and keyring.
add_library(settingsdialogfixture STATIC ${dir}/settingsdialogfixture.cpp ${dir}/settingsdialogfixture.h)
target_link_libraries(settingsdialogfixture PUBLIC tuvotest)
target_compile_options(settingsdialogfixture PRIVATE ${TUVO_TEST_COMPILE_OPTIONS})
tuvo_test_moc(settingsdialogfixture)
foreach(name tst_settingslookups tst_settingsservices tst_settingstqsl)
  tuvo_add_test(NAME ${name} LABEL settingsform KEYRING SOURCES ${dir}/${name}.cpp)
  target_link_libraries(${name} PRIVATE settingsdialogfixture)
  target_include_directories(${name} PRIVATE ${dir})
endforeach()
target_compile_definitions(tst_settingslookups PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
