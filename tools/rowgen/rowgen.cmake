# The routine-record generator, run at configure time for every family
# folder that holds routine records (routines.rows): it writes the family's
# tables and its generated sources under ${RVN_GEN_DIR}/<family>. A change
# of the records, the kinds, the name sets or the generator configures
# again.
find_program(RVN_PYTHON3 NAMES python3 PATHS /usr/bin /bin NO_DEFAULT_PATH)
if(NOT RVN_PYTHON3)
  find_program(RVN_PYTHON3 NAMES python3 REQUIRED)
endif()
set(RVN_GEN_DIR ${PROJECT_BINARY_DIR}/gen)

function(rvn_generate_family dir)
  get_filename_component(family ${dir} NAME)
  execute_process(
    COMMAND ${RVN_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/rowgen/rowgen.py --root ${PROJECT_SOURCE_DIR}
            --out ${RVN_GEN_DIR} ${family}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "generating the ${family} family from ${dir}/routines.rows failed")
  endif()
  file(GLOB _rvn_gen_modules ${PROJECT_SOURCE_DIR}/tools/rowgen/*.py)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${dir}/routines.rows ${_rvn_gen_modules} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
               ${PROJECT_SOURCE_DIR}/include/rvn/kinds.h ${PROJECT_SOURCE_DIR}/include/rvn/names.h)
endfunction()
