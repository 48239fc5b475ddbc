# The real program ended by a termination signal while its start waits on the network, and
# after a start as root without the web engine's sandbox switch or a keyring.
tuvo_add_test(NAME tst_startupshutdown LABEL startup
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_startupshutdown.cpp)
# The built program under Xvfb ended by a termination signal while its rig and rotator are stuck
# on peers that never end an answer and another program holds the log's lock.
tuvo_add_test(NAME tst_shutdowndeadline LABEL startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_shutdowndeadline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../rig/righelpers.cpp ${CMAKE_CURRENT_LIST_DIR}/../rig/righelpers.h)
# The built program ended while its network work waits on a silent server: a probe preloaded into
# it names the threads that still run once its application object is gone.
add_library(threadsafterapplication MODULE ${CMAKE_CURRENT_LIST_DIR}/threadsafterapplication.cpp)
target_link_libraries(threadsafterapplication PRIVATE ${CMAKE_DL_LIBS})
tuvo_add_test(NAME tst_networkend LABEL startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_networkend.cpp)
target_compile_definitions(tst_networkend PRIVATE TUVO_THREADS_PROBE="$<TARGET_FILE:threadsafterapplication>")
add_dependencies(tst_networkend threadsafterapplication)
