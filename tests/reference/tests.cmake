set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_csvreader LABEL reference SOURCES ${dir}/tst_csvreader.cpp)
add_library(referencetest STATIC
  ${dir}/referencetables.cpp ${dir}/referencetables.h
)
target_link_libraries(referencetest PUBLIC tuvotest)
target_compile_options(referencetest PRIVATE ${TUVO_TEST_COMPILE_OPTIONS})
tuvo_test_moc(referencetest)
target_compile_definitions(referencetest PRIVATE TUVO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
tuvo_add_test(NAME tst_referencelists LABEL reference SOURCES ${dir}/tst_referencelists.cpp)
target_link_libraries(tst_referencelists PRIVATE referencetest)
tuvo_add_test(NAME tst_lovdownloader LABEL reference KEYRING SOURCES ${dir}/tst_lovdownloader.cpp)
target_link_libraries(tst_lovdownloader PRIVATE referencetest)
# The built program under Xvfb, started with the country list due against a server that sends a
# cut country file.
tuvo_add_test(NAME tst_countryrefreshdesktop LABEL reference SOURCES ${dir}/tst_countryrefreshdesktop.cpp)
target_link_libraries(tst_countryrefreshdesktop PRIVATE referencetest)
