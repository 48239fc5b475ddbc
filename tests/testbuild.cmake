# How the test programs are built from what tests.cmake lists: their meta-objects without
# automoc, and the helper sources that several programs list, compiled once.

# The compiler's own macros, which moc reads before each file as automoc gives them.
set(TUVO_TEST_MOC_PREDEFS ${CMAKE_CURRENT_BINARY_DIR}/moc_predefs.h)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dM -E -x c++ /dev/null
  OUTPUT_FILE ${TUVO_TEST_MOC_PREDEFS} COMMAND_ERROR_IS_FATAL ANY)

# tuvo_test_moc(TARGET): the meta-objects of test code. Its classes are declared in its own
# files, so moc reads those files alone; automoc would follow every include through each Qt
# module the tests link, about 3.5 CPU-seconds a file for the same output, and compile one more
# unit a target. A source x.cpp gets x.moc, which it includes; a header x.h (listed, or beside a
# listed x.cpp) gets moc_x.cpp, compiled on its own unless a listed source includes it.
function(tuvo_test_moc target)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
  set(outDir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
  get_target_property(sources ${target} SOURCES)
  set(candidates "")
  foreach(source IN LISTS sources)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND candidates ${source})
    if(source MATCHES "\\.cpp$")
      string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
      if(EXISTS ${header})
        list(APPEND candidates ${header})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES candidates)
  set(included "")
  foreach(source IN LISTS candidates)
    if(source MATCHES "\\.cpp$")
      file(STRINGS ${source} lines REGEX "^#include \"moc_[^\"]*\\.cpp\"")
      list(APPEND included ${lines})
    endif()
  endforeach()
  foreach(source IN LISTS candidates)
    if(NOT source MATCHES "\\.(cpp|h)$")
      continue()
    endif()
    file(STRINGS ${source} meta REGEX "^[ \t]*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)")
    if(NOT meta)
      continue()
    endif()
    get_filename_component(base ${source} NAME_WE)
    if(source MATCHES "\\.cpp$")
      set(out ${outDir}/${base}.moc)
    else()
      set(out ${outDir}/moc_${base}.cpp)
    endif()
    set(definitions $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    add_custom_command(OUTPUT ${out}
      COMMAND Qt6::moc "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},;-D>>"
        --include ${TUVO_TEST_MOC_PREDEFS} -o ${out} ${source}
      DEPENDS ${source} Qt6::moc
      COMMENT "moc ${target}: ${base}"
      COMMAND_EXPAND_LISTS VERBATIM)
    target_sources(${target} PRIVATE ${out})
    if(out MATCHES "\\.cpp$" AND "#include \"moc_${base}.cpp\"" IN_LIST included)
      set_source_files_properties(${out} PROPERTIES HEADER_FILE_ONLY ON)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${outDir})
endfunction()

# tuvo_add_test_helper(SOURCE [DEFINITIONS d...]): a helper source (tests/<area>/x.cpp with
# its x.h) that several test programs list. It is compiled once, into the library
# testhelper_x; a program that lists it links that library instead of compiling it again.
function(tuvo_add_test_helper source)
  cmake_parse_arguments(H "" "" "DEFINITIONS" ${ARGN})
  get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(base ${source} NAME_WE)
  set(target testhelper_${base})
  string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
  add_library(${target} STATIC ${source} ${header})
  target_link_libraries(${target} PUBLIC tuvotest)
  target_compile_options(${target} PRIVATE ${TUVO_TEST_COMPILE_OPTIONS})
  target_compile_definitions(${target} PRIVATE
    TUVO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data" ${H_DEFINITIONS})
  if(TUVO_USE_PCH)
    target_precompile_headers(${target} REUSE_FROM tuvotest)
  endif()
  tuvo_test_moc(${target})
  set_property(GLOBAL APPEND PROPERTY TUVO_TEST_HELPER_SOURCES ${source})
endfunction()

# tuvo_test_program_sources(TARGET): once the folder is read (so that every helper is declared
# and sources added later count too), swaps the helper sources a test program lists for their
# libraries, then makes its meta-objects.
function(tuvo_test_program_sources target)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL tuvo_test_program_sources_now ${target})")
endfunction()

function(tuvo_test_program_sources_now target)
  get_target_property(sources ${target} SOURCES)
  get_property(helpers GLOBAL PROPERTY TUVO_TEST_HELPER_SOURCES)
  set(kept "")
  set(helperLibraries "")
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "\\.h$" ".cpp" path ${path})
    if(path IN_LIST helpers)
      get_filename_component(base ${path} NAME_WE)
      list(APPEND helperLibraries testhelper_${base})
    else()
      list(APPEND kept ${source})
    endif()
  endforeach()
  if(helperLibraries)
    list(REMOVE_DUPLICATES helperLibraries)
    set_property(TARGET ${target} PROPERTY SOURCES ${kept})
    target_link_libraries(${target} PRIVATE ${helperLibraries})
  endif()
  tuvo_test_moc(${target})
endfunction()
