# The routine-record generator, run at configure time for every family
# folder that holds routine records (routines.rows): it writes the family's
# tables and its generated sources under ${RVN_GEN_DIR}/<family>. A change
# of the records, the vocabulary or the generator configures again.
find_program(RVN_PYTHON3 NAMES python3 PATHS /usr/bin /bin NO_DEFAULT_PATH)
if(NOT RVN_PYTHON3)
  find_program(RVN_PYTHON3 NAMES python3 REQUIRED)
endif()
set(RVN_GEN_DIR ${PROJECT_BINARY_DIR}/gen)

# The generator's vocabulary (kinds, precisions, result kinds, name sets,
# the vector functions' threader shapes, the C LAPACK sets, kinds and
# conversions) is tools/rowgen/vocabulary.rows; rvn/kinds.h, rvn/names.h,
# rvn/vml_variants.h, rvn/vml_shapes.h and rvn/lapacke_kinds.h are written
# from it. The C side and the tests read the tracked copies in include/rvn/;
# configuring writes nothing into the source tree (a read-only checkout
# builds): it writes the headers under ${RVN_VOCABULARY_DIR} and warns where
# a tracked copy differs. The test rowgen.records fails then (its class
# Vocabulary), and the target rvn_vocabulary_headers writes them into
# include/rvn/.
# Python writes no byte-code beside the generator's modules either.
set(ENV{PYTHONDONTWRITEBYTECODE} 1)
set(RVN_VOCABULARY_DIR ${PROJECT_BINARY_DIR}/vocabulary)
set(RVN_VOCABULARY ${PROJECT_SOURCE_DIR}/tools/rowgen/vocabulary.rows ${PROJECT_SOURCE_DIR}/tools/rowgen/kinds.h.in
    ${PROJECT_SOURCE_DIR}/tools/rowgen/names.h.in ${PROJECT_SOURCE_DIR}/tools/rowgen/vml_variants.h.in
    ${PROJECT_SOURCE_DIR}/tools/rowgen/vml_shapes.h.in ${PROJECT_SOURCE_DIR}/tools/rowgen/lapacke_kinds.h.in)
execute_process(
  COMMAND ${RVN_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/rowgen/vocabulary.py --include ${RVN_VOCABULARY_DIR}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "writing the rvn/ headers from tools/rowgen/vocabulary.rows failed")
endif()
file(GLOB _rvn_vocabulary_headers RELATIVE ${RVN_VOCABULARY_DIR}/rvn ${RVN_VOCABULARY_DIR}/rvn/*.h)
foreach(_h ${_rvn_vocabulary_headers})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${RVN_VOCABULARY_DIR}/rvn/${_h}
                          ${PROJECT_SOURCE_DIR}/include/rvn/${_h} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(WARNING "include/rvn/${_h} is not what tools/rowgen/vocabulary.rows gives: "
                    "build the target rvn_vocabulary_headers to write it again")
  endif()
endforeach()
add_custom_target(rvn_vocabulary_headers
  COMMAND ${RVN_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/rowgen/vocabulary.py --include ${PROJECT_SOURCE_DIR}/include
  DEPENDS ${RVN_VOCABULARY} ${PROJECT_SOURCE_DIR}/tools/rowgen/vocabulary.py
  COMMENT "Writing include/rvn/ from tools/rowgen/vocabulary.rows" VERBATIM)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RVN_VOCABULARY})

function(rvn_generate_family dir)
  get_filename_component(family ${dir} NAME)
  execute_process(
    COMMAND ${RVN_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/rowgen/rowgen.py --root ${PROJECT_SOURCE_DIR}
            --out ${RVN_GEN_DIR} ${family}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "generating the ${family} family from ${dir}/routines.rows failed")
  endif()
  # The generated #line directives name <family>/routines.rows relative to
  # the source tree; in the debug information of the generated sources it
  # leads back to this tree's file.
  file(GLOB gen ${RVN_GEN_DIR}/${family}/*.cpp)
  set_property(SOURCE ${gen} APPEND PROPERTY COMPILE_OPTIONS -fdebug-prefix-map=${family}=${dir})
  # the generator and its family modules
  file(GLOB _rowgen ${PROJECT_SOURCE_DIR}/tools/rowgen/*.py)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${dir}/routines.rows ${_rowgen} ${CMAKE_CURRENT_FUNCTION_LIST_FILE} ${RVN_VOCABULARY})
endfunction()
