// The NaN checks of every matrix kind. Each check answers exactly whether
// its element set holds a NaN; above a size threshold a line is first
// summed (four running sums, which vectorise) and the elements are
// scanned only once a sum is NaN, which a NaN-free line never gives.
#include <cstdint>

#include "lapacke/api.hpp"
#include "lapacke/element.hpp"
#include "lapacke/shapes.hpp"

namespace rvn::lapacke::impl {
namespace {

template <class T> bool scan(const T* x, rvn_int n, rvn_int stride) {
  for (rvn_int k = 0; k < n; ++k)
    if (is_nan(x[k * stride])) return true;
  return false;
}

// Whether element count * stride of T lies within the reach of an
// address: no array holds elements further apart.
template <class T> bool within_reach(rvn_int count, rvn_int stride) {
  rvn_int r;
  return !__builtin_mul_overflow(count, stride, &r) && r <= PTRDIFF_MAX / static_cast<rvn_int>(sizeof(T));
}

// A vector of reals from any address.
template <class V, class R> inline V load(const R* p) {
  V v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

// The sum of n contiguous reals: partial sums in eight registers of the
// baseline vector width, so that the additions run in parallel lanes and
// independent chains.
template <class R> R contiguous_sum(const R* x, rvn_int n) {
  typedef R lanes __attribute__((vector_size(16)));
  constexpr rvn_int kLanes = sizeof(lanes) / sizeof(R), kStep = 8 * kLanes;
  lanes s0{}, s1{}, s2{}, s3{}, s4{}, s5{}, s6{}, s7{};
  rvn_int k = 0;
  for (; k + kStep <= n; k += kStep) {
    s0 += load<lanes>(x + k), s1 += load<lanes>(x + k + kLanes);
    s2 += load<lanes>(x + k + 2 * kLanes), s3 += load<lanes>(x + k + 3 * kLanes);
    s4 += load<lanes>(x + k + 4 * kLanes), s5 += load<lanes>(x + k + 5 * kLanes);
    s6 += load<lanes>(x + k + 6 * kLanes), s7 += load<lanes>(x + k + 7 * kLanes);
  }
  const lanes s = ((s0 + s1) + (s2 + s3)) + ((s4 + s5) + (s6 + s7));
  R r = 0;
  for (rvn_int l = 0; l < kLanes; ++l) r += s[l];
  for (; k < n; ++k) r += x[k];
  return r;
}

template <class T> real_of<T> line_sum(const T* x, rvn_int n, rvn_int stride) {
  // A complex element is its two reals, adjacent.
  if (stride == 1) return contiguous_sum(reinterpret_cast<const real_of<T>*>(x), is_complex<T> ? 2 * n : n);
  real_of<T> s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  rvn_int k = 0;
  for (; k + 4 <= n; k += 4) {
    s0 += parts(x[k * stride]);
    s1 += parts(x[(k + 1) * stride]);
    s2 += parts(x[(k + 2) * stride]);
    s3 += parts(x[(k + 3) * stride]);
  }
  for (; k < n; ++k) s0 += parts(x[k * stride]);
  return (s0 + s1) + (s2 + s3);
}

template <class T> bool sum_is_nan(const T* x, rvn_int n, rvn_int stride) {
  const auto s = line_sum(x, n, stride);
  return s != s;
}

// Lines of a matrix: line j holds count(j) elements from first(j) on, at
// stride 1 inside the line, lines ld apart. The whole set is scanned
// directly, or after the first line whose sum is NaN.
template <class T, class First, class Count>
rvn_int lines(const T* a, rvn_int ld, rvn_int j0, rvn_int j1, bool prefilter, First first, Count count) {
  // Lines whose starts lie further than an address reaches describe no
  // array: nothing is read.
  if (j1 > j0 && !within_reach<T>(j1 - 1, ld)) return 0;
  auto scan_all = [&] {
    for (rvn_int j = j0; j < j1; ++j)
      if (scan(a + first(j) + j * ld, count(j), 1)) return rvn_int{1};
    return rvn_int{0};
  };
  if (!prefilter) return scan_all();
  for (rvn_int j = j0; j < j1; ++j)
    if (count(j) > 0 && sum_is_nan(a + first(j) + j * ld, count(j), 1)) return scan_all();
  return 0;
}

bool layout_ok(int layout) { return layout == kRowMajor || layout == kColMajor; }

// n(n+1)/2 of a packed or RFP matrix; a negative order holds nothing, and
// an order whose count does not fit an API integer describes no array:
// nothing is read.
rvn_int packed_count(rvn_int n) {
  const rvn_int count = rvn::lapacke::packed_count(n);
  return count == INT64_MAX ? 0 : count;
}

}  // namespace

template <class T> rvn_int _nancheck(rvn_int n, const T* x, rvn_int incx) {
  if (n <= 0) return 0;  // an empty vector has no element to read, even at stride 0
  if (incx == 0 || n == 1) return is_nan(x[0]);
  // A vector whose last element lies further than an API integer reaches
  // describes no array: nothing is read (|INT64_MIN| is such a stride).
  if (incx == INT64_MIN || !within_reach<T>(n - 1, incx < 0 ? -incx : incx)) return 0;
  const rvn_int stride = incx < 0 ? -incx : incx;
  if (n < 32) return scan(x, n, stride);
  if (!sum_is_nan(x, n, stride)) return 0;
  return scan(x, n, stride);
}

template <class T> rvn_int ge_nancheck(int layout, rvn_int m, rvn_int n, const T* a, rvn_int lda) {
  if (!a) return 0;
  rvn_int nlines, len;
  bool prefilter;
  if (layout == kColMajor) {
    nlines = n, len = imin(m, lda), prefilter = m >= 16;
  } else if (layout == kRowMajor) {
    nlines = m, len = imin(n, lda), prefilter = n >= 5;
  } else {
    return 0;
  }
  if (nlines <= 0 || len <= 0) return 0;
  // Lines that fill their leading dimension are one contiguous line.
  rvn_int all;
  if (prefilter && len == lda && !__builtin_mul_overflow(nlines, len, &all))
    return sum_is_nan(a, all, 1) ? scan(a, all, 1) : 0;
  return lines(a, lda, 0, nlines, prefilter, [](rvn_int) { return rvn_int{0}; }, [len](rvn_int) { return len; });
}

template <class T> rvn_int gg_nancheck(int layout, rvn_int m, rvn_int n, const T* a, rvn_int lda) {
  return x::ge_nancheck(layout, m, n, a, lda);
}

template <class T> rvn_int tr_nancheck(int layout, char uplo, char diag, rvn_int n, const T* a, rvn_int lda) {
  if (!a || !layout_ok(layout)) return 0;
  const bool lower = LAPACKE_lsame(uplo, 'l');
  if (!lower && !LAPACKE_lsame(uplo, 'u')) return 0;
  const bool unit = LAPACKE_lsame(diag, 'u');
  if (!unit && !LAPACKE_lsame(diag, 'n')) return 0;
  const rvn_int st = unit ? 1 : 0;
  if (n <= st) return 0;
  if ((layout == kColMajor) != lower) {
    // Shape A: line j holds the minor positions 0 .. j - st.
    return lines(a, lda, st, n, n >= 16, [](rvn_int) { return rvn_int{0}; },
                 [st, lda](rvn_int j) { return imin(j + 1 - st, lda); });
  }
  // Shape B: line j holds the minor positions j + st .. n - 1.
  return lines(a, lda, 0, n - st, n >= 20, [st](rvn_int j) { return j + st; },
               [st, n, lda](rvn_int j) { return imin(n, lda) - (j + st); });
}

template <class T>
rvn_int gb_nancheck(int layout, rvn_int m, rvn_int n, rvn_int kl, rvn_int ku, const T* ab, rvn_int ldab) {
  // Band widths whose storage does not fit an API integer (kl + ku + 1
  // band rows, of ldab elements each in row-major order) describe no array
  // to scan, and the call is refused later (its copy cannot be taken, or
  // the core finds ldab short).
  // Negative widths or sizes describe no band either: the call is refused.
  const __int128 band_rows = dim_sum(kl, ku, 1);
  if (!ab || kl < 0 || ku < 0 || m < 0 || n < 0 || band_rows > INT64_MAX ||
      (layout == kRowMajor && band_rows * ldab > INT64_MAX))
    return 0;
  const rvn_int klp = imin(kl, m - 1), kup = imin(ku, n - 1);
  auto r0 = [ku](rvn_int j) { return imax(ku - j, 0); };
  // m + ku - j in a wider integer: m may be as large as the type holds.
  auto r1 = [ku, kl, m](rvn_int j) {
    const __int128 end = static_cast<__int128>(m) + ku - j;
    return end < 0 ? 0 : end < kl + ku + 1 ? static_cast<rvn_int>(end) : kl + ku + 1;
  };
  if (layout == kColMajor) {
    if (ldab < dim_sum(klp, ku, 1)) return 0;
    return lines(ab, ldab, 0, n, klp + kup >= 6, r0, [&](rvn_int j) { return r1(j) - r0(j); });
  }
  if (layout != kRowMajor) return 0;
  if (ldab < imin(m, n)) return 0;
  auto scan_all = [&] {
    for (rvn_int j = 0; j < n; ++j)
      if (r1(j) > r0(j) && scan(ab + r0(j) * ldab + j, r1(j) - r0(j), ldab)) return rvn_int{1};
    return rvn_int{0};
  };
  if (imin(m, n) < 5) return scan_all();
  // Band rows above ku - (n - 1) hold no element of the matrix.
  for (rvn_int r = imax(0, ku - (n - 1)); r <= klp + ku; ++r) {
    const __int128 reach = static_cast<__int128>(m) + ku - r;
    const rvn_int j0 = imax(ku - r, 0), j1 = reach < 0 ? 0 : reach < n ? static_cast<rvn_int>(reach) : n;
    if (j1 > j0 && sum_is_nan(ab + r * ldab + j0, j1 - j0, 1)) return scan_all();
  }
  return 0;
}

template <class T>
rvn_int tb_nancheck(int layout, char uplo, char diag, rvn_int n, rvn_int kd, const T* ab, rvn_int ldab) {
  if (!ab || !layout_ok(layout)) return 0;
  const bool upper = LAPACKE_lsame(uplo, 'u');
  if (!upper && !LAPACKE_lsame(uplo, 'l')) return 0;
  const bool unit = LAPACKE_lsame(diag, 'u');
  if (!unit && !LAPACKE_lsame(diag, 'n')) return 0;
  if (!unit) return upper ? x::gb_nancheck(layout, n, n, 0, kd, ab, ldab) : x::gb_nancheck(layout, n, n, kd, 0, ab, ldab);
  // The strict triangle of the band: a band one diagonal narrower, one
  // column (upper) or one row (lower) further on; none below order 2 or
  // width 1 (nor for negative ones, a refused call).
  if (n <= 1 || kd <= 0) return 0;
  const bool next_column = (layout == kColMajor) == upper;
  const T* start = next_column ? ab + ldab : ab + 1;
  return upper ? x::gb_nancheck(layout, n - 1, n - 1, 0, kd - 1, start, ldab)
               : x::gb_nancheck(layout, n - 1, n - 1, kd - 1, 0, start, ldab);
}

template <class T> rvn_int tp_nancheck(int layout, char uplo, char diag, rvn_int n, const T* ap) {
  if (!ap || !layout_ok(layout)) return 0;
  const bool upper = LAPACKE_lsame(uplo, 'u');
  if (!upper && !LAPACKE_lsame(uplo, 'l')) return 0;
  const bool unit = LAPACKE_lsame(diag, 'u');
  if (!unit && !LAPACKE_lsame(diag, 'n')) return 0;
  if (n < 0) return 0;
  if (!unit) return x::_nancheck(packed_count(n), ap, 1);
  if (packed_count(n) == 0) return 0;  // nothing, or a count that does not fit
  // Column j starts j (j + 1) / 2 elements on (upper), n (n + 1) / 2 -
  // (n - j) (n - j + 1) / 2 (lower): counts that fit, though their
  // products may not.
  if ((layout == kColMajor) == upper) {
    for (rvn_int j = 1; j < n; ++j)
      if (x::_nancheck(j, ap + packed_count(j), 1)) return 1;
  } else {
    for (rvn_int j = 0; j < n - 1; ++j)
      if (x::_nancheck(n - 1 - j, ap + (packed_count(n) - packed_count(n - j)) + 1, 1)) return 1;
  }
  return 0;
}

template <class T> rvn_int tf_nancheck(int layout, char transr, char uplo, char diag, rvn_int n, const T* a) {
  if (!a || !layout_ok(layout)) return 0;
  const bool normal_letter = LAPACKE_lsame(transr, 'n');
  if (!normal_letter && !LAPACKE_lsame(transr, 't') && !LAPACKE_lsame(transr, 'c')) return 0;
  const bool lower = LAPACKE_lsame(uplo, 'l');
  if (!lower && !LAPACKE_lsame(uplo, 'u')) return 0;
  const bool unit = LAPACKE_lsame(diag, 'u');
  if (!unit && !LAPACKE_lsame(diag, 'n')) return 0;
  if (n < 0) return 0;
  if (!unit) return x::ge_nancheck(kColMajor, packed_count(n), 1, a, packed_count(n));
  if (packed_count(n) == 0) return 0;  // nothing, or a count that does not fit
  const bool normal = (layout == kColMajor) == normal_letter;
  struct tri { char uplo; rvn_int n, off, ld; };
  struct rect { rvn_int m, n, off, ld; };
  tri t1, t2;
  rect r;
  if (n - 2 * (n / 2) != 1) {
    const rvn_int k = n / 2;
    if (normal) {
      const rvn_int ld = n + 1;
      if (lower) t1 = {'l', k, 1, ld}, r = {k, k, k + 1, ld}, t2 = {'u', k, 0, ld};
      else t1 = {'l', k, k + 1, ld}, r = {k, k, 0, ld}, t2 = {'u', k, k, ld};
    } else {
      if (lower) t1 = {'u', k, k, k}, r = {k, k, k * (k + 1), k}, t2 = {'l', k, 0, k};
      else t1 = {'u', k, k * (k + 1), k}, r = {k, k, 0, k}, t2 = {'l', k, k * k, k};
    }
  } else {
    const rvn_int n2 = lower ? n / 2 : n - n / 2, n1 = n - n2;
    if (normal) {
      if (lower) t1 = {'l', n1, 0, n}, r = {n2, n1, n1, n}, t2 = {'u', n2, n, n};
      else t1 = {'l', n1, n2, n}, r = {n1, n2, 0, n}, t2 = {'u', n2, n1, n};
    } else {
      if (lower) t1 = {'u', n1, 0, n1}, r = {n1, n2, n1 * n1, n1}, t2 = {'l', n2, 1, n1};
      else t1 = {'u', n1, n2 * n2, n2}, r = {n2, n1, 0, n2}, t2 = {'l', n2, n1 * n2, n2};
    }
  }
  return x::tr_nancheck(kColMajor, t1.uplo, 'u', t1.n, a + t1.off, t1.ld) ||
         x::ge_nancheck(kColMajor, r.m, r.n, a + r.off, r.ld) ||
         x::tr_nancheck(kColMajor, t2.uplo, 'u', t2.n, a + t2.off, t2.ld);
}

template <class T> rvn_int hs_nancheck(int layout, rvn_int n, const T* a, rvn_int lda) {
  if (!a || !layout_ok(layout) || n <= 0) return 0;
  // Lines further apart than an address reaches describe no array; the
  // subdiagonal is lda + 1 apart.
  if (n > 1) {
    if (!within_reach<T>(n - 1, sat(lda) + 1)) return 0;
    if (x::_nancheck(n - 1, a + (layout == kColMajor ? 1 : lda), lda + 1)) return 1;
  }
  return x::tr_nancheck(layout, 'u', 'n', n, a, lda);
}

template <class T> rvn_int sy_nancheck(int layout, char uplo, rvn_int n, const T* a, rvn_int lda) {
  return x::tr_nancheck(layout, uplo, 'n', n, a, lda);
}
template <class T> rvn_int he_nancheck(int layout, char uplo, rvn_int n, const T* a, rvn_int lda) {
  return x::tr_nancheck(layout, uplo, 'n', n, a, lda);
}
template <class T> rvn_int po_nancheck(int layout, char uplo, rvn_int n, const T* a, rvn_int lda) {
  return x::tr_nancheck(layout, uplo, 'n', n, a, lda);
}

template <class T> rvn_int band_of_triangle(int layout, char uplo, rvn_int n, rvn_int kd, const T* ab, rvn_int ldab) {
  if (LAPACKE_lsame(uplo, 'u')) return x::gb_nancheck(layout, n, n, 0, kd, ab, ldab);
  if (LAPACKE_lsame(uplo, 'l')) return x::gb_nancheck(layout, n, n, kd, 0, ab, ldab);
  return 0;
}
template <class T> rvn_int sb_nancheck(int layout, char uplo, rvn_int n, rvn_int kd, const T* ab, rvn_int ldab) {
  return band_of_triangle(layout, uplo, n, kd, ab, ldab);
}
template <class T> rvn_int hb_nancheck(int layout, char uplo, rvn_int n, rvn_int kd, const T* ab, rvn_int ldab) {
  return band_of_triangle(layout, uplo, n, kd, ab, ldab);
}
template <class T> rvn_int pb_nancheck(int layout, char uplo, rvn_int n, rvn_int kd, const T* ab, rvn_int ldab) {
  return band_of_triangle(layout, uplo, n, kd, ab, ldab);
}

template <class T> rvn_int sp_nancheck(rvn_int n, const T* ap) { return x::_nancheck(packed_count(n), ap, 1); }
template <class T> rvn_int hp_nancheck(rvn_int n, const T* ap) { return x::_nancheck(packed_count(n), ap, 1); }
template <class T> rvn_int pp_nancheck(rvn_int n, const T* ap) { return x::_nancheck(packed_count(n), ap, 1); }
template <class T> rvn_int pf_nancheck(rvn_int n, const T* a) { return x::_nancheck(packed_count(n), a, 1); }

template <class T> rvn_int gt_nancheck(rvn_int n, const T* dl, const T* d, const T* du) {
  return x::_nancheck(sat(n) - 1, dl, 1) || x::_nancheck(n, d, 1) || x::_nancheck(sat(n) - 1, du, 1);
}
template <class R, class T> rvn_int pt_nancheck(rvn_int n, const R* d, const T* e) {
  return x::_nancheck(n, d, 1) || x::_nancheck(sat(n) - 1, e, 1);
}
template <class T> rvn_int st_nancheck(rvn_int n, const T* d, const T* e) {
  return x::_nancheck(n, d, 1) || x::_nancheck(sat(n) - 1, e, 1);
}

}  // namespace rvn::lapacke::impl

// The exported checks, written from their records (lapacke/routines.rows).
#include "lapacke/checks_exports.inc"
