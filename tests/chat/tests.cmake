set(dir ${CMAKE_CURRENT_LIST_DIR})
# The chat client against a scripted chat server (chatserver.py) on 127.0.0.1, its highlight
# rules on the real table, its models and delegates, and its password in a real Secret Service.
set(chat_server ${dir}/chatserver.cpp ${dir}/chatserver.h)
tuvo_add_test(NAME tst_vhcchat LABEL chat SOURCES ${dir}/tst_vhcchat.cpp ${chat_server})
target_compile_definitions(tst_vhcchat PRIVATE CHAT_SERVER="${dir}/chatserver.py")
tuvo_add_test(NAME tst_chathighlight LABEL chat SOURCES ${dir}/tst_chathighlight.cpp)
tuvo_add_test(NAME tst_chatmodels LABEL chat SOURCES ${dir}/tst_chatmodels.cpp)
target_compile_definitions(tst_chatmodels PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
tuvo_add_test(NAME tst_chatcredentials LABEL chat KEYRING SOURCES ${dir}/tst_chatcredentials.cpp)
add_test(NAME bench_chatusers COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_chatusers.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_chatusers PROPERTIES LABELS chat)
# The room panel, the tabs and the rule dialogs on the real table, fed by the scripted server.
tuvo_add_test(NAME tst_vhcchatwidget LABEL chat SOURCES ${dir}/tst_vhcchatwidget.cpp ${chat_server})
target_compile_definitions(tst_vhcchatwidget PRIVATE CHAT_SERVER="${dir}/chatserver.py")
add_test(NAME bench_chatroom COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_chatroom.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_chatroom PROPERTIES LABELS chat)
tuvo_add_test(NAME tst_vhchighlightdialogs LABEL chat SOURCES ${dir}/tst_vhchighlightdialogs.cpp)
target_compile_definitions(tst_vhchighlightdialogs PRIVATE TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
tuvo_add_test(NAME tst_chatwidget LABEL chat KEYRING SOURCES ${dir}/tst_chatwidget.cpp ${chat_server})
target_compile_definitions(tst_chatwidget PRIVATE CHAT_SERVER="${dir}/chatserver.py"
  TUVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
