set(dir ${CMAKE_CURRENT_LIST_DIR})
# TQSL's command line played by a stub script (tests/lotw/stub); the real TQSL runs too where it
# is installed.
tuvo_add_test(NAME tst_lotwtqsl LABEL lotw SOURCES ${dir}/tst_lotwtqsl.cpp)
target_compile_definitions(tst_lotwtqsl PRIVATE TUVO_LOTW_STUB_DIR="${dir}/stub")
