# The library the build loads into the compiler to cut its page faults changes nothing the
# compiler writes for one small sample, and is added to an LD_PRELOAD already set (checked once at
# configure time; again here, so that a changed compiler or library shows).
if(TUVO_COMPILER_PAGES_LIBRARY)
  add_test(NAME compilerpages
           COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/compilerpages-check.sh ${CMAKE_CXX_COMPILER}
                   ${TUVO_COMPILER_PAGES_LIBRARY})
  set_tests_properties(compilerpages PROPERTIES LABELS buildtools)
endif()
