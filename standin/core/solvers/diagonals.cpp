// Auxiliary entries of the direct solver: the diagonal of a factorisation
// and of the matrix it was made from; the export of the factors is not
// computed and answers the solver's error value, never a success.
#include <cstring>
#include <vector>

#include "export.hpp"
#include "rvn/core/solvers.h"
#include "solvers/direct.hpp"
#include "solvers/sparse_lu.hpp"

using rvn::standin::solvers::kNotComputed;

// One function under every name.
RVN_CORE_EXPORT void rvn_pds_pardiso_export(void**, void*, rvn_int*, rvn_int*, const rvn_int*, const rvn_int*,
                                            rvn_int* e) {
  if (e) *e = kNotComputed;
}
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_export) rvn_pds_pardiso_export_c [[gnu::alias("rvn_pds_pardiso_export")]];
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_export) rvn_pds_pardiso_export_d [[gnu::alias("rvn_pds_pardiso_export")]];
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_export) rvn_pds_pardiso_export_s [[gnu::alias("rvn_pds_pardiso_export")]];
RVN_CORE_EXPORT decltype(rvn_pds_pardiso_export) rvn_pds_pardiso_export_z [[gnu::alias("rvn_pds_pardiso_export")]];

namespace {
// df: the pivots of matrix number mnum's factorisation in elimination
// order, of the rows as given unless the caller asked for scaling; da: the diagonal of the matrix it was made from, by
// row. Both n values, pairs of doubles when complex. Error -1 when there is no factorisation or the element kind does
// not match, -5 when its engine keeps no pivots. Single precision handles get floats.
int32_t getdiag(void** pt, void* df, void* da, const rvn_int* mnum, rvn_int* error, int want_complex) {
  using namespace rvn::standin::solvers;
  rvn_int e = 0;
  const Csr* m = nullptr;
  bool single = false, scaled = false;
  const Factor* f = (pt && mnum) ? factor_of(pt, *mnum, &m, &single, &scaled) : nullptr;
  std::vector<double> d;
  if (!f || !df || !da || (want_complex >= 0 && m->complex != (want_complex == 1)))
    e = kInconsistent;
  else if (!f->pivots(d, scaled))
    e = kNotComputed;
  if (e == 0) {
    const int w = m->complex ? 2 : 1;
    std::vector<double> a(d.size(), 0.0);
    for (int64_t i = 0; i < m->n; ++i)
      for (int64_t q = m->ptr[i]; q < m->ptr[i + 1]; ++q)
        if (m->idx[q] == i)
          for (int part = 0; part < w; ++part) a[w * i + part] = m->val[w * q + part];
    for (size_t k = 0; k < d.size(); ++k) {
      if (single) {
        static_cast<float*>(df)[k] = static_cast<float>(d[k]);
        static_cast<float*>(da)[k] = static_cast<float>(a[k]);
      } else {
        static_cast<double*>(df)[k] = d[k];
        static_cast<double*>(da)[k] = a[k];
      }
    }
  }
  if (error) *error = e;
  return static_cast<int32_t>(e);
}
}  // namespace

RVN_CORE_EXPORT int32_t rvn_pds_pardiso_getdiag(void** pt, void* df, void* da, const rvn_int* mnum, rvn_int* e) {
  return getdiag(pt, df, da, mnum, e, -1);
}
RVN_CORE_EXPORT int32_t rvn_pds_pardiso_getdiag_d(void** pt, void* df, void* da, const rvn_int* mnum, rvn_int* e) {
  return getdiag(pt, df, da, mnum, e, 0);
}
RVN_CORE_EXPORT int32_t rvn_pds_pardiso_getdiag_z(void** pt, void* df, void* da, const rvn_int* mnum, rvn_int* e) {
  return getdiag(pt, df, da, mnum, e, 1);
}
