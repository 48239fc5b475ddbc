# The real program ended by a termination signal while its start waits on the network.
tuvo_add_test(NAME tst_startupshutdown LABEL startup TIMEOUT 200
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_startupshutdown.cpp)
