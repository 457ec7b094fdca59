# Every routine table is listed in lapacke/routines.def, each include
# preceded by its own definition of the row macro (each table undefines it
# at its end).
file(GLOB _rvn_lk_tables RELATIVE ${CMAKE_CURRENT_LIST_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/routines/*.def)
file(READ ${CMAKE_CURRENT_LIST_DIR}/routines.def _rvn_lk_list)
foreach(t ${_rvn_lk_tables})
  string(FIND "${_rvn_lk_list}" "#define RVN_LAPACKE(...) RVN_LAPACKE_ROW(__VA_ARGS__)\n#include \"lapacke/${t}\"\n" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "lapacke/routines.def does not list lapacke/${t} after a definition of RVN_LAPACKE")
  endif()
endforeach()
