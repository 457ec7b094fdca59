// The stand-in's compact copies and compact matrix product (?gepack_compact,
// ?geunpack_compact, ?gemm_compact), on the compact
// layout of compact.hpp. The ordinary matrices of the copies are given as
// nmat addresses, each matrix stored with leading dimension lda in the
// call's layout. Nothing reaches here checked: letters, sizes, leading
// dimensions, format and count are tested in order and the first bad one
// is reported instead of computing.
#pragma once

#include "compact.hpp"
#include "elem.hpp"
#include "gemm_common.hpp"
#include "rvn/core/blas.h"

// The computations; internal to the one file that includes this.
namespace {

using namespace rvn_standin;

// 'R', 'C', or 0 for a letter that is neither.
inline char layout_of(const char* layout) {
  const char c = upper(*layout);
  return c == 'R' || c == 'C' ? c : 0;
}

// A leading dimension that holds a rows by cols matrix in the layout.
inline bool ld_fits(rvn_int ld, char layout, rvn_int rows, rvn_int cols) {
  const rvn_int need = layout == 'R' ? cols : rows;
  return ld >= (need > 1 ? need : 1);
}

// Copies between ordinary storage and a compact array; returns the
// position of the first bad argument, or 0.
template <class T>
rvn_int copy_compact(bool to_compact, const char* layout_letter, rvn_int m, rvn_int n, const void* a, rvn_int lda,
                     T* ca, rvn_int ldca, rvn_int format, rvn_int nmat) {
  using E = elem_t<T>;
  const char layout = layout_of(layout_letter);
  const rvn_int pack = compact_pack<T>(format);
  if (!layout) return 1;
  if (m < 0) return 2;
  if (n < 0) return 3;
  if (!ld_fits(lda, layout, m, n)) return 5;
  if (!ld_fits(ldca, layout, m, n)) return 7;
  if (!pack) return 8;
  if (nmat < 0) return 9;
  const bool row = layout == 'R';
  const CompactView<E> c(el(ca), row, m, n, ldca, pack);
  auto* const* plain = static_cast<E* const*>(a);
  for (rvn_int t = 0; t < nmat; ++t) {
    for (rvn_int j = 0; j < n; ++j) {
      for (rvn_int i = 0; i < m; ++i) {
        E& x = plain[t][row ? j + i * lda : i + j * lda];
        if (to_compact) c.at(t, i, j) = x;
        else x = c.at(t, i, j);
      }
    }
  }
  return 0;
}

// C_t := alpha op(A_t) op(B_t) + beta C_t for every matrix t of the group;
// returns the position of the first bad argument, or 0.
template <class T>
rvn_int gemm_compact(const char* layout_letter, const char* transa, const char* transb, rvn_int m, rvn_int n,
                     rvn_int k, const T* alpha, const T* a, rvn_int lda, const T* b, rvn_int ldb, const T* beta, T* c,
                     rvn_int ldc, rvn_int format, rvn_int nmat) {
  using E = elem_t<T>;
  const char layout = layout_of(layout_letter);
  const char ta = upper(*transa), tb = upper(*transb);
  const rvn_int pack = compact_pack<T>(format);
  const rvn_int ra = ta == 'N' ? m : k, ca = ta == 'N' ? k : m;
  const rvn_int rb = tb == 'N' ? k : n, cb = tb == 'N' ? n : k;
  if (!layout) return 1;
  if (ta != 'N' && ta != 'T' && ta != 'C') return 2;
  if (tb != 'N' && tb != 'T' && tb != 'C') return 3;
  if (m < 0) return 4;
  if (n < 0) return 5;
  if (k < 0) return 6;
  if (!ld_fits(lda, layout, ra, ca)) return 9;
  if (!ld_fits(ldb, layout, rb, cb)) return 11;
  if (!ld_fits(ldc, layout, m, n)) return 14;
  if (!pack) return 15;
  if (nmat < 0) return 16;
  const bool row = layout == 'R';
  const CompactView<const E> av(el(a), row, ra, ca, lda, pack);
  const CompactView<const E> bv(el(b), row, rb, cb, ldb, pack);
  const CompactView<E> cv(el(c), row, m, n, ldc, pack);
  const E al = *el(alpha), be = *el(beta), zero{};
  for (rvn_int t = 0; t < nmat; ++t) {
    for (rvn_int j = 0; j < n; ++j) {
      for (rvn_int i = 0; i < m; ++i) {
        E sum = zero;
        if (al != zero) {
          for (rvn_int l = 0; l < k; ++l) {
            const E x = ta == 'N' ? av.at(t, i, l) : conj_if(av.at(t, l, i), ta == 'C');
            const E y = tb == 'N' ? bv.at(t, l, j) : conj_if(bv.at(t, j, l), tb == 'C');
            sum += x * y;
          }
        }
        E& cij = cv.at(t, i, j);
        cij = al * sum + (be == zero ? zero : be * cij);
      }
    }
  }
  return 0;
}

}  // namespace

namespace rvn_own {

template <class T>
[[gnu::always_inline]] inline void gemm_compact(const char* name, const char* layout, const char* transa,
                                                const char* transb, const rvn_int* m, const rvn_int* n,
                                                const rvn_int* k, const T* alpha, const T* a, const rvn_int* lda,
                                                const T* b, const rvn_int* ldb, const T* beta, T* c,
                                                const rvn_int* ldc, const rvn_int* format, const rvn_int* nmat) {
  if (rvn_int bad = ::gemm_compact(layout, transa, transb, *m, *n, *k, alpha, a, *lda, b, *ldb, beta, c, *ldc,
                                   *format, *nmat))
    rvn_standin::report(name, bad);
}

template <class T>
[[gnu::always_inline]] inline void gepack_compact(const char* name, const char* layout, const rvn_int* m,
                                                  const rvn_int* n, const void* a, const rvn_int* lda, T* ca,
                                                  const rvn_int* ldca, const rvn_int* format, const rvn_int* nmat) {
  if (rvn_int bad = copy_compact(true, layout, *m, *n, a, *lda, ca, *ldca, *format, *nmat))
    rvn_standin::report(name, bad);
}

template <class T>
[[gnu::always_inline]] inline void geunpack_compact(const char* name, const char* layout, const rvn_int* m,
                                                    const rvn_int* n, const void* a, const rvn_int* lda, const T* ca,
                                                    const rvn_int* ldca, const rvn_int* format,
                                                    const rvn_int* nmat) {
  if (rvn_int bad = copy_compact(false, layout, *m, *n, a, *lda, const_cast<T*>(ca), *ldca, *format, *nmat))
    rvn_standin::report(name, bad);
}

}  // namespace rvn_own
