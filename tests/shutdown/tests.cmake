# The real program ended by a termination signal while its start waits on the network, and
# after a start as root without the web engine's sandbox switch or a keyring.
tuvo_add_test(NAME tst_startupshutdown LABEL startup
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_startupshutdown.cpp)
# The built program under Xvfb ended by a termination signal while its rig and rotator are stuck
# on peers that never end an answer and another program holds the log's lock.
tuvo_add_test(NAME tst_shutdowndeadline LABEL startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_shutdowndeadline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../rig/righelpers.cpp ${CMAKE_CURRENT_LIST_DIR}/../rig/righelpers.h)
