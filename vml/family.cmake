# The vector-function tables are generated from vml/routines.rows: the
# layer's own under ${RVN_GEN_DIR}/vml/tables, the stand-in kernel
# library's under ${RVN_GEN_DIR}/vml/kernel_tables.
set(RVN_VML_PUBLISHED ${RVN_GEN_DIR})
file(GLOB _rvn_vml_tables ${RVN_GEN_DIR}/vml/tables/*.def)
list(APPEND RVN_TABLES ${_rvn_vml_tables})
# The generation reads its module besides what every family's generation
# reads (the vocabulary, with the name variants and the threader shapes).
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/tools/rowgen/vml_gen.py)
