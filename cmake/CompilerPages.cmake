# Builds cmake/compilerpages.c into the build tree and adds it to the C++ compiler's launcher
# (cxx_launcher, an "env ..." command) when TUVO_COMPILER_PAGES is on and the compiler is GCC on
# Linux: compilerpages-launch.sh adds it to whatever LD_PRELOAD the compile's environment has. It
# only changes how the compiler takes its memory, not what it writes. Before it is used, configure
# compiles one small sample with and without it (compilerpages-check.sh); a library that does not
# build, does not load or changes that sample's object leaves the compiler as it is. The objects of
# the project itself are not compared.
set(TUVO_COMPILER_PAGES_LIBRARY "")
if(TUVO_COMPILER_PAGES AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(pages_source ${CMAKE_CURRENT_LIST_DIR}/compilerpages.c)
  set(pages_library ${CMAKE_BINARY_DIR}/compilerpages.so)
  set(pages_launch ${CMAKE_CURRENT_LIST_DIR}/compilerpages-launch.sh)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${pages_source} ${pages_launch} ${CMAKE_CURRENT_LIST_DIR}/compilerpages-check.sh)
  execute_process(
    COMMAND ${CMAKE_C_COMPILER} -O2 -Wall -Wextra -shared -fPIC -o ${pages_library} ${pages_source} -ldl
    RESULT_VARIABLE pages_built OUTPUT_VARIABLE pages_output ERROR_VARIABLE pages_output)
  if(pages_built EQUAL 0)
    # The sample: a header precompiled with and without it, and a source compiled against each
    # with and without it, through the launcher and with the LD_PRELOAD configure runs with. ld.so
    # would also say so here if it could not load it.
    execute_process(
      COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/compilerpages-check.sh ${CMAKE_CXX_COMPILER} ${pages_library}
      RESULT_VARIABLE pages_ran OUTPUT_VARIABLE pages_output ERROR_VARIABLE pages_output)
  endif()
  if(pages_built EQUAL 0 AND pages_ran EQUAL 0 AND pages_output MATCHES "^PASS: [^\n]*\n$")
    set(TUVO_COMPILER_PAGES_LIBRARY ${pages_library})
    list(APPEND cxx_launcher sh ${pages_launch} ${pages_library})
    message(STATUS "Compiler page faults: cut with ${pages_library}, added to the compiler's LD_PRELOAD "
                   "(a sample header and source compiled with and without it gave the same object)")
  else()
    message(STATUS "Compiler page faults: left as they are (${pages_output})")
  endif()
endif()
