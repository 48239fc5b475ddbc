set(dir ${CMAKE_CURRENT_LIST_DIR})
# Text of lists, services and peers shown as text: the QSO form, the panels' tool tips, the
# settings' club list, the cluster and chat panels against local servers; the callbook's password
# in a real Secret Service.
tuvo_add_test(NAME tst_outsidetextshown LABEL outsidetext KEYRING SOURCES ${dir}/tst_outsidetextshown.cpp
  ${dir}/outsidetexthelpers.h ${dir}/../dxcluster/clusterserver.cpp ${dir}/../dxcluster/clusterserver.h
  ${dir}/../chat/chatserver.cpp ${dir}/../chat/chatserver.h)
# The built program under Xvfb, its country list holding an entity name of markup.
tuvo_add_test(NAME tst_outsidetextdesktop LABEL outsidetext SOURCES ${dir}/tst_outsidetextdesktop.cpp
  ${dir}/outsidetexthelpers.h)
