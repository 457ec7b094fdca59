// Block moves between a packed triangle and a full matrix, the library's
// ?tppack (full to packed) and ?tpunpack (packed to full): a rows-by-cols
// block at row i, column j (1-based) of the packed n-by-n triangle, held
// in the full matrix as it is (trans "N") or transposed ("T"; "C"
// conjugates too). Block elements outside the stored triangle are not
// moved.
#pragma once

#include "bodies/arguments.hpp"
#include "elem.hpp"

namespace rvn_own {

// Position of element (r, c), 0-based, of an n-by-n triangle in packed
// storage, or -1 outside the stored triangle.
inline rvn_int packed_index(bool upper, rvn_int n, rvn_int r, rvn_int c) {
  if (upper) return r <= c ? r + c * (c + 1) / 2 : -1;
  return r >= c ? r - c + c * (2 * n - c + 1) / 2 : -1;
}

template <bool Pack, class T>
void packed_block(const char* name, const char* uplo, const char* trans, const rvn_int* n, T* packed,
                  const rvn_int* i, const rvn_int* j, const rvn_int* rows, const rvn_int* cols, T* full,
                  const rvn_int* lda, rvn_int* info) {
  *info = 0;
  const bool upper = is(uplo, 'U');
  const bool plain = is(trans, 'N');
  const bool conj = is(trans, 'C');
  rvn_int pos = 0;
  if (!upper && !is(uplo, 'L')) pos = 1;
  else if (!plain && !is(trans, 'T') && !conj) pos = 2;
  else if (*n < 0) pos = 3;
  else if (*i < 1) pos = 5;
  else if (*j < 1) pos = 6;
  else if (*rows < 0 || *rows > *n - (*i - 1)) pos = 7;
  else if (*cols < 0 || *cols > *n - (*j - 1)) pos = 8;
  else if (*lda < max1(plain ? *rows : *cols)) pos = 10;
  if (report(name, pos, info)) return;
  for (rvn_int c = 0; c < *cols; ++c) {
    for (rvn_int r = 0; r < *rows; ++r) {
      const rvn_int k = packed_index(upper, *n, *i - 1 + r, *j - 1 + c);
      if (k < 0) continue;
      T& e = plain ? full[r + c * *lda] : full[c + r * *lda];
      if constexpr (Pack) packed[k] = rvn_standin::conj_if(e, conj);
      else e = rvn_standin::conj_if(packed[k], conj);
    }
  }
}

template <class T>
void tppack(const char* name, const char* uplo, const char* trans, const rvn_int* n, T* ap, const rvn_int* i,
            const rvn_int* j, const rvn_int* rows, const rvn_int* cols, const T* a, const rvn_int* lda, rvn_int* info) {
  packed_block<true>(name, uplo, trans, n, rvn_standin::el(ap), i, j, rows, cols,
                     rvn_standin::el(const_cast<T*>(a)), lda, info);
}

template <class T>
void tpunpack(const char* name, const char* uplo, const char* trans, const rvn_int* n, const T* ap,
              const rvn_int* i, const rvn_int* j, const rvn_int* rows, const rvn_int* cols, T* a, const rvn_int* lda,
              rvn_int* info) {
  packed_block<false>(name, uplo, trans, n, rvn_standin::el(const_cast<T*>(ap)), i, j, rows, cols,
                      rvn_standin::el(a), lda, info);
}

}  // namespace rvn_own
