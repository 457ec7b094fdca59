// Auxiliary entries of the direct solver this core does not compute: the
// export of the factors and their diagonal answer the solver's error
// value, never a success.
#include <cstring>

#include "export.hpp"
#include "rvn/core/solvers.h"
#include "solvers/direct.hpp"

using rvn::standin::solvers::kNotComputed;

#define RVT_EXPORT7(l) \
  RVN_CORE_EXPORT void rvn_pds_##l(void**, void*, rvn_int*, rvn_int*, const rvn_int*, const rvn_int*, rvn_int* e) { \
    if (e) *e = kNotComputed;                                                                          \
  }
RVT_EXPORT7(pardiso_export)
RVT_EXPORT7(pardiso_export_c)
RVT_EXPORT7(pardiso_export_d)
RVT_EXPORT7(pardiso_export_s)
RVT_EXPORT7(pardiso_export_z)
#define RVT_GETDIAG(l) \
  RVN_CORE_EXPORT int32_t rvn_pds_##l(void**, void*, void*, const rvn_int*, rvn_int* e) { \
    if (e) *e = kNotComputed;                                                             \
    return static_cast<int32_t>(kNotComputed);                                            \
  }
RVT_GETDIAG(pardiso_getdiag)
RVT_GETDIAG(pardiso_getdiag_d)
RVT_GETDIAG(pardiso_getdiag_z)
