set(dir ${CMAKE_CURRENT_LIST_DIR})
get_property(tuvo_lupdate_project GLOBAL PROPERTY TUVO_LUPDATE_PROJECT)
tuvo_add_test(NAME tst_translations LABEL i18n KEYRING SOURCES ${dir}/tst_translations.cpp)
target_compile_definitions(tst_translations PRIVATE
  LRELEASE_BINARY="$<TARGET_FILE:Qt6::lrelease>"
  LUPDATE_BINARY="$<TARGET_FILE:Qt6::lupdate>"
  LUPDATE_PROJECT_IN="${tuvo_lupdate_project}"
  LUPDATE_PROJECT_SCRIPT="${Qt6LinguistTools_DIR}/GenerateLUpdateProject.cmake"
  CMAKE_BINARY="${CMAKE_COMMAND}"
  TUVO_I18N_DIR="${PROJECT_SOURCE_DIR}/res/i18n")
