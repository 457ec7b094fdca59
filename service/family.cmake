# The release rvn_service.h names (RVN_VERSION_MAJOR, _MINOR, _UPDATE) is
# the project's, which the core reports at run time.
file(STRINGS ${PROJECT_SOURCE_DIR}/include/rvn_service.h _rvn_version_lines REGEX "^#define RVN_VERSION_[A-Z]+ [0-9]+$")
foreach(_part MAJOR MINOR UPDATE)
  set(_want ${PROJECT_VERSION_${_part}})
  if(_part STREQUAL "UPDATE")
    set(_want ${PROJECT_VERSION_PATCH})
  endif()
  if(NOT "${_rvn_version_lines}" MATCHES "#define RVN_VERSION_${_part} ${_want}(;|$)")
    message(FATAL_ERROR "include/rvn_service.h: RVN_VERSION_${_part} is not ${_want}, the project's version ${PROJECT_VERSION}")
  endif()
endforeach()
