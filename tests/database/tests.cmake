set(dir ${CMAKE_CURRENT_LIST_DIR})
set(database_util ${dir}/databasetestutil.cpp ${dir}/databasetestutil.h)
tuvo_add_test(NAME tst_logdatabase LABEL database SOURCES ${dir}/tst_logdatabase.cpp ${database_util})
target_compile_definitions(tst_logdatabase PRIVATE LRELEASE_BINARY="$<TARGET_FILE:Qt6::lrelease>")
tuvo_add_test(NAME tst_dbschema LABEL database SOURCES ${dir}/tst_dbschema.cpp ${database_util})
tuvo_add_test(NAME tst_dbmigration LABEL database SOURCES ${dir}/tst_dbmigration.cpp ${database_util})

# The committed subdivision rows of migrations 22, 36, 39 and 40 are what the generator makes of
# the ADIF data and the county and district lists.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME subdivision_sql_current
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/gen_subdivision_sql.py --check)
  set_tests_properties(subdivision_sql_current PROPERTIES LABELS database)
endif()
