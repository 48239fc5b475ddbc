set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_profilestore LABEL profiles SOURCES ${dir}/tst_profilestore.cpp ${dir}/profiletables.h)
tuvo_add_test(NAME tst_profilekinds LABEL profiles SOURCES ${dir}/tst_profilekinds.cpp ${dir}/profiletables.h)
tuvo_add_test(NAME tst_activityprofile LABEL profiles SOURCES ${dir}/tst_activityprofile.cpp ${dir}/profiletables.h)
# A profile chosen in a combo while another writer holds the log, or takes it just before the
# choice's write.
tuvo_add_test(NAME tst_profilechoice LABEL profiles SOURCES ${dir}/tst_profilechoice.cpp ${dir}/profiletables.h)
