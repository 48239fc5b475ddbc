set(dir ${CMAKE_CURRENT_LIST_DIR})
tuvo_add_test(NAME tst_dxspots LABEL dxcluster SOURCES ${dir}/tst_dxspots.cpp)
tuvo_add_test(NAME tst_dxspottable LABEL dxcluster SOURCES ${dir}/tst_dxspottable.cpp)
# The spot benchmark on a small log: it must run in CI, its figures are not checked.
add_test(NAME bench_spots COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_spots.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_spots PROPERTIES LABELS dxcluster)
tuvo_add_test(NAME tst_dxclusterlines LABEL dxcluster SOURCES ${dir}/tst_dxclusterlines.cpp
  ${dir}/clusterserver.cpp ${dir}/clusterserver.h ${dir}/clustertesthelpers.h)
tuvo_add_test(NAME tst_dxclusterlogin LABEL dxcluster KEYRING SOURCES ${dir}/tst_dxclusterlogin.cpp
  ${dir}/clusterserver.cpp ${dir}/clusterserver.h ${dir}/clustertesthelpers.h)
tuvo_add_test(NAME tst_dxpanel LABEL dxcluster SOURCES ${dir}/tst_dxpanel.cpp)
# The shown panel under floods from a loopback server, taken in bounded passes.
tuvo_add_test(NAME tst_dxclusterflood LABEL dxcluster SOURCES ${dir}/tst_dxclusterflood.cpp
  ${dir}/clusterserver.cpp ${dir}/clusterserver.h ${dir}/clustertesthelpers.h)
# The window's lateness under the same floods beside an idle loop: it must run in CI, its
# figures are not checked.
add_test(NAME bench_clusterflood COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_clusterflood.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_clusterflood PROPERTIES LABELS dxcluster)
# The spot-memory benchmark over a few simulated minutes: it must run in CI, its figures are not checked.
add_test(NAME bench_spotmemory COMMAND ${TUVO_TEST_WRAPPER} sh ${dir}/bench_spotmemory.sh $<TARGET_FILE:tuvo-bench>)
set_tests_properties(bench_spotmemory PROPERTIES LABELS dxcluster)
# The comment readers and the cluster connection on their own, without a panel.
tuvo_add_test(NAME tst_dxspotcomment LABEL dxcluster SOURCES ${dir}/tst_dxspotcomment.cpp)
tuvo_add_test(NAME tst_dxclusterclient LABEL dxcluster KEYRING SOURCES ${dir}/tst_dxclusterclient.cpp
  ${dir}/clusterserver.cpp ${dir}/clusterserver.h)
