# Builds cmake/compilerpages.c into the build tree and adds it to the C++ compiler's launcher
# (cxx_launcher, an "env ..." command) when TUVO_COMPILER_PAGES is on and the compiler is GCC on
# Linux. It only changes how the compiler takes its memory, not what it writes; a library that
# does not build or load leaves the compiler as it is.
set(TUVO_COMPILER_PAGES_LIBRARY "")
if(TUVO_COMPILER_PAGES AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(pages_source ${CMAKE_CURRENT_LIST_DIR}/compilerpages.c)
  set(pages_library ${CMAKE_BINARY_DIR}/compilerpages.so)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${pages_source} ${CMAKE_CURRENT_LIST_DIR}/compilerpages-check.sh)
  execute_process(
    COMMAND ${CMAKE_C_COMPILER} -O2 -Wall -Wextra -shared -fPIC -o ${pages_library} ${pages_source} -ldl
    RESULT_VARIABLE pages_built OUTPUT_VARIABLE pages_output ERROR_VARIABLE pages_output)
  if(pages_built EQUAL 0)
    # It must leave what the compiler writes as it was, precompiled headers included; ld.so
    # would also say so here if it could not load it.
    execute_process(
      COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/compilerpages-check.sh ${CMAKE_CXX_COMPILER} ${pages_library}
      RESULT_VARIABLE pages_ran OUTPUT_VARIABLE pages_output ERROR_VARIABLE pages_output)
  endif()
  if(pages_built EQUAL 0 AND pages_ran EQUAL 0 AND pages_output MATCHES "^PASS: [^\n]*\n$")
    set(TUVO_COMPILER_PAGES_LIBRARY ${pages_library})
    list(APPEND cxx_launcher LD_PRELOAD=${pages_library})
    message(STATUS "Compiler page faults: cut with ${pages_library}")
  else()
    message(STATUS "Compiler page faults: left as they are (${pages_output})")
  endif()
endif()
