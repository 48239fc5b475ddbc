set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_rotatordrivers LABEL rotator SOURCES ${dir}/tst_rotatordrivers.cpp ${dir}/rotatorpeers.h)
tuvo_add_test(NAME tst_rotator LABEL rotator SOURCES ${dir}/tst_rotator.cpp ${dir}/rotatorpeers.h)
