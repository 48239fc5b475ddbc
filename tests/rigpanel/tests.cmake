set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_rigwidget LABEL rig SOURCES ${dir}/tst_rigwidget.cpp
  ${dir}/../rig/righelpers.cpp ${dir}/../rig/righelpers.h)
# A failing screenshot test keeps its picture here.
target_compile_definitions(tst_rigwidget PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
