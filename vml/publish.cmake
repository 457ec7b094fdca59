# The vector-function tables as the code outside the layer reads them:
# each table of vml/tables projected through vml/tables/neutral.h by the C
# preprocessor into ${RVN_VML_PUBLISHED}/rvn/vml/<table>.def. Included by
# the top-level list at configure time; a change of a table configures
# again.
set(RVN_VML_PUBLISHED ${PROJECT_BINARY_DIR}/include)
set(_vml_tables ${CMAKE_CURRENT_LIST_DIR}/tables)
foreach(table real_single real_double complex two_inputs scalars_and_pairs pack service)
  execute_process(
    COMMAND ${CMAKE_C_COMPILER} -E -P -x c -include ${_vml_tables}/neutral.h ${_vml_tables}/${table}.def
    OUTPUT_VARIABLE rows RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "projecting the vector-function table ${table}.def failed")
  endif()
  set(out ${RVN_VML_PUBLISHED}/rvn/vml/${table}.def)
  file(WRITE ${out}.tmp "/* Generated from vml/tables/${table}.def by vml/publish.cmake. */\n${rows}")
  file(COPY_FILE ${out}.tmp ${out} ONLY_IF_DIFFERENT)
  file(REMOVE ${out}.tmp)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_vml_tables}/${table}.def)
endforeach()
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${_vml_tables}/neutral.h ${CMAKE_CURRENT_LIST_FILE})
