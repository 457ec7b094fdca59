// LAPACK entries of the core stand-in that OpenBLAS has no routine for:
// the library's extensions, computed by plain code of the stand-in's own
// where the computation is short, and answered with a visible failure
// where the stand-in cannot compute it.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <vector>

#include "compact.hpp"
#include "elem.hpp"
#include "export.hpp"
#include "rvn/core/lapack.h"
#include "rvn_standin.h"

// Argument errors go where OpenBLAS's go: to the adapter the layer
// installed (services.cpp).
extern "C" void xerbla_(const char* name, const rvn_int* info, int64_t len);

namespace {

using cfloat = std::complex<float>;
using rvn_standin::conj_if;
using rvn_standin::el;

// Clearing bit 0x20 folds a lower-case letter onto its upper-case form, so 'n' (0x6E) matches 'N'
// (0x4E). The second argument must therefore be given in upper case. Just the first character of
// the option string is read.
inline bool is(const char* letter, char upper) { return (*letter & ~0x20) == upper; }
// Lower bound for a leading dimension: even an empty matrix needs at least 1.
inline rvn_int max1(rvn_int v) { return v > 1 ? v : 1; }

// Stores minus the position in INFO and reports it; returns true when
// there was a bad argument.
bool report(const char* name, rvn_int pos, rvn_int* info) {
  // INFO is left untouched here, so each caller sets it to 0 before asking.
  if (pos == 0) return false;
  *info = -pos;
  // INFO now holds the negative value while the handler gets the positive position, so it needs a
  // variable of its own to point to.
  rvn_int p = pos;
  xerbla_(name, &p, static_cast<int64_t>(__builtin_strlen(name)));
  return true;
}

// LU factorisation without pivoting of the leading nfact columns; the
// trailing part is left as the Schur complement of the eliminated block.
// A zero pivot ends the elimination with INFO at its position.
template <class T>
void getrfnpi(const char* name, const rvn_int* m, const rvn_int* n, const rvn_int* nfact, T* a, const rvn_int* lda,
              rvn_int* info) {
  *info = 0;
  const rvn_int mn = *m < *n ? *m : *n;
  // The chain stops at the first bad argument, so the lowest position wins when several are wrong.
  // Numbers count the arguments of the exported entry: M 1, N 2, NFACT 3, A 4, LDA 5; the pointer
  // A is not checked, which is why 4 never appears.
  rvn_int pos = *m < 0 ? 1 : *n < 0 ? 2 : (*nfact < 0 || *nfact > mn) ? 3 : *lda < max1(*m) ? 5 : 0;
  if (report(name, pos, info)) return;
  const rvn_int ld = *lda;
  // Right-looking elimination: step k finishes column k of L and row k of U, then updates
  // everything to the right and below. With nfact 0 the matrix stays as it is.
  for (rvn_int k = 0; k < *nfact; ++k) {
    const T pivot = a[k + k * ld];
    // The test is for an exact zero, so a tiny pivot is still divided by. For rows (1 2) and (2 4)
    // with nfact 2, step 0 stores the multiplier 2 and turns the 4 into 4 - 2*2 = 0, so step 1
    // ends with INFO 2. The steps already done stay in A.
    if (pivot == T(0)) {
      *info = k + 1;
      return;
    }
    // The multipliers must be stored before the update below, which reads them from this column.
    for (rvn_int i = k + 1; i < *m; ++i) a[i + k * ld] /= pivot;
    // The column index runs to N and not to NFACT; this is what turns the columns beyond the
    // factored block into the Schur complement.
    for (rvn_int j = k + 1; j < *n; ++j)
      for (rvn_int i = k + 1; i < *m; ++i) a[i + j * ld] -= a[i + k * ld] * a[k + j * ld];
  }
}

// Position of element (r, c), 0-based, of an n-by-n triangle in packed
// storage, or -1 outside the stored triangle.
rvn_int packed_index(bool upper, rvn_int n, rvn_int r, rvn_int c) {
  // Columns 0 to c-1 of an upper triangle hold 1 + 2 + ... + c = c(c+1)/2 elements. Element (1, 2)
  // lands at 1 + 3 = 4.
  if (upper) return r <= c ? r + c * (c + 1) / 2 : -1;
  // Columns before c of a lower triangle hold n, n-1, ... elements, c(2n-c+1)/2 in all, and the
  // diagonal opens each column. For n = 3, element (2, 1) lands at 1 + 1*6/2 = 4. The product is
  // even for every c, so the division is exact.
  return r >= c ? r - c + c * (2 * n - c + 1) / 2 : -1;
}

// A rows-by-cols block at row i, column j (1-based) of a packed triangle
// moves to or from a full matrix that holds it as it is (trans "N") or
// transposed ("T"; "C" conjugates too). Block elements outside the stored
// triangle are not moved.
template <bool Pack, class T, class AP, class A>
void tpcopy(const char* name, const char* uplo, const char* trans, const rvn_int* n, AP* ap, const rvn_int* i,
            const rvn_int* j, const rvn_int* rows, const rvn_int* cols, A* a, const rvn_int* lda, rvn_int* info) {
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
  // The casts give both arrays the arithmetic type T, whatever structure the entry point was
  // handed. Pack chooses the one array that is written; the other is only read, which the entries
  // rely on when they cast its const away.
  T* packed = reinterpret_cast<T*>(ap);
  T* full = reinterpret_cast<T*>(a);
  for (rvn_int c = 0; c < *cols; ++c) {
    for (rvn_int r = 0; r < *rows; ++r) {
      const rvn_int k = packed_index(upper, *n, *i - 1 + r, *j - 1 + c);
      // When unpacking, the full matrix keeps its old values at the skipped positions; they are
      // not zeroed.
      if (k < 0) continue;
      T& e = plain ? full[r + c * *lda] : full[c + r * *lda];
      // Conjugation is its own inverse, so the same flag serves both directions, and packing then
      // unpacking with the same TRANS returns the original values.
      if constexpr (Pack) packed[k] = conj_if(e, conj);
      else e = conj_if(packed[k], conj);
    }
  }
}

// Solve with the tridiagonal factors that ?dttrfb leaves: A = L U with L
// unit lower bidiagonal (multipliers in DL) and U upper bidiagonal
// (diagonal D, superdiagonal DU).
template <class T>
void dttrsb(const char* name, const char* trans, const rvn_int* n, const rvn_int* nrhs, const T* dl, const T* d,
            const T* du, T* b, const rvn_int* ldb, rvn_int* info) {
  *info = 0;
  const bool plain = is(trans, 'N');
  const bool conj = is(trans, 'C');
  // Positions follow the exported entry: TRANS 1, N 2, NRHS 3, LDB 8. The arrays at 4 to 7 are not
  // checked.
  rvn_int pos = (!plain && !is(trans, 'T') && !conj) ? 1 : *n < 0 ? 2 : *nrhs < 0 ? 3 : *ldb < max1(*n) ? 8 : 0;
  // An empty system must leave here, since the solves below touch the first and last element of
  // each right-hand side without a test.
  if (report(name, pos, info) || *n == 0) return;
  const rvn_int nn = *n;
  for (rvn_int col = 0; col < *nrhs; ++col) {
    T* x = b + col * *ldb;
    if (plain) {
      // Forward solve with L. It runs upwards because each step needs the finished x[k-1]; L has a
      // unit diagonal, so nothing is divided. With DL = (2), D = (1, 3), DU = (1) and b = (2, 7),
      // x[1] becomes 7 - 2*2 = 3.
      for (rvn_int k = 1; k < nn; ++k) x[k] -= dl[k - 1] * x[k - 1];
      // Back substitution with U starts from the last row, which has no superdiagonal element. In
      // the same example x[1] = 3/3 = 1, then x[0] = (2 - 1*1)/1 = 1.
      x[nn - 1] /= d[nn - 1];
      for (rvn_int k = nn - 2; k >= 0; --k) x[k] = (x[k] - du[k] * x[k + 1]) / d[k];
    } else {
      // The transposed system reverses the factors: op(U) is lower bidiagonal and is solved first,
      // going forward, then op(L) is solved going backward. For "C" each factor element is
      // conjugated as it is read, so the factor arrays stay unchanged.
      x[0] /= conj_if(d[0], conj);
      for (rvn_int k = 1; k < nn; ++k) x[k] = (x[k] - conj_if(du[k - 1], conj) * x[k - 1]) / conj_if(d[k], conj);
      for (rvn_int k = nn - 2; k >= 0; --k) x[k] -= conj_if(dl[k], conj) * x[k + 1];
    }
  }
}

}  // namespace

RVN_CORE_EXPORT void rvn_lapack_sgetrfnpi(const rvn_int* m, const rvn_int* n, const rvn_int* nfact, float* a,
                                          const rvn_int* lda, rvn_int* info) {
  getrfnpi("RVN_SGETRFNPI", m, n, nfact, a, lda, info);
}
// The complex entry passes its array through el, so that the one template can do its arithmetic on
// the elements.
RVN_CORE_EXPORT void rvn_lapack_cgetrfnpi(const rvn_int* m, const rvn_int* n, const rvn_int* nfact, RVN_Complex8* a,
                                          const rvn_int* lda, rvn_int* info) {
  getrfnpi("RVN_CGETRFNPI", m, n, nfact, el(a), lda, info);
}

// The two unnamed trailing arguments are ignored: the option strings are read by their first
// character alone.
RVN_CORE_EXPORT void rvn_lapack_stppack(const char* uplo, const char* trans, const rvn_int* n, float* ap,
                                        const rvn_int* i, const rvn_int* j, const rvn_int* rows, const rvn_int* cols,
                                        const float* a, const rvn_int* lda, rvn_int* info, int32_t, int32_t) {
  // The const is cast away only to fit the signature shared with unpacking; with Pack true the
  // full matrix is read and AP is written.
  tpcopy<true, float>("RVN_STPPACK", uplo, trans, n, ap, i, j, rows, cols, const_cast<float*>(a), lda, info);
}
RVN_CORE_EXPORT void rvn_lapack_stpunpack(const char* uplo, const char* trans, const rvn_int* n, const float* ap,
                                          const rvn_int* i, const rvn_int* j, const rvn_int* rows, const rvn_int* cols,
                                          float* a, const rvn_int* lda, rvn_int* info, int32_t, int32_t) {
  // Here the roles are swapped: AP is the array that is only read.
  tpcopy<false, float>("RVN_STPUNPACK", uplo, trans, n, const_cast<float*>(ap), i, j, rows, cols, a, lda, info);
}
RVN_CORE_EXPORT void rvn_lapack_ctppack(const char* uplo, const char* trans, const rvn_int* n, RVN_Complex8* ap,
                                        const rvn_int* i, const rvn_int* j, const rvn_int* rows, const rvn_int* cols,
                                        const RVN_Complex8* a, const rvn_int* lda, rvn_int* info, int32_t, int32_t) {
  // T is spelled out because the element type used for arithmetic differs from the array type
  // deduced from the arguments.
  tpcopy<true, cfloat>("RVN_CTPPACK", uplo, trans, n, ap, i, j, rows, cols, const_cast<RVN_Complex8*>(a), lda,
                       info);
}
RVN_CORE_EXPORT void rvn_lapack_ctpunpack(const char* uplo, const char* trans, const rvn_int* n,
                                          const RVN_Complex8* ap, const rvn_int* i, const rvn_int* j,
                                          const rvn_int* rows, const rvn_int* cols, RVN_Complex8* a,
                                          const rvn_int* lda, rvn_int* info, int32_t, int32_t) {
  tpcopy<false, cfloat>("RVN_CTPUNPACK", uplo, trans, n, const_cast<RVN_Complex8*>(ap), i, j, rows, cols, a, lda,
                        info);
}

RVN_CORE_EXPORT void rvn_lapack_sdttrsb(const char* trans, const rvn_int* n, const rvn_int* nrhs, const float* dl,
                                        const float* d, const float* du, float* b, const rvn_int* ldb, rvn_int* info,
                                        int32_t) {
  dttrsb("SDTTRSB", trans, n, nrhs, dl, d, du, b, ldb, info);
}
RVN_CORE_EXPORT void rvn_lapack_cdttrsb(const char* trans, const rvn_int* n, const rvn_int* nrhs,
                                        const RVN_Complex8* dl, const RVN_Complex8* d, const RVN_Complex8* du,
                                        RVN_Complex8* b, const rvn_int* ldb, rvn_int* info, int32_t) {
  dttrsb("CDTTRSB", trans, n, nrhs, el(dl), el(d), el(du), el(b), ldb, info);
}

// Routines whose computation the stand-in does not have: their status
// argument, or their result, says so.
RVN_CORE_EXPORT void rvn_lapack_slasr3(const char*, const char*, const char*, const rvn_int*, const rvn_int*,
                                       const rvn_int*, float*, const rvn_int*, float*, const rvn_int*, float*,
                                       const rvn_int*, rvn_int* last, int32_t, int32_t, int32_t) {
  *last = RVN_STANDIN_NOT_COMPUTED;
}

// Defines an entry that touches none of its arguments and gives the status as its function result.
// The first macro argument is pasted onto the rvn_lapack_ prefix. The double-precision section
// further down uses the macro again, so it has to stay defined until then.
#define RVN_SI_SPFFRT(l, T)                                                                          \
  RVN_CORE_EXPORT rvn_int rvn_lapack_##l(T*, const rvn_int*, const rvn_int*, T*, T*) {               \
    return RVN_STANDIN_NOT_COMPUTED;                                                                 \
  }
RVN_SI_SPFFRT(sspffrt2, float)
RVN_SI_SPFFRT(sspffrtx, float)
RVN_SI_SPFFRT(cspffrt2, RVN_Complex8)
RVN_SI_SPFFRT(cspffrtx, RVN_Complex8)

// ------------------------------------------------------------ compact layout
// The compact routines work on nm matrices in the layout of compact.hpp,
// one matrix at a time. The layout value is 101 (rows) or 102 (columns), the
// format value 181 to 183. INFO reports the first matrix, in matrix order,
// whose computation fails (a zero pivot, a matrix not positive definite).
// TAU of the QR factorisation holds each matrix's min(m, n) scalars in the
// compact layout of a min(m, n)-by-1 column.
namespace {

using rvn_standin::compact_pack;
using rvn_standin::CompactView;

// Turns the format value into an index from 0 to 2 for compact_pack. Any other format gives 0,
// which the callers report as a bad format argument.
template <class T>
rvn_int pack_of(int32_t format) {
  return format >= 181 && format <= 183 ? compact_pack<T>(format - 181) : 0;
}

// The overload pair lets the Cholesky template read a diagonal element the same way for real and
// complex matrices.
float real_part(float v) { return v; }
float real_part(cfloat v) { return v.real(); }

// A complex value as an element of type T (its real part for a real T).
template <class T>
T element(cfloat z) {
  // The choice has to be made at compile time: for a real T the second return would not compile.
  if constexpr (std::is_same_v<T, float>) return z.real();
  else return z;
}

// LU factorisation without pivoting of one matrix; the position of the first
// zero pivot, or 0.
template <class V>
rvn_int lu_nopivot(const V& a, rvn_int mat, rvn_int m, rvn_int n) {
  // Stops at the shorter dimension, so a tall or a wide matrix is factored as far as its diagonal
  // reaches.
  for (rvn_int k = 0; k < m && k < n; ++k) {
    // Held by value, so the divisions below use one fixed number.
    const auto pivot = a.at(mat, k, k);
    // Leaves the matrix partly eliminated: the steps before k are already stored in it.
    if (pivot == decltype(pivot)(0)) return k + 1;
    for (rvn_int i = k + 1; i < m; ++i) a.at(mat, i, k) /= pivot;
    for (rvn_int j = k + 1; j < n; ++j)
      for (rvn_int i = k + 1; i < m; ++i) a.at(mat, i, j) -= a.at(mat, i, k) * a.at(mat, k, j);
  }
  return 0;
}

template <class T>
void getrfnp_compact(const char* name, int32_t layout, rvn_int m, rvn_int n, float* a, rvn_int lda, rvn_int* info,
                     int32_t format, rvn_int nm) {
  *info = 0;
  // The leading dimension spans a row in the row layout and a column in the column layout, so it
  // is bounded by n or by m accordingly.
  const bool row = layout == 101;
  const rvn_int pack = pack_of<T>(format);
  // Positions again follow the exported entry; 4 and 6, the matrix and INFO, are pointers and are
  // not checked.
  rvn_int pos = (layout != 101 && layout != 102) ? 1 : m < 0 ? 2 : n < 0 ? 3 : lda < max1(row ? n : m) ? 5
              : pack == 0 ? 7 : nm < 0 ? 8 : 0;
  if (report(name, pos, info)) return;
  const CompactView<T> v(reinterpret_cast<T*>(a), row, m, n, lda, pack);
  // A zero pivot in one matrix does not stop the others. If matrix 1 fails at pivot 3 and matrix 2
  // at pivot 1, INFO is 3: it holds the pivot position within the first failing matrix, not the
  // number of that matrix.
  for (rvn_int mat = 0; mat < nm; ++mat) {
    const rvn_int bad = lu_nopivot(v, mat, m, n);
    if (bad && *info == 0) *info = bad;
  }
}

// Inverse from the factors of getrfnp: inv(A) = inv(U) inv(L).
template <class T>
void getrinp_compact(const char* name, int32_t layout, rvn_int n, float* a, rvn_int lda, float* work, rvn_int lwork,
                     rvn_int* info, int32_t format, rvn_int nm) {
  *info = 0;
  const rvn_int pack = pack_of<T>(format);
  // An lwork of -1 is let through as a workspace query; 0 and other negative values are refused as
  // argument 6.
  rvn_int pos = (layout != 101 && layout != 102) ? 1 : n < 0 ? 2 : lda < max1(n) ? 4
              : (lwork < 1 && lwork != -1) ? 6 : pack == 0 ? 8 : nm < 0 ? 9 : 0;
  if (report(name, pos, info)) return;
  // The query is answered after the argument checks and before the matrices are read. For complex
  // data work is the same memory seen as floats, so this sets the real part of the first element.
  if (lwork == -1) {
    work[0] = 1.0f;  // no workspace needed
    return;
  }
  const CompactView<T> v(reinterpret_cast<T*>(a), layout == 101, n, n, lda, pack);
  // Plain column-major scratch, n*n elements each, allocated once and reused for every matrix. The
  // caller's work array is not used for the computation.
  std::vector<T> lu(static_cast<size_t>(n * n)), inv_u(lu.size()), inv_l(lu.size());
  auto at = [n](std::vector<T>& m, rvn_int i, rvn_int j) -> T& { return m[static_cast<size_t>(i + j * n)]; };
  for (rvn_int mat = 0; mat < nm; ++mat) {
    // The factors are copied out first because the product at the end overwrites the very storage
    // they came from.
    for (rvn_int j = 0; j < n; ++j)
      for (rvn_int i = 0; i < n; ++i) at(lu, i, j) = v.at(mat, i, j);
    rvn_int bad = 0;
    // All diagonal elements are tested before anything is divided or written, so a matrix with a
    // zero pivot keeps its factors unchanged while the remaining ones are still inverted.
    for (rvn_int k = 0; k < n && !bad; ++k)
      if (at(lu, k, k) == T(0)) bad = k + 1;
    if (bad) {
      if (*info == 0) *info = bad;
      continue;
    }
    std::fill(inv_u.begin(), inv_u.end(), T(0));
    std::fill(inv_l.begin(), inv_l.end(), T(0));
    for (rvn_int j = 0; j < n; ++j) {
      at(inv_u, j, j) = T(1) / at(lu, j, j);
      // Column j of inv(U) by back substitution, going up from the diagonal, since each entry
      // needs the ones below it. For U with rows (2 1) and (0 4), the last diagonal entry is 0.25
      // and the one above it is -(1*0.25)/2 = -0.125.
      for (rvn_int i = j - 1; i >= 0; --i) {
        T s(0);
        for (rvn_int k = i + 1; k <= j; ++k) s += at(lu, i, k) * at(inv_u, k, j);
        at(inv_u, i, j) = -s / at(lu, i, i);
      }
      // L has an implied unit diagonal; the diagonal stored in lu belongs to U. Hence the 1 here
      // and no division in the loop that follows, which goes down the column.
      at(inv_l, j, j) = T(1);
      for (rvn_int i = j + 1; i < n; ++i) {
        T s(0);
        for (rvn_int k = j; k < i; ++k) s += at(lu, i, k) * at(inv_l, k, j);
        at(inv_l, i, j) = -s;
      }
    }
    for (rvn_int j = 0; j < n; ++j)
      for (rvn_int i = 0; i < n; ++i) {
        T s(0);
        // Terms with k below i or below j are zero, as inv(U) is upper and inv(L) lower
        // triangular, so the sum can start at the larger of the two.
        for (rvn_int k = std::max(i, j); k < n; ++k) s += at(inv_u, i, k) * at(inv_l, k, j);
        v.at(mat, i, j) = s;
      }
  }
}

// Cholesky factorisation: uplo 121 gives A = U^H U, 122 A = L L^H.
template <class T>
void potrf_compact(const char* name, int32_t layout, int32_t uplo, rvn_int n, float* a, rvn_int lda, rvn_int* info,
                   int32_t format, rvn_int nm) {
  *info = 0;
  const rvn_int pack = pack_of<T>(format);
  // The checks run in argument order: uplo is argument 2, the matrix size 3, the leading dimension
  // 5, the format 7 and the matrix count 8.
  rvn_int pos = (layout != 101 && layout != 102) ? 1 : (uplo != 121 && uplo != 122) ? 2 : n < 0 ? 3
              : lda < max1(n) ? 5 : pack == 0 ? 7 : nm < 0 ? 8 : 0;
  if (report(name, pos, info)) return;
  const CompactView<T> v(reinterpret_cast<T*>(a), layout == 101, n, n, lda, pack);
  // Both cases run the same lower-factor algorithm. For the upper triangle the accessor swaps the
  // indices, and the opposite triangle is neither read nor written.
  const bool upper = uplo == 121;
  // Element (i, j) of the stored triangle seen as the lower factor.
  auto low = [&](rvn_int mat, rvn_int i, rvn_int j) -> T& { return upper ? v.at(mat, j, i) : v.at(mat, i, j); };
  for (rvn_int mat = 0; mat < nm; ++mat) {
    // Left-looking: column j is finished using columns 0 to j-1 of the factor, which have already
    // replaced the input there. For rows (4 2) and (2 5) the factor gets 2 and 2/2 = 1 in its
    // first column, then sqrt(5 - 1) = 2.
    for (rvn_int j = 0; j < n; ++j) {
      // Only the real part of the diagonal is used; an imaginary part in the input is ignored and
      // ends up as zero when the root is stored.
      float d = real_part(low(mat, j, j));
      for (rvn_int k = 0; k < j; ++k) d -= std::norm(std::complex<float>(low(mat, j, k)));
      // Written as a negated comparison so that a NaN is caught as well as zero and negative
      // values.
      if (!(d > 0.0f)) {
        // The break leaves just this matrix, with its earlier columns already overwritten; the
        // next matrix is still factored.
        if (*info == 0) *info = j + 1;
        break;
      }
      const float r = std::sqrt(d);
      low(mat, j, j) = T(r);
      for (rvn_int i = j + 1; i < n; ++i) {
        // Through the upper triangle the stored element is the conjugate.
        T s = conj_if(low(mat, i, j), upper);
        // The term is L(i,k) times the conjugate of L(j,k). For the upper triangle the stored
        // values are conjugates of L, so the first needs conjugating and the second is already
        // right; this is why the two flags are opposite.
        for (rvn_int k = 0; k < j; ++k) s -= conj_if(low(mat, i, k), upper) * conj_if(low(mat, j, k), !upper);
        low(mat, i, j) = conj_if(s / r, upper);
      }
    }
  }
}

// Householder QR as the published geqr2 computes it, one matrix at a time.
template <class T>
void geqrf_compact(const char* name, int32_t layout, rvn_int m, rvn_int n, float* a, rvn_int lda, float* tau,
                   float* work, rvn_int lwork, rvn_int* info, int32_t format, rvn_int nm) {
  *info = 0;
  const bool row = layout == 101;
  const rvn_int pack = pack_of<T>(format);
  // TAU and WORK at 6 and 7 and INFO at 9 are pointers and go unchecked, so lwork is position 8,
  // the format 10 and the matrix count 11.
  rvn_int pos = (layout != 101 && layout != 102) ? 1 : m < 0 ? 2 : n < 0 ? 3 : lda < max1(row ? n : m) ? 5
              : (lwork < 1 && lwork != -1) ? 8 : pack == 0 ? 10 : nm < 0 ? 11 : 0;
  if (report(name, pos, info)) return;
  // A query returns before tau and the matrices are touched.
  if (lwork == -1) {
    work[0] = 1.0f;
    return;
  }
  const rvn_int mn = m < n ? m : n;
  const CompactView<T> v(reinterpret_cast<T*>(a), row, m, n, lda, pack);
  // The scalars are viewed as a column of length mn, whatever layout the matrices use. The leading
  // dimension is kept at 1 or more for an empty factorisation.
  const CompactView<T> t(reinterpret_cast<T*>(tau), false, mn, 1, mn > 0 ? mn : 1, pack);
  for (rvn_int mat = 0; mat < nm; ++mat) {
    for (rvn_int k = 0; k < mn; ++k) {
      // Copied before the diagonal element is replaced by beta, since tau and the scale are both
      // derived from the old value.
      const std::complex<float> alpha(v.at(mat, k, k));
      float xnorm2 = 0.0f;
      for (rvn_int i = k + 1; i < m; ++i) xnorm2 += std::norm(std::complex<float>(v.at(mat, i, k)));
      T tk(0);
      // With nothing below the diagonal and a real diagonal element, the reflector is the
      // identity: tau stays 0 and the column is left alone, even if the diagonal is negative. A
      // complex diagonal element still gets a reflector, even in the last row, to make it real.
      if (xnorm2 > 0.0f || alpha.imag() != 0.0f) {
        // Beta takes the sign opposite to alpha's real part, so alpha - beta adds magnitudes and
        // does not cancel. For the column (3, 4), beta = -5, tau = (-5 - 3)/-5 = 1.6, and the
        // scale 1/8 stores 4 as 0.5.
        const float beta = -std::copysign(std::sqrt(std::norm(alpha) + xnorm2), alpha.real());
        const std::complex<float> tc((beta - alpha.real()) / beta, -alpha.imag() / beta);
        const std::complex<float> scale = 1.0f / (alpha - beta);
        for (rvn_int i = k + 1; i < m; ++i) v.at(mat, i, k) = element<T>(cfloat(v.at(mat, i, k)) * scale);
        // The leading 1 of u is implied and not stored, which frees the diagonal position for
        // beta, the entry of R.
        v.at(mat, k, k) = T(beta);
        tk = element<T>(tc);
        // A := (I - conj(tau) u u^H) A on the trailing columns, u = (1, A(k+1:m, k)).
        for (rvn_int j = k + 1; j < n; ++j) {
          // Starts from the row k element because u has its implied 1 there; the loop adds the
          // rest of u^H times column j. Continuing the example on its own column (3, 4): w = 3 +
          // 0.5*4 = 5, f = 1.6*5 = 8, giving 3 - 8 = -5 and 4 - 0.5*8 = 0.
          T w = v.at(mat, k, j);
          for (rvn_int i = k + 1; i < m; ++i) w += conj_if(v.at(mat, i, k), true) * v.at(mat, i, j);
          const T f = conj_if(tk, true) * w;
          v.at(mat, k, j) -= f;
          for (rvn_int i = k + 1; i < m; ++i) v.at(mat, i, j) -= v.at(mat, i, k) * f;
        }
      }
      // Stored for every k, including the zero of an identity reflector, so no old content of tau
      // is left among the mn scalars.
      t.at(mat, k, 0) = tk;
    }
  }
}

}  // namespace

RVN_CORE_EXPORT void rvn_lapack_sgetrfnp_compact(int32_t layout, rvn_int m, rvn_int n, float* a, rvn_int lda,
                                                 rvn_int* info, int32_t format, rvn_int nm) {
  getrfnp_compact<float>("RVN_SGETRFNP_COMPACT", layout, m, n, a, lda, info, format, nm);
}
// The compact templates take plain float storage for both element types and cast it back to T, so
// the complex entries hand over their arrays as float pointers. Sizes and the leading dimension
// still count complex elements.
RVN_CORE_EXPORT void rvn_lapack_cgetrfnp_compact(int32_t layout, rvn_int m, rvn_int n, RVN_Complex8* a, rvn_int lda,
                                                 rvn_int* info, int32_t format, rvn_int nm) {
  getrfnp_compact<cfloat>("RVN_CGETRFNP_COMPACT", layout, m, n, reinterpret_cast<float*>(a), lda, info, format, nm);
}
RVN_CORE_EXPORT void rvn_lapack_sgetrinp_compact(int32_t layout, rvn_int n, float* a, rvn_int lda, float* work,
                                                 rvn_int lwork, rvn_int* info, int32_t format, rvn_int nm) {
  getrinp_compact<float>("RVN_SGETRINP_COMPACT", layout, n, a, lda, work, lwork, info, format, nm);
}
// The workspace is reinterpreted in the same way as the matrices; lwork is passed on unchanged.
RVN_CORE_EXPORT void rvn_lapack_cgetrinp_compact(int32_t layout, rvn_int n, RVN_Complex8* a, rvn_int lda,
                                                 RVN_Complex8* work, rvn_int lwork, rvn_int* info, int32_t format,
                                                 rvn_int nm) {
  getrinp_compact<cfloat>("RVN_CGETRINP_COMPACT", layout, n, reinterpret_cast<float*>(a), lda,
                          reinterpret_cast<float*>(work), lwork, info, format, nm);
}
RVN_CORE_EXPORT void rvn_lapack_spotrf_compact(int32_t layout, int32_t uplo, rvn_int n, float* a, rvn_int lda,
                                               rvn_int* info, int32_t format, rvn_int nm) {
  potrf_compact<float>("RVN_SPOTRF_COMPACT", layout, uplo, n, a, lda, info, format, nm);
}
RVN_CORE_EXPORT void rvn_lapack_cpotrf_compact(int32_t layout, int32_t uplo, rvn_int n, RVN_Complex8* a, rvn_int lda,
                                               rvn_int* info, int32_t format, rvn_int nm) {
  potrf_compact<cfloat>("RVN_CPOTRF_COMPACT", layout, uplo, n, reinterpret_cast<float*>(a), lda, info, format, nm);
}
RVN_CORE_EXPORT void rvn_lapack_sgeqrf_compact(int32_t layout, rvn_int m, rvn_int n, float* a, rvn_int lda,
                                               float* tau, float* work, rvn_int lwork, rvn_int* info, int32_t format,
                                               rvn_int nm) {
  geqrf_compact<float>("RVN_SGEQRF_COMPACT", layout, m, n, a, lda, tau, work, lwork, info, format, nm);
}
// TAU is complex here too, and the template views it with the same element type as the matrices.
RVN_CORE_EXPORT void rvn_lapack_cgeqrf_compact(int32_t layout, rvn_int m, rvn_int n, RVN_Complex8* a, rvn_int lda,
                                               RVN_Complex8* tau, RVN_Complex8* work, rvn_int lwork, rvn_int* info,
                                               int32_t format, rvn_int nm) {
  geqrf_compact<cfloat>("RVN_CGEQRF_COMPACT", layout, m, n, reinterpret_cast<float*>(a), lda,
                        reinterpret_cast<float*>(tau), reinterpret_cast<float*>(work), lwork, info, format, nm);
}

// ------------------------------------------------ double-precision forms
namespace {
using cdouble = std::complex<double>;
}  // namespace

// The double forms share the templates above; the element type follows from the array argument, so
// a change to a template affects all four precisions.
RVN_CORE_EXPORT void rvn_lapack_dgetrfnpi(const rvn_int* m, const rvn_int* n, const rvn_int* nfact, double* a,
                                          const rvn_int* lda, rvn_int* info) {
  getrfnpi("RVN_DGETRFNPI", m, n, nfact, a, lda, info);
}
RVN_CORE_EXPORT void rvn_lapack_zgetrfnpi(const rvn_int* m, const rvn_int* n, const rvn_int* nfact, RVN_Complex16* a,
                                          const rvn_int* lda, rvn_int* info) {
  getrfnpi("RVN_ZGETRFNPI", m, n, nfact, el(a), lda, info);
}
RVN_CORE_EXPORT void rvn_lapack_dtppack(const char* uplo, const char* trans, const rvn_int* n, double* ap,
                                        const rvn_int* i, const rvn_int* j, const rvn_int* rows, const rvn_int* cols,
                                        const double* a, const rvn_int* lda, rvn_int* info, int32_t, int32_t) {
  tpcopy<true, double>("RVN_DTPPACK", uplo, trans, n, ap, i, j, rows, cols, const_cast<double*>(a), lda, info);
}
RVN_CORE_EXPORT void rvn_lapack_dtpunpack(const char* uplo, const char* trans, const rvn_int* n, const double* ap,
                                          const rvn_int* i, const rvn_int* j, const rvn_int* rows, const rvn_int* cols,
                                          double* a, const rvn_int* lda, rvn_int* info, int32_t, int32_t) {
  tpcopy<false, double>("RVN_DTPUNPACK", uplo, trans, n, const_cast<double*>(ap), i, j, rows, cols, a, lda, info);
}
RVN_CORE_EXPORT void rvn_lapack_ztppack(const char* uplo, const char* trans, const rvn_int* n, RVN_Complex16* ap,
                                        const rvn_int* i, const rvn_int* j, const rvn_int* rows, const rvn_int* cols,
                                        const RVN_Complex16* a, const rvn_int* lda, rvn_int* info, int32_t, int32_t) {
  // Only the element type differs from the single-precision complex entry; the argument positions
  // and the rule that A is just read are the same.
  tpcopy<true, cdouble>("RVN_ZTPPACK", uplo, trans, n, ap, i, j, rows, cols, const_cast<RVN_Complex16*>(a), lda,
                        info);
}
RVN_CORE_EXPORT void rvn_lapack_ztpunpack(const char* uplo, const char* trans, const rvn_int* n,
                                          const RVN_Complex16* ap, const rvn_int* i, const rvn_int* j,
                                          const rvn_int* rows, const rvn_int* cols, RVN_Complex16* a,
                                          const rvn_int* lda, rvn_int* info, int32_t, int32_t) {
  tpcopy<false, cdouble>("RVN_ZTPUNPACK", uplo, trans, n, const_cast<RVN_Complex16*>(ap), i, j, rows, cols, a, lda,
                         info);
}
RVN_CORE_EXPORT void rvn_lapack_ddttrsb(const char* trans, const rvn_int* n, const rvn_int* nrhs, const double* dl,
                                        const double* d, const double* du, double* b, const rvn_int* ldb,
                                        rvn_int* info, int32_t) {
  dttrsb("DDTTRSB", trans, n, nrhs, dl, d, du, b, ldb, info);
}
RVN_CORE_EXPORT void rvn_lapack_zdttrsb(const char* trans, const rvn_int* n, const rvn_int* nrhs,
                                        const RVN_Complex16* dl, const RVN_Complex16* d, const RVN_Complex16* du,
                                        RVN_Complex16* b, const rvn_int* ldb, rvn_int* info, int32_t) {
  dttrsb("ZDTTRSB", trans, n, nrhs, el(dl), el(d), el(du), el(b), ldb, info);
}
RVN_CORE_EXPORT void rvn_lapack_dlasr3(const char*, const char*, const char*, const rvn_int*, const rvn_int*,
                                       const rvn_int*, double*, const rvn_int*, double*, const rvn_int*, double*,
                                       const rvn_int*, rvn_int* last, int32_t, int32_t, int32_t) {
  *last = RVN_STANDIN_NOT_COMPUTED;
}
// These return the same status as the single-precision group, again without touching their
// arguments.
RVN_SI_SPFFRT(dspffrt2, double)
RVN_SI_SPFFRT(dspffrtx, double)
RVN_SI_SPFFRT(zspffrt2, RVN_Complex16)
RVN_SI_SPFFRT(zspffrtx, RVN_Complex16)

// ------------------------------------------- routines that read strings
// OpenBLAS's entries take the Fortran hidden lengths as size_t.
extern "C" {
rvn_int ilaenv_(const rvn_int*, const char*, const char*, const rvn_int*, const rvn_int*, const rvn_int*,
                const rvn_int*, size_t, size_t);
rvn_int iparmq_(const rvn_int*, const char*, const char*, const rvn_int*, const rvn_int*, const rvn_int*,
                const rvn_int*, size_t, size_t);
rvn_int lsamen_(const rvn_int*, const char*, const char*, size_t, size_t);
// A Fortran function with a character result takes the result buffer and its length ahead of its
// own arguments, so here the length comes second and not last.
void chla_transtype_(char*, size_t, const rvn_int*);
}

namespace {
// A negative caller's length reads no character.
size_t length(int64_t len) { return len > 0 ? static_cast<size_t>(len) : 0; }
}  // namespace

// The lengths arrive as signed 64-bit values and pass through length() before the call; cast
// directly, -1 would become the largest size_t.
RVN_CORE_EXPORT rvn_int rvn_lapack_ilaenv(const rvn_int* ispec, const char* name, const char* opts, const rvn_int* n1,
                                          const rvn_int* n2, const rvn_int* n3, const rvn_int* n4, int64_t name_len,
                                          int64_t opts_len) {
  return ilaenv_(ispec, name, opts, n1, n2, n3, n4, length(name_len), length(opts_len));
}
RVN_CORE_EXPORT rvn_int rvn_lapack_iparmq(const rvn_int* ispec, const char* name, const char* opts, const rvn_int* n,
                                          const rvn_int* ilo, const rvn_int* ihi, const rvn_int* lwork,
                                          int64_t name_len, int64_t opts_len) {
  return iparmq_(ispec, name, opts, n, ilo, ihi, lwork, length(name_len), length(opts_len));
}
RVN_CORE_EXPORT rvn_int rvn_lapack_lsamen(const rvn_int* n, const char* ca, const char* cb, int64_t ca_len,
                                          int64_t cb_len) {
  return lsamen_(n, ca, cb, length(ca_len), length(cb_len));
}
// Clamps the result length in place, with the same effect as length(): a negative length becomes
// 0.
RVN_CORE_EXPORT void rvn_lapack_chla_transtype(char* result, int32_t result_len, const rvn_int* trans) {
  chla_transtype_(result, static_cast<size_t>(result_len > 0 ? result_len : 0), trans);
}

// ---------------------------------------- legacy machine-parameter routines
// The published discovery loops, run in single precision with every
// intermediate value stored, as the routines' own slamc3 forces.
namespace {
// The volatile variable forces the sum to be rounded to single precision and stored. Without it a
// compiler could keep extra digits in a register, and the comparisons in the loops below could see
// values no float can hold. Callers add 0 when they only want a product or quotient rounded.
float stored(float a, float b) {
  volatile float s = a + b;
  return s;
}
}  // namespace

// IEEE single precision: base 2, 24 digits, rounding, IEEE rounding.
RVN_CORE_EXPORT void rvn_lapack_slamc1(rvn_int* beta, rvn_int* t, rvn_int* rnd, rvn_int* ieee1) {
  *beta = 2;
  *t = 24;
  *rnd = 1;
  *ieee1 = 1;
}

// Finds the exponent at which repeated division by the base stops being reversible. Start is
// expected to survive at least one division; if the comparison never fails the loop has no other
// exit.
RVN_CORE_EXPORT void rvn_lapack_slamc4(rvn_int* emin, const float* start, const rvn_int* base) {
  const float b = static_cast<float>(*base), rbase = 1.0f / b;
  float a = *start;
  rvn_int e = 1;
  float b1 = stored(a * rbase, 0.0f), c1 = a, c2 = a, d1 = a, d2 = a;
  // Each pass divides a by the base in two ways, by division and by the reciprocal, and rebuilds
  // it both by multiplying and by adding base copies. The loop ends once any of the four results
  // differs from a, which happens when digits are lost to underflow. With start 1 and base 2, a is
  // 2^-p and e is 1-p after pass p.
  while (c1 == a && c2 == a && d1 == a && d2 == a) {
    --e;
    // The quotient tested in the previous pass becomes the new value, so this has to come before
    // b1 is recomputed.
    a = b1;
    b1 = stored(a / b, 0.0f);
    c1 = stored(b1 * b, 0.0f);
    d1 = 0.0f;
    for (rvn_int i = 0; i < *base; ++i) d1 += b1;
    const float b2 = stored(a * rbase, 0.0f);
    c2 = stored(b2 / rbase, 0.0f);
    d2 = 0.0f;
    for (rvn_int i = 0; i < *base; ++i) d2 += b2;
  }
  *emin = e;
}

RVN_CORE_EXPORT void rvn_lapack_slamc5(const rvn_int* beta, const rvn_int* p, const rvn_int* emin,
                                       const rvn_int* ieee, rvn_int* emax, float* rmax) {
  rvn_int lexp = 1, exbits = 1, tries = 2;
  // Doubles lexp up to the largest power of two not above -emin. The assignment inside the
  // condition matters: on exit tries holds the next power, which is used below. For emin = -125,
  // lexp ends at 64, tries at 128 and exbits at 7.
  while ((tries = lexp * 2) <= -*emin) {
    lexp = tries;
    ++exbits;
  }
  rvn_int uexp = lexp;
  // When -emin is not itself a power of two, the exponent field needs one more bit: uexp becomes
  // 128 and exbits 8 in the example.
  if (lexp != -*emin) {
    uexp = tries;
    ++exbits;
  }
  // Takes the power of two nearer to -emin as half the exponent range. Here 128 - 125 = 3 is not
  // above 125 - 64 = 61, so expsum is 2*128 = 256 and e starts at 256 - 125 - 1 = 130.
  const rvn_int expsum = (uexp + *emin) > (-lexp - *emin) ? 2 * lexp : 2 * uexp;
  rvn_int e = expsum + *emin - 1;
  const rvn_int nbits = 1 + exbits + *p;
  // With 24 digits the bit count is 1 + 8 + 24 = 33, which is odd for base 2, so e drops to 129;
  // the IEEE flag then takes off one more, giving 128.
  if (nbits % 2 == 1 && *beta == 2) --e;
  if (*ieee) --e;
  const float recbas = 1.0f / static_cast<float>(*beta);
  float z = static_cast<float>(*beta) - 1.0f, y = 0.0f, oldy = 0.0f;
  // Adds up p digits of the largest fraction, 1/2 + 1/4 + ... for base 2, which gives 1 - 2^-24
  // for p = 24. The last sum below 1 is remembered before each addition, so it can be restored if
  // rounding carries y up to 1.
  for (rvn_int i = 0; i < *p; ++i) {
    z *= recbas;
    if (y < 1.0f) oldy = y;
    y = stored(y, z);
  }
  if (y >= 1.0f) y = oldy;
  // The fraction has to be below 1 at this point: 1 - 2^-24 scaled by 2^128 is the largest float,
  // while 1 itself would overflow in the last multiplication.
  for (rvn_int i = 0; i < e; ++i) y = stored(y * static_cast<float>(*beta), 0.0f);
  *emax = e;
  *rmax = y;
}

RVN_CORE_EXPORT void rvn_lapack_slamc2(rvn_int* beta, rvn_int* t, rvn_int* rnd, float* eps, rvn_int* emin,
                                       float* rmin, rvn_int* emax, float* rmax) {
  rvn_int ieee = 0;
  // Sets beta and t, which the lines below and the final call read back through the output
  // pointers.
  rvn_lapack_slamc1(beta, t, rnd, &ieee);
  // The smallest eps with fl(1 - eps) < 1; the exponent and value of the
  // smallest normalised number.
  *eps = std::ldexp(1.0f, -static_cast<int>(*t));
  *emin = FLT_MIN_EXP;
  *rmin = FLT_MIN;
  // Has to come last, as it takes beta, t and emin as inputs. With the values set here, 2, 24 and
  // -125, it yields emax 128 and the largest finite float.
  rvn_lapack_slamc5(beta, t, emin, &ieee, emax, rmax);
}
