// The call frame of the C LAPACK interface: the pieces that both levels
// of every routine are made of. tools/rowgen/lapacke_gen.py writes each
// routine from its record (lapacke/routines.rows) as plain definitions
// on these pieces: the result policies (a status or the core's real
// result), the core call through its exported name, the blocks of one
// call, the layout conversions of the transposed copies.
//
// The middle level LAPACKE_<p><routine>_work hands a column-major call to
// the core as it is; a row-major call tests the leading dimensions, takes
// a column-major copy of each matrix (converted in when the routine reads
// it), calls the core on the copies and converts back what it wrote. The
// high level checks for NaNs, takes the work arrays (sizing the queried
// ones by a workspace query through the middle level) and calls the
// middle level.
#pragma once

#include <climits>
#include <type_traits>

#include "lapacke/api.hpp"
#include "lapacke/element.hpp"
#include "rvn/core/service.h"
#include "rvn/names.h"
#include "lapacke/shapes.hpp"

namespace rvn::lapacke {

inline rvn_int shift(rvn_int info) { return info < 0 ? info - 1 : info; }

// The address that the core receives for an argument: arrays as they
// are, scalars as the address of the (local) value.
template <class T> inline auto addr(T& v) {
  if constexpr (std::is_pointer_v<T>) return v;
  else return &v;
}

// A hidden length handed by value, after the arguments, to a forwarder
// that passes its caller's lengths on (SUBST names it, CORE passes it).
struct hidden_length { int32_t value; };
inline int32_t addr(const hidden_length& h) { return h.value; }

// A conversion may refuse its block (a status to report) or return
// nothing, which always succeeds.
template <class F> inline rvn_int refusal(F&& convert) {
  if constexpr (std::is_void_v<decltype(convert())>) {
    convert();
    return 0;
  } else {
    return convert();
  }
}

// A LAPACK wrapper is bound by its exported name; the layer declares it
// without parameters and calls it with the argument types of the row.
using entry = void (*)();
template <class R = void, class... A> inline R call(void (*f)(), A... a) {
  return reinterpret_cast<R (*)(A...)>(f)(a...);
}

// What a routine returns: a LAPACKE status, or for the floating-valued
// routines the core's real result, with statuses as reals and 0 after a
// printed layout (middle level) or allocation failure.
struct status_result {
  using type = rvn_int;
  using value = int;
  static constexpr bool is_status = true;
  static type code(rvn_int s) { return s; }
  static type mid_bad_layout() { return -1; }
  static type failed(rvn_int s) { return s; }
  static type done(rvn_int info, value, bool shifted) { return shifted ? shift(info) : info; }
  template <class... A> static void run(value&, void (*f)(), A... a) { call(f, a...); }
};
template <class R> struct real_result {
  using type = R;
  using value = R;
  static constexpr bool is_status = false;
  static type code(rvn_int s) { return static_cast<R>(s); }
  static type mid_bad_layout() { return 0; }
  static type failed(rvn_int) { return 0; }
  static type done(rvn_int, value v, bool) { return v; }
  template <class... A> static void run(value& v, void (*f)(), A... a) { v = call<R>(f, a...); }
};

// A workspace query that the row-major path answers first (see QUERY).
struct early_query {
  bool on;
  explicit operator bool() const { return on; }
};
inline early_query early(bool on) { return {on}; }
inline bool answered_first(early_query q) { return q.on; }
template <class Q> constexpr bool answered_first(const Q&) { return false; }

// Sizes from a workspace query element: truncated toward zero, complex
// by the real part, integers unchanged.
template <class T> inline rvn_int from_query(const T& q) {
  if constexpr (is_complex<T>) return static_cast<rvn_int>(q.real);
  else return static_cast<rvn_int>(q);
}

// The aligned blocks of one call, released in reverse order of taking.
// A count is at least one element; a byte count that does not fit is
// refused as a failed allocation.
class blocks {
 public:
  blocks() = default;
  blocks(const blocks&) = delete;
  blocks& operator=(const blocks&) = delete;
  ~blocks() { release(); }
  template <class T> T* take(rvn_int count) {
    const uint64_t n = count < 1 ? 1 : static_cast<uint64_t>(count);
    if (n > static_cast<uint64_t>(LLONG_MAX) / sizeof(T) || held_ == kMax) return nullptr;
    void* b = rvn_serv_iface_allocate(n * sizeof(T), 128);
    if (b) block_[held_++] = b;
    return static_cast<T*>(b);
  }
  void release() {
    while (held_ > 0) rvn_serv_iface_deallocate(block_[--held_]);
  }

 private:
  static constexpr int kMax = 16;
  void* block_[kMax];
  int held_ = 0;
};

// An API integer argument while the high level sizes its work arrays:
// sums, differences and products with it (3 n, n + 2, 2 min(m, n)) are
// formed without wrapping and saturate at the ends of the API range, so
// that a size that does not fit is one no allocation can meet. It reads
// as the caller's value everywhere else.
class sat {
 public:
  constexpr explicit sat(rvn_int v) : v_(v) {}
  constexpr operator rvn_int() const { return v_; }
  static constexpr sat of(__int128 v) {
    return sat(v > LLONG_MAX ? LLONG_MAX : v < -LLONG_MAX ? -LLONG_MAX : static_cast<rvn_int>(v));
  }

 private:
  rvn_int v_;
};
template <class A> constexpr bool is_sat = std::is_same_v<A, sat>;
template <class A, class B>
concept sat_pair = (is_sat<A> || is_sat<B>) && (is_sat<A> || std::is_integral_v<A>) && (is_sat<B> || std::is_integral_v<B>);
template <class A> constexpr __int128 wide(A a) { return static_cast<__int128>(static_cast<rvn_int>(a)); }
template <class A, class B> requires sat_pair<A, B> constexpr sat operator+(A a, B b) { return sat::of(wide(a) + wide(b)); }
template <class A, class B> requires sat_pair<A, B> constexpr sat operator-(A a, B b) { return sat::of(wide(a) - wide(b)); }
template <class A, class B> requires sat_pair<A, B> constexpr sat operator*(A a, B b) { return sat::of(wide(a) * wide(b)); }
template <class A, class B> requires sat_pair<A, B> constexpr sat operator/(A a, B b) { return sat(static_cast<rvn_int>(a) / static_cast<rvn_int>(b)); }
constexpr sat operator-(sat a) { return sat::of(-wide(a)); }
constexpr sat max1(sat v) { return v > 1 ? v : sat(1); }
template <class A, class B> requires sat_pair<A, B> constexpr sat imin(A a, B b) { return sat(imin(static_cast<rvn_int>(a), static_cast<rvn_int>(b))); }
template <class A, class B> requires sat_pair<A, B> constexpr sat imax(A a, B b) { return sat(imax(static_cast<rvn_int>(a), static_cast<rvn_int>(b))); }

// The element count of a copy, ld_t x columns; a product that does not
// fit is a count no allocation can meet.
inline rvn_int mul_count(rvn_int a, rvn_int b) {
  rvn_int r;
  return __builtin_mul_overflow(a, b, &r) ? LLONG_MAX : r;
}

// Converts a copy back into the caller's array; an array the routine
// only reads is never written.
template <class C, class T, class U>
inline void put_back(const C& conv, rvn_int rows, rvn_int cols, const T* from, rvn_int ldf, U* to, rvn_int ldt) {
  if constexpr (!std::is_const_v<U>) conv(kColMajor, rows, cols, from, ldf, to, ldt);
}

// Zeros the count elements of a copy, as many as blocks::take gave it.
template <class T> inline void clear(T* block, rvn_int count) {
  if (count > 0) __builtin_memset(static_cast<void*>(block), 0, static_cast<size_t>(count) * sizeof(T));
}

// Row checks: a status names the argument it reports by its position,
// the layout counted as argument 1 (0 when the routine has none). A check
// or test whose argument is an expression, or written in parentheses,
// is not checked.
constexpr bool same_name(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}
template <size_t N> constexpr bool reports(const char* const (&names)[N], int first, const char* name, rvn_int status) {
  for (size_t i = 0; i < N; ++i)
    if (same_name(names[i], name)) return -status == static_cast<rvn_int>(i) + first;
  return true;
}

template <class P> using pointee = std::remove_cv_t<std::remove_pointer_t<P>>;

// Layout conversions named in the copies, each with its option letters.
// A copy's leading dimension is max(1, rows) but for band storage, whose
// copy has one row per band row.
struct conv_full {
  static rvn_int ldt(rvn_int rows) { return max1(rows); }
};
struct conv_ge : conv_full {
  template <class T> void operator()(int l, rvn_int r, rvn_int c, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::ge_trans(l, r, c, in, ldin, out, ldout);
  }
};
struct conv_gec : conv_full {
  template <class T> void operator()(int l, rvn_int r, rvn_int c, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::ge_transc(l, r, c, in, ldin, out, ldout);
  }
};
struct conv_tr : conv_full {
  char uplo, diag;
  template <class T> void operator()(int l, rvn_int n, rvn_int, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::tr_trans(l, uplo, diag, n, in, ldin, out, ldout);
  }
};
struct conv_sy : conv_full {
  char uplo;
  template <class T> void operator()(int l, rvn_int n, rvn_int, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::sy_trans(l, uplo, n, in, ldin, out, ldout);
  }
};
struct conv_he : conv_full {
  char uplo;
  template <class T> void operator()(int l, rvn_int n, rvn_int, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::he_trans(l, uplo, n, in, ldin, out, ldout);
  }
};
struct conv_po : conv_full {
  char uplo;
  template <class T> void operator()(int l, rvn_int n, rvn_int, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::po_trans(l, uplo, n, in, ldin, out, ldout);
  }
};
struct conv_gb {
  rvn_int kl, ku;
  rvn_int ldt(rvn_int) const { return max1(dim_count(kl, ku, 1)); }
  template <class T> void operator()(int l, rvn_int m, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::gb_trans(l, m, n, kl, ku, in, ldin, out, ldout);
  }
};
struct conv_hs : conv_full {
  template <class T> void operator()(int l, rvn_int n, rvn_int, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::hs_trans(l, n, in, ldin, out, ldout);
  }
};
// Storage without a leading dimension: a packed triangle or an RFP
// rectangle, copied whole (rows elements, one column; the copy row names
// NOLD for its leading dimension).
// Triangular band storage, kd + 1 band rows (rows counts them).
struct conv_tb : conv_full {
  char uplo, diag;
  rvn_int kd;
  template <class T> void operator()(int l, rvn_int, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::tb_trans(l, uplo, diag, n, kd, in, ldin, out, ldout);
  }
};
// Packed and rectangular full packed storage of order n: one block of
// max(1, n) max(2, n + 1) / 2 elements (the copy's rows, one column),
// without a leading dimension.
struct conv_tp : conv_full {
  char uplo, diag;
  rvn_int n;
  template <class T> void operator()(int l, rvn_int, rvn_int, const T* in, rvn_int, T* out, rvn_int) const {
    x::tp_trans(l, uplo, diag, n, in, out);
  }
};
struct conv_tf : conv_full {
  char transr, uplo, diag;
  rvn_int n;
  template <class T> void operator()(int l, rvn_int, rvn_int, const T* in, rvn_int, T* out, rvn_int) const {
    x::tf_trans(l, transr, uplo, diag, n, in, out);
  }
};
// Packed and rectangular full packed storage of a symmetric or
// triangular matrix, without a diagonal letter.
struct conv_pp : conv_full {
  char uplo;
  rvn_int n;
  template <class T> void operator()(int l, rvn_int, rvn_int, const T* in, rvn_int, T* out, rvn_int) const {
    x::pp_trans(l, uplo, n, in, out);
  }
};
struct conv_pf : conv_full {
  char transr, uplo;
  rvn_int n;
  template <class T> void operator()(int l, rvn_int, rvn_int, const T* in, rvn_int, T* out, rvn_int) const {
    x::pf_trans(l, transr, uplo, n, in, out);
  }
};
// A positive-definite band of kd + 1 band rows and as many columns as
// the copy.
struct conv_pb {
  char uplo;
  rvn_int kd;
  rvn_int ldt(rvn_int) const { return max1(dim_count(kd, 1)); }
  template <class T> void operator()(int l, rvn_int, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::pb_trans(l, uplo, n, kd, in, ldin, out, ldout);
  }
};
// Error bounds, rows x columns: the column-major copy's leading dimension
// is the row count itself (not raised to 1), the caller's is ld (the copy
// row names NOLD).
struct conv_eb {
  rvn_int ld;
  rvn_int ldt(rvn_int rows) const { return rows; }
  template <class T> void operator()(int l, rvn_int r, rvn_int c, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    if (l == kRowMajor) x::ge_trans(l, r, c, in, ld, out, ldout);
    else x::ge_trans(l, r, c, in, ldin, out, ld);
  }
};


// A general copy as wide as the caller's rows: its leading dimension is
// max(1, ld) whatever the count of rows it moves.
struct conv_gewide {
  rvn_int ld;
  rvn_int ldt(rvn_int) const { return max1(ld); }
  template <class T> void operator()(int l, rvn_int r, rvn_int c, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::ge_trans(l, r, c, in, ldin, out, ldout);
  }
};
// A general copy of which only the columns the core computed go back:
// the count it left in *computed, clamped to the columns of the copy.
struct conv_gecomputed : conv_full {
  const rvn_int* computed;
  template <class T> void operator()(int l, rvn_int r, rvn_int c, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    if (l == kColMajor) c = imax(0, imin(*computed, c));
    x::ge_trans(l, r, c, in, ldin, out, ldout);
  }
};

// Symmetric and Hermitian band storage: one row per band row, kd + 1.
struct conv_sb {
  char uplo;
  rvn_int kd;
  rvn_int ldt(rvn_int) const { return max1(dim_count(kd, 1)); }
  template <class T> void operator()(int l, rvn_int, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::sb_trans(l, uplo, n, kd, in, ldin, out, ldout);
  }
};
struct conv_hb : conv_sb {
  template <class T> void operator()(int l, rvn_int, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::hb_trans(l, uplo, n, kd, in, ldin, out, ldout);
  }
};

// Packed storage: one block of n (n + 1) / 2 elements; a row writes the
// copy with rows packed_count(n), one column and the leading dimension
// NOLD (NOLD2 for a second packed array), which no routine has.
struct conv_sp {
  char uplo;
  rvn_int n;
  static rvn_int ldt(rvn_int count) { return max1(count); }
  template <class T> void operator()(int l, rvn_int, rvn_int, const T* in, rvn_int, T* out, rvn_int) const {
    x::sp_trans(l, uplo, n, in, out);
  }
};
struct conv_hp : conv_sp {
  template <class T> void operator()(int l, rvn_int, rvn_int, const T* in, rvn_int, T* out, rvn_int) const {
    x::hp_trans(l, uplo, n, in, out);
  }
};

// The triangle (or trapezoid) of an m x n matrix that uplo selects, the
// diagonal left out for a unit diagonal; rows counts m, n is held.
struct conv_tz : conv_full {
  char uplo, diag;
  rvn_int n;
  template <class T> void operator()(int l, rvn_int m, rvn_int, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    const bool upper = LAPACKE_lsame(uplo, 'u'), unit = LAPACKE_lsame(diag, 'u');
    if ((!upper && !LAPACKE_lsame(uplo, 'l')) || (l != kRowMajor && l != kColMajor)) return;
    const rvn_int sin = l == kRowMajor ? ldin : 1, tin = l == kRowMajor ? 1 : ldin;
    const rvn_int sout = l == kRowMajor ? 1 : ldout, tout = l == kRowMajor ? ldout : 1;
    for (rvn_int i = 0; i < m; ++i) {
      const rvn_int j0 = upper ? i + unit : 0, j1 = upper ? n : imin(n, i + 1 - unit);
      for (rvn_int j = j0; j < j1; ++j) out[i * sout + j * tout] = in[i * sin + j * tin];
    }
  }
};
// The block reflector's V into its column-major copy: the unit triangle
// and the general block, each converted by its own rule; k above the
// extent is refused, and a pair of letters outside the four leaves
// nothing of V to convert, so the copy is cleared.
struct conv_larfb_v : conv_full {
  char storev, direct;
  rvn_int k;
  template <class T>
  rvn_int operator()(int l, rvn_int rows, rvn_int cols, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    if (!larfb_known(storev, direct)) {
      for (rvn_int j = 0; j < max1(cols); ++j)
        for (rvn_int i = 0; i < ldout; ++i) out[i + j * ldout] = T{};
      return 0;
    }
    if (LAPACKE_lsame(storev, 'c') ? rows < k : cols < k) return -8;
    const larfb_blocks b = larfb_split(storev, direct, rows, cols, k);
    x::tr_trans(l, b.tri, 'u', k, in + at(l, b.tri_row, b.tri_col, ldin), ldin,
                out + b.tri_row + b.tri_col * ldout, ldout);
    x::ge_trans(l, b.gen_rows, b.gen_cols, in + at(l, b.gen_row, b.gen_col, ldin), ldin,
                out + b.gen_row + b.gen_col * ldout, ldout);
    return 0;
  }
};

}  // namespace rvn::lapacke

// ------------------------------------------------------------ row facets
#define RVN_LK_EACH(m, facet) RVN_LK_EACH_(m, RVN_PP_UNPACK facet)
#define RVN_LK_EACH_(m, ...) __VA_OPT__(RVN_PP_FOR_EACH(m, RVN_PP_NOTHING, __VA_ARGS__))
#define RVN_LK_STR_(...) #__VA_ARGS__
#define RVN_LK_STR(...) RVN_LK_STR_(__VA_ARGS__)

// NaN checks: check(arguments) becomes RVN_LK_NAN_check(arguments).
#define RVN_LK_NAN_v(n, vec) ::rvn::lapacke::x::_nancheck(n, vec, 1)
#define RVN_LK_NAN_vi(n, vec, inc) ::rvn::lapacke::x::_nancheck(n, vec, inc)
#define RVN_LK_NAN_s(scalar) ::rvn::lapacke::x::_nancheck(1, &scalar, 1)
#define RVN_LK_NAN_ge(m, n, a, lda) ::rvn::lapacke::x::ge_nancheck(matrix_layout, m, n, a, lda)
#define RVN_LK_NAN_gel(l, m, n, a, lda) ::rvn::lapacke::x::ge_nancheck(l, m, n, a, lda)
#define RVN_LK_NAN_tr(uplo, diag, n, a, lda) ::rvn::lapacke::x::tr_nancheck(matrix_layout, uplo, diag, n, a, lda)
#define RVN_LK_NAN_sy(uplo, n, a, lda) ::rvn::lapacke::x::sy_nancheck(matrix_layout, uplo, n, a, lda)
#define RVN_LK_NAN_he(uplo, n, a, lda) ::rvn::lapacke::x::he_nancheck(matrix_layout, uplo, n, a, lda)
#define RVN_LK_NAN_po(uplo, n, a, lda) ::rvn::lapacke::x::po_nancheck(matrix_layout, uplo, n, a, lda)
#define RVN_LK_NAN_gb(m, n, kl, ku, ab, ldab) ::rvn::lapacke::x::gb_nancheck(matrix_layout, m, n, kl, ku, ab, ldab)
#define RVN_LK_NAN_hs(n, a, lda) ::rvn::lapacke::x::hs_nancheck(matrix_layout, n, a, lda)
#define RVN_LK_NAN_hook(expression) (expression)
#define RVN_LK_NAN_pp(n, ap) ::rvn::lapacke::x::pp_nancheck(n, ap)
#define RVN_LK_NAN_pf(n, a) ::rvn::lapacke::x::pf_nancheck(n, a)
#define RVN_LK_NAN_pb(uplo, n, kd, ab, ldab) ::rvn::lapacke::x::pb_nancheck(matrix_layout, uplo, n, kd, ab, ldab)
#define RVN_LK_NAN_sp(n, ap) ::rvn::lapacke::x::sp_nancheck(n, ap)
#ifndef RVN_LK_NAN_sb
#define RVN_LK_NAN_sb(uplo, n, kd, ab, ldab) ::rvn::lapacke::x::sb_nancheck(matrix_layout, uplo, n, kd, ab, ldab)
#define RVN_LK_NAN_hb(uplo, n, kd, ab, ldab) ::rvn::lapacke::x::hb_nancheck(matrix_layout, uplo, n, kd, ab, ldab)
#define RVN_LK_NANARG_sb(uplo, n, kd, ab, ldab) #ab
#define RVN_LK_NANARG_hb(uplo, n, kd, ab, ldab) #ab
#endif
#define RVN_LK_NAN_hp(n, ap) ::rvn::lapacke::x::hp_nancheck(n, ap)
#define RVN_LK_NANARG_hp(n, ap) #ap
// A vector checked from an offset (the meaningful part of a factor's e).
#define RVN_LK_NAN_vo(n, vec, offset) ::rvn::lapacke::x::_nancheck(n, (vec) + (offset), 1)
#define RVN_LK_NAN_tb(uplo, diag, n, kd, ab, ldab) ::rvn::lapacke::x::tb_nancheck(matrix_layout, uplo, diag, n, kd, ab, ldab)
#define RVN_LK_NAN_tp(uplo, diag, n, ap) ::rvn::lapacke::x::tp_nancheck(matrix_layout, uplo, diag, n, ap)
#define RVN_LK_NAN_tf(transr, uplo, diag, n, a) ::rvn::lapacke::x::tf_nancheck(matrix_layout, transr, uplo, diag, n, a)
// The argument a check examines, for the row checks.
#define RVN_LK_NANARG_v(n, vec) #vec
#define RVN_LK_NANARG_vi(n, vec, inc) #vec
#define RVN_LK_NANARG_s(scalar) #scalar
#define RVN_LK_NANARG_ge(m, n, a, lda) #a
#define RVN_LK_NANARG_gel(l, m, n, a, lda) #a
#define RVN_LK_NANARG_tr(uplo, diag, n, a, lda) #a
#define RVN_LK_NANARG_sy(uplo, n, a, lda) #a
#define RVN_LK_NANARG_he(uplo, n, a, lda) #a
#define RVN_LK_NANARG_po(uplo, n, a, lda) #a
#define RVN_LK_NANARG_gb(m, n, kl, ku, ab, ldab) #ab
#define RVN_LK_NANARG_hs(n, a, lda) #a
#define RVN_LK_NANARG_hook(expression) ""
#define RVN_LK_NANARG_pp(n, ap) #ap
#define RVN_LK_NANARG_pf(n, a) #a
#define RVN_LK_NANARG_pb(uplo, n, kd, ab, ldab) #ab
#define RVN_LK_NANARG_sp(n, ap) #ap
#define RVN_LK_NANARG_vo(n, vec, offset) #vec
#define RVN_LK_NANARG_tb(uplo, diag, n, kd, ab, ldab) #ab
#define RVN_LK_NANARG_tp(uplo, diag, n, ap) #ap
#define RVN_LK_NANARG_tf(transr, uplo, diag, n, a) #a
#define RVN_LKR_ARGSTR_(kind, name) , #name
#define RVN_LKR_NANCHECK_(status, cond, check)                                                       \
  static_assert(::rvn::lapacke::reports(kArgNames, kFirst, RVN_LK_NANARG_##check, status),           \
                "NaN status is not the position of its argument");
#define RVN_LKR_LDCHECK_(ld, cols, status, cond)                                                      \
  static_assert(::rvn::lapacke::reports(kArgNames, kFirst, #ld, status),                             \
                "leading-dimension status is not the position of " #ld);
#define RVN_LKR_NAMES_STATUS(ARGS) [[maybe_unused]] static constexpr const char* kArgNames[] = {"matrix_layout" RVN_LK_EACH(RVN_LKR_ARGSTR_, ARGS)}; \
  [[maybe_unused]] constexpr int kFirst = 1;
#define RVN_LKR_NAMES_REAL RVN_LKR_NAMES_STATUS
#define RVN_LKR_NAMES_NOLAYOUT_REAL RVN_LKR_NAMES_NOLAYOUT
#define RVN_LKR_NAMES_NOLAYOUT(ARGS) [[maybe_unused]] static constexpr const char* kArgNames[] = {"" RVN_LK_EACH(RVN_LKR_ARGSTR_, ARGS)}; \
  [[maybe_unused]] constexpr int kFirst = 0;
#define RVN_LKR_NAN_(status, cond, check) \
  if ((cond) && RVN_LK_NAN_##check) return rvn_res::code(status);

// Conversions: conversion becomes RVN_LK_CONV_conversion, a callable.
#define RVN_LK_CONV_ge ::rvn::lapacke::conv_ge{}
#define RVN_LK_CONV_gec ::rvn::lapacke::conv_gec{}
#define RVN_LK_CONV_tr(uplo, diag) ::rvn::lapacke::conv_tr{{}, uplo, diag}
#define RVN_LK_CONV_sy(uplo) ::rvn::lapacke::conv_sy{{}, uplo}
#define RVN_LK_CONV_he(uplo) ::rvn::lapacke::conv_he{{}, uplo}
#define RVN_LK_CONV_po(uplo) ::rvn::lapacke::conv_po{{}, uplo}
#define RVN_LK_CONV_gb(kl, ku) ::rvn::lapacke::conv_gb{kl, ku}
#define RVN_LK_CONV_hs ::rvn::lapacke::conv_hs{}
#define RVN_LK_CONV_pp(uplo, n) ::rvn::lapacke::conv_pp{{}, uplo, n}
#define RVN_LK_CONV_pf(transr, uplo, n) ::rvn::lapacke::conv_pf{{}, transr, uplo, n}
#define RVN_LK_CONV_pb(uplo, kd) ::rvn::lapacke::conv_pb{uplo, kd}
#define RVN_LK_CONV_eb(ld) ::rvn::lapacke::conv_eb{ld}
#ifndef RVN_LK_CONV_sb
#define RVN_LK_CONV_sb(uplo, kd) ::rvn::lapacke::conv_sb{uplo, kd}
#define RVN_LK_CONV_hb(uplo, kd) ::rvn::lapacke::conv_hb{{uplo, kd}}
#endif
#define RVN_LK_CONV_sp(uplo, n) ::rvn::lapacke::conv_sp{uplo, n}
#define RVN_LK_CONV_hp(uplo, n) ::rvn::lapacke::conv_hp{{uplo, n}}
#define RVN_LK_CONV_gewide(ld) ::rvn::lapacke::conv_gewide{ld}
#define RVN_LK_CONV_gecomputed(m) ::rvn::lapacke::conv_gecomputed{{}, m}
#define RVN_LK_CONV_tb(uplo, diag, kd) ::rvn::lapacke::conv_tb{{}, uplo, diag, kd}
#define RVN_LK_CONV_tp(uplo, diag, n) ::rvn::lapacke::conv_tp{{}, uplo, diag, n}
#define RVN_LK_CONV_tf(transr, uplo, diag, n) ::rvn::lapacke::conv_tf{{}, transr, uplo, diag, n}
#define RVN_LK_CONV_tz(uplo, diag, n) ::rvn::lapacke::conv_tz{{}, uplo, diag, n}
#define RVN_LK_CONV_larfb_v(storev, direct, k) ::rvn::lapacke::conv_larfb_v{{}, storev, direct, k}

// The core call, every argument by address, info last.
#define RVN_LKR_SYM_LAPACK(p, r) "rvn_lapack__" #p #r "_"
#define RVN_LKR_SYM_X(p, r) "rvn_" #p #r "_"
#define RVN_LKR_SYM_EXT(p, r) #p #r "_"
#define RVN_LKR_DECL(p, CORE) RVN_LKR_DECL_(p, RVN_PP_UNPACK CORE)
#define RVN_LKR_DECL_(p, ...) RVN_LKR_DECL__(p, __VA_ARGS__)
#define RVN_LKR_DECL__(p, kind, r, ...) \
  namespace rvn::lapacke::core { void p##r() __asm__(RVN_LKR_SYM_##kind(p, r)) __attribute__((weak)); }
#define RVN_LKR_ADDR_(k, x) ::rvn::lapacke::addr(x)
#define RVN_LKR_CALL(p, CORE) RVN_LKR_CALL_(p, RVN_PP_UNPACK CORE)
#define RVN_LKR_CALL_(p, ...) RVN_LKR_CALL__(p, __VA_ARGS__)
#define RVN_LKR_CALL__(p, kind, r, INFO, ...)                                                     \
  rvn_res::run(rvn_value, ::rvn::lapacke::core::p##r,                                              \
               RVN_PP_FOR_EACH_IB(RVN_LKR_ADDR_, RVN_PP_COMMA, __VA_ARGS__) RVN_LKR_INFO_##INFO);
#define RVN_LKR_INFO_INFO , &rvn_info
#define RVN_LKR_INFO_NOINFO

// What the core receives in place of arguments.
#define RVN_LKR_SUB_TMP_(name, expr) const auto rvn_sub_##name = (expr);
#define RVN_LKR_SUB_USE_(name, expr) const auto name = rvn_sub_##name;
#define RVN_LKR_SUBST(SUBST, ...) \
  { RVN_LK_EACH(RVN_LKR_SUB_TMP_, SUBST) { RVN_LK_EACH(RVN_LKR_SUB_USE_, SUBST) __VA_ARGS__ } }

// Row-major tests and copies.
#define RVN_LKR_LDTEST_(ld, cols, status, cond) \
  if ((cond) && (ld) < (cols)) { LAPACKE_xerbla(kName, status); return rvn_res::code(status); }
#define RVN_LKR_LDFAIL_(ld, cols, status, cond) || ((cond) && (ld) < (cols))
#define RVN_LKR_LDT_(a, ld, conv, rows, cols, c_take, c_in, c_back) \
  const rvn_int rvn_ldt_##a = RVN_LK_CONV_##conv.ldt(rows);
// A copy without a leading dimension of its own (packed or RFP storage,
// error bounds) names NOLD, NOLD2 or rvn_no_ld in its place, or writes the
// caller's leading dimension in parentheses; it shadows no leading
// dimension.
#define RVN_LKR_PROBE_NOLD ~, 0
#define RVN_LKR_PROBE_NOLD2 ~, 0
#define RVN_LKR_PROBE_rvn_no_ld ~, 0
#define RVN_LKR_PROBE_(...) ~, 1
#define RVN_LKR_SECOND_(a, b, ...) b
#define RVN_LKR_SECOND(...) RVN_LKR_SECOND_(__VA_ARGS__)
#define RVN_LKR_ISPAREN(x) RVN_LKR_SECOND(RVN_LKR_PROBE_ x, 0)
#define RVN_LKR_HASLD(ld) RVN_LKR_SECOND(RVN_LKR_PROBE_##ld, 1, ~)
#define RVN_LKR_SHADOWLD_1(a, ld) [[maybe_unused]] const rvn_int ld = rvn_ldt_##a;
#define RVN_LKR_SHADOWLD_0(a, ld)
#define RVN_LKR_LDDECL_0(a, ld) RVN_PP_CAT(RVN_LKR_SHADOWLD_, RVN_LKR_HASLD(ld))(a, ld)
#define RVN_LKR_LDDECL_1(a, ld)
#define RVN_LKR_SHADOW_LD_(a, ld, conv, rows, cols, c_take, c_in, c_back) \
  RVN_PP_CAT(RVN_LKR_LDDECL_, RVN_LKR_ISPAREN(ld))(a, ld)
#define RVN_LKR_SHADOW_(a, ld, conv, rows, cols, c_take, c_in, c_back) \
  RVN_PP_CAT(RVN_LKR_LDDECL_, RVN_LKR_ISPAREN(ld))(a, ld)             \
  auto* const a = rvn_t_##a;
#define RVN_LKR_TAKE_(a, ld, conv, rows, cols, c_take, c_in, c_back)                                           \
  ::rvn::lapacke::pointee<decltype(a)>* rvn_t_##a = nullptr;                                             \
  if (c_take) {                                                                                          \
    rvn_t_##a = rvn_copies.take<::rvn::lapacke::pointee<decltype(a)>>(                                       \
        ::rvn::lapacke::mul_count(rvn_ldt_##a, ::rvn::lapacke::max1(cols)));                            \
    if (!rvn_t_##a) {                                                                                    \
      rvn_copies.release();                                                                                  \
      LAPACKE_xerbla(kName, -1011);                                                                      \
      return rvn_res::failed(-1011);                                                                     \
    }                                                                                                    \
  }
// A conversion that refuses its block ends the call with its status,
// printed, after releasing the copies. A copy that is only written back
// starts as zeros, so that the elements the core leaves alone (the unused
// triangles of block factors, say) reach the caller as zeros, never as
// what the heap held.
#define RVN_LKR_IN_(a, ld, conv, rows, cols, c_take, c_in, c_back)                                             \
  if ((c_take) && (c_in)) {                                                                                   \
    if (const rvn_int rvn_refused = ::rvn::lapacke::refusal([&] {                                             \
          return RVN_LK_CONV_##conv(::rvn::lapacke::kRowMajor, rows, cols, a, ld, rvn_t_##a, rvn_ldt_##a);   \
        })) {                                                                                                 \
      rvn_scratch.release();                                                                                  \
      rvn_copies.release();                                                                                   \
      LAPACKE_xerbla(kName, rvn_refused);                                                                     \
      return rvn_res::code(rvn_refused);                                                                      \
    }                                                                                                         \
  } else if ((c_take) && (c_back)) {                                                                          \
    ::rvn::lapacke::clear(rvn_t_##a, ::rvn::lapacke::mul_count(rvn_ldt_##a, ::rvn::lapacke::max1(cols)));     \
  }
// After a negative info a copy that was never converted in holds nothing
// the caller gave; it is not copied back.
#define RVN_LKR_BACK_(a, ld, conv, rows, cols, c_take, c_in, c_back) \
  if ((c_take) && (c_back) && ((c_in) || rvn_info >= 0))                  \
    ::rvn::lapacke::put_back(RVN_LK_CONV_##conv, rows, cols, rvn_t_##a, rvn_ldt_##a, a, ld);

// High-level work arrays.
#define RVN_LKR_QLOCAL_(a, phase, count, size, cond) RVN_LKR_QLOCAL_##phase(a)
#define RVN_LKR_QLOCAL_PRE(a)
#define RVN_LKR_QLOCAL_POST(a)
#define RVN_LKR_QLOCAL_LET(a)
#define RVN_LKR_QLOCAL_Q(a) ::rvn::lapacke::pointee<decltype(a)> rvn_q_##a{};
#define RVN_LKR_HASQ_(a, phase, count, size, cond) RVN_LKR_HASQ_##phase
#define RVN_LKR_HASQ_PRE
#define RVN_LKR_HASQ_POST
#define RVN_LKR_HASQ_LET
#define RVN_LKR_HASQ_Q || true
#define RVN_LKR_QSET_(a, phase, count, size, cond) RVN_LKR_QSET_##phase(a, size)
#define RVN_LKR_QSET_PRE(a, size)
#define RVN_LKR_QSET_POST(a, size)
#define RVN_LKR_QSET_LET(a, size)
#define RVN_LKR_QSET_Q(a, size) a = &rvn_q_##a; size = -1;
#define RVN_LKR_QGET_(a, phase, count, size, cond) RVN_LKR_QGET_##phase(a, size)
#define RVN_LKR_QGET_PRE(a, size)
#define RVN_LKR_QGET_POST(a, size)
#define RVN_LKR_QGET_LET(a, size)
#define RVN_LKR_QGET_Q(a, size) a = nullptr; size = ::rvn::lapacke::from_query(rvn_q_##a);
#define RVN_LKR_ALLOC(a, count, cond)                                     \
  if (cond) {                                                             \
    a = rvn_work.take<::rvn::lapacke::pointee<decltype(a)>>(count);           \
    if (!a) {                                                             \
      rvn_work.release();                                                     \
      LAPACKE_xerbla(kName, -1010);                                       \
      return rvn_res::failed(-1010);                                      \
    }                                                                     \
  }
#define RVN_LKR_ALLOC_PRE_(a, phase, count, size, cond) RVN_LKR_ALLOC_PRE_##phase(a, count, size, cond)
#define RVN_LKR_ALLOC_PRE_PRE(a, count, size, cond) RVN_LKR_ALLOC(a, count, cond) size = (count);
#define RVN_LKR_ALLOC_PRE_Q(a, count, size, cond)
#define RVN_LKR_ALLOC_PRE_POST(a, count, size, cond)
#define RVN_LKR_ALLOC_PRE_LET(a, count, size, cond) \
  if (cond) a = (count);
#define RVN_LKR_ALLOC_POST_(a, phase, count, size, cond) RVN_LKR_ALLOC_POST_##phase(a, count, size, cond)
#define RVN_LKR_ALLOC_POST_PRE(a, count, size, cond)
#define RVN_LKR_ALLOC_POST_Q(a, count, size, cond) RVN_LKR_ALLOC(a, size, cond)
#define RVN_LKR_ALLOC_POST_POST(a, count, size, cond) RVN_LKR_ALLOC(a, count, cond) size = (count);
#define RVN_LKR_ALLOC_POST_LET(a, count, size, cond)
// Phase MID: a scratch array the middle level takes for itself on the
// row-major path (after the copies), handed to the core in place of the
// caller's array of that name, or null when its condition fails; the
// high level takes nothing for it.
#define RVN_LKR_QLOCAL_MID(a)
#define RVN_LKR_HASQ_MID
#define RVN_LKR_QSET_MID(a, size)
#define RVN_LKR_QGET_MID(a, size)
#define RVN_LKR_ALLOC_PRE_MID(a, count, size, cond)
#define RVN_LKR_ALLOC_POST_MID(a, count, size, cond)
#define RVN_LKR_MIDTAKE_(a, phase, count, size, cond) RVN_LKR_MIDTAKE_##phase(a, count, cond)
#define RVN_LKR_MIDTAKE_PRE(a, count, cond)
#define RVN_LKR_MIDTAKE_Q(a, count, cond)
#define RVN_LKR_MIDTAKE_POST(a, count, cond)
#define RVN_LKR_MIDTAKE_LET(a, count, cond)
#define RVN_LKR_MIDTAKE_MID(a, count, cond)                                        \
  ::rvn::lapacke::pointee<decltype(a)>* rvn_m_##a = nullptr;                        \
  if (cond) {                                                                      \
    rvn_m_##a = rvn_scratch.take<::rvn::lapacke::pointee<decltype(a)>>(count);      \
    if (!rvn_m_##a) {                                                              \
      LAPACKE_xerbla(kName, -1010);                                                \
      return rvn_res::failed(-1010);                                               \
    }                                                                              \
  }
#define RVN_LKR_MIDUSE_(a, phase, count, size, cond) RVN_LKR_MIDUSE_##phase(a)
#define RVN_LKR_MIDUSE_PRE(a)
#define RVN_LKR_MIDUSE_Q(a)
#define RVN_LKR_MIDUSE_POST(a)
#define RVN_LKR_MIDUSE_LET(a)
#define RVN_LKR_MIDUSE_MID(a) auto* const a = rvn_m_##a;
// Phase ENDQ: a query that answers what the caller asked for itself
// (the size of an array the caller passes): when its condition holds
// after the high level's workspace query, the high level returns that
// query's status and takes nothing more. The array names what the query
// answers; count and size are unused. The middle level ignores it.
#define RVN_LKR_QLOCAL_ENDQ(a)
#define RVN_LKR_HASQ_ENDQ
#define RVN_LKR_QSET_ENDQ(a, size)
#define RVN_LKR_ALLOC_PRE_ENDQ(a, count, size, cond)
#define RVN_LKR_ALLOC_POST_ENDQ(a, count, size, cond)
#define RVN_LKR_MIDTAKE_ENDQ(a, count, cond)
#define RVN_LKR_MIDUSE_ENDQ(a)
#define RVN_LKR_QGET_ENDQ(a, size)
// After the query's answers are read: an ENDQ entry whose condition
// holds ends the call (every phase's entry expands to this test, false
// but for ENDQ).
#define RVN_LKR_QEND_(a, phase, count, size, cond) \
  if (::rvn::lapacke::same_name(#phase, "ENDQ") && (cond)) return rvn_qstatus;
#define RVN_LKR_POST_(dst, src, offset, count, ...) RVN_LKR_POST_AFTER_##__VA_ARGS__(dst, src, offset, count)
#define RVN_LKR_POST_AFTER_(dst, src, offset, count) \
  if (rvn_ran)                                 \
    for (rvn_int rvn_i = 0; rvn_i < (count); ++rvn_i) dst[rvn_i] = src[rvn_i + (offset)];
// An entry ending in BEFORE copies the other way, into a work array
// before the middle level: dst[offset + i] = src[i].
#define RVN_LKR_POST_AFTER_BEFORE(dst, src, offset, count)
// An entry ending in 0 stores 0 when the core did not run.
#define RVN_LKR_POST_AFTER_0(dst, src, offset, count)                                          \
  if (rvn_ran)                                                                                  \
    for (rvn_int rvn_i = 0; rvn_i < (count); ++rvn_i) dst[rvn_i] = src[rvn_i + (offset)];       \
  else                                                                                          \
    for (rvn_int rvn_i = 0; rvn_i < (count); ++rvn_i) dst[rvn_i] = 0;
#define RVN_LKR_PREIN_(dst, src, offset, count, ...) RVN_LKR_PREIN_AT_##__VA_ARGS__(dst, src, offset, count)
#define RVN_LKR_PREIN_AT_(dst, src, offset, count)
#define RVN_LKR_PREIN_AT_0(dst, src, offset, count)
#define RVN_LKR_PREIN_AT_BEFORE(dst, src, offset, count) \
  for (rvn_int rvn_i = 0; rvn_i < (count); ++rvn_i) dst[rvn_i + (offset)] = src[rvn_i];
#define RVN_LKR_NAME_(kind, name) , name
#define RVN_LKR_MNAME_(kind, name) RVN_PP_CAT(RVN_LKR_MNAME_, RVN_LK_MID_##kind)(name)
#define RVN_LKR_MNAME_1(name) , name
#define RVN_LKR_MNAME_0(name)
#define RVN_LKR_ARGNAMES(ARGS, WARGS) RVN_LK_EACH(RVN_LKR_MNAME_, ARGS) RVN_LK_EACH(RVN_LKR_NAME_, WARGS)

// ---------------------------------------------------------------- a row
#define RVN_LAPACKE(r, SET, VAR, ...) SET(RVN_LKR_EMIT_, r, VAR, __VA_ARGS__)
#define RVN_LKR_EMIT_(p, r, VAR, ...) RVN_LKR_EMIT_##VAR(p, r, __VA_ARGS__)

#define RVN_LKR_WLOCAL_(p, kind, name) RVN_PP_CAT(RVN_LKR_WLOCAL_, RVN_LKR_OWN_##kind)(p, kind, name)
#define RVN_LKR_WLOCAL_1(p, kind, name) RVN_LK_T(p, kind) name{};
#define RVN_LKR_WLOCAL_0(p, kind, name)
// A workspace argument the high level declares itself, or one of its own
// arguments handed on after the work arrays (PIA).
#define RVN_LKR_OWN_WE 1
#define RVN_LKR_OWN_WR 1
#define RVN_LKR_OWN_IA 1
#define RVN_LKR_OWN_I 1
#define RVN_LKR_OWN_WLE 1
#define RVN_LKR_OWN_PIA 0
#define RVN_LKR_OWN_PI 0
#define RVN_LKR_WLOCALS(p, WARGS) RVN_LKR_WLOCALS_(p, RVN_PP_UNPACK WARGS)
#define RVN_LKR_WLOCALS_(p, ...) __VA_OPT__(RVN_PP_FOR_EACH_C(RVN_LKR_WLOCAL_, p, RVN_PP_NOTHING, __VA_ARGS__))
#define RVN_LKR_MIDARGS_STATUS(ARGS, WARGS) matrix_layout RVN_LKR_ARGNAMES(ARGS, WARGS)
#define RVN_LKR_MIDARGS_NOLAYOUT(ARGS, WARGS) RVN_LKR_DROP1(RVN_LKR_ARGNAMES(ARGS, WARGS))
#define RVN_LKR_MIDARGS_REAL RVN_LKR_MIDARGS_STATUS
#define RVN_LKR_MIDARGS_NOLAYOUT_REAL RVN_LKR_MIDARGS_NOLAYOUT

// The high level's part common to both variants: NaN checks, the work
// arrays with their query, the middle-level call, the copy-outs.
#define RVN_LKR_HIGH_BODY(p, r, VAR, ARGS, WARGS, NANS, WORK, LDS, COPIES, POST)                      \
  RVN_LKR_NAMES_##VAR(ARGS)                                                                                     \
  RVN_LK_EACH(RVN_LKR_NANCHECK_, NANS)                                                                         \
  RVN_LK_EACH(RVN_LKR_LDCHECK_, LDS)                                                                           \
  if (LAPACKE_get_nancheck()) {                                                                                 \
    RVN_LK_EACH(RVN_LKR_NAN_, NANS)                                                                             \
  }                                                                                                             \
  RVN_LK_EACH(RVN_LKR_SATKEEP_, ARGS)                                                                           \
  {                                                                                                             \
  RVN_LK_EACH(RVN_LKR_SATUSE_, ARGS)                                                                            \
  RVN_LKR_WLOCALS(p, WARGS)                                                                                     \
  [[maybe_unused]] rvn_int NOSIZE = 0, NOSIZE_R = 0;                                                            \
  ::rvn::lapacke::blocks rvn_work;                                                                                 \
  RVN_LK_EACH(RVN_LKR_QLOCAL_, WORK)                                                                            \
  RVN_LK_EACH(RVN_LKR_ALLOC_PRE_, WORK)                                                                         \
  if (false RVN_LK_EACH(RVN_LKR_HASQ_, WORK)) {                                                                 \
    RVN_LK_EACH(RVN_LKR_QSET_, WORK)                                                                            \
    const rvn_int rvn_qstatus = LAPACKE_##p##r##_work(RVN_LKR_MIDARGS_##VAR(ARGS, WARGS));                              \
    if (rvn_qstatus != 0) return rvn_qstatus;                                                                                       \
    RVN_LK_EACH(RVN_LKR_QGET_, WORK)                                                                            \
    RVN_LK_EACH(RVN_LKR_QEND_, WORK)                                                                            \
  }                                                                                                             \
  RVN_LK_EACH(RVN_LKR_ALLOC_POST_, WORK)                                                                        \
  RVN_LK_EACH(RVN_LKR_PREIN_, POST)                                                                             \
  const typename rvn_res::type rvn_status = LAPACKE_##p##r##_work(RVN_LKR_MIDARGS_##VAR(ARGS, WARGS));                           \
  [[maybe_unused]] const bool rvn_ran =                                                                         \
      (!rvn_res::is_status || rvn_status != -1011) && !(RVN_LKR_ROWMAJOR_##VAR && (false RVN_LK_EACH(RVN_LKR_LDFAIL_, LDS)));                \
  RVN_LK_EACH(RVN_LKR_POST_, POST)                                                                              \
  rvn_work.release();                                                                                             \
  if (rvn_res::is_status && rvn_status == -1010) LAPACKE_xerbla(kName, -1010);                                      \
  return rvn_status;                                                                                            \
  }
// The integer arguments, read as saturating integers (sat) from the work
// arrays on.
#define RVN_LKR_SATKEEP_(kind, name) RVN_PP_CAT(RVN_LKR_SATKEEP_, RVN_LKR_ISINT_##kind)(name)
#define RVN_LKR_SATKEEP_1(name) const rvn_int rvn_keep_##name = name;
#define RVN_LKR_SATKEEP_0(name)
#define RVN_LKR_SATUSE_(kind, name) RVN_PP_CAT(RVN_LKR_SATUSE_, RVN_LKR_ISINT_##kind)(name)
#define RVN_LKR_SATUSE_1(name) const ::rvn::lapacke::sat name{rvn_keep_##name};
#define RVN_LKR_SATUSE_0(name)
#define RVN_LKR_ISINT_I 1
#define RVN_LKR_ISINT_HI 1
#define RVN_LKR_ISINT_L 0
#define RVN_LKR_ISINT_C 0
#define RVN_LKR_ISINT_CE 0
#define RVN_LKR_ISINT_WE 0
#define RVN_LKR_ISINT_CR 0
#define RVN_LKR_ISINT_WR 0
#define RVN_LKR_ISINT_S 0
#define RVN_LKR_ISINT_RS 0
#define RVN_LKR_ISINT_IA 0
#define RVN_LKR_ISINT_CIA 0
#define RVN_LKR_ISINT_WLE 0
#define RVN_LKR_ISINT_CLE 0
#define RVN_LKR_ISINT_WC 0
#define RVN_LKR_ISINT_WHE 0
#define RVN_LKR_ISINT_CHE 0
#define RVN_LKR_ISINT_HIA 0
#define RVN_LKR_ISINT_PIA 0
#define RVN_LKR_ISINT_HWR 0
#define RVN_LKR_ISINT_GSEL 0
#define RVN_LKR_ISINT_PI 0
#define RVN_LKR_ISINT_SEL 0
#define RVN_LKR_ROWMAJOR_STATUS matrix_layout == ::rvn::lapacke::kRowMajor
#define RVN_LKR_ROWMAJOR_NOLAYOUT false
#define RVN_LKR_ROWMAJOR_REAL RVN_LKR_ROWMAJOR_STATUS
#define RVN_LKR_ROWMAJOR_NOLAYOUT_REAL false

#define RVN_LKR_EMIT_STATUS(p, r, ...) RVN_LKR_EMIT_LAYOUT(p, r, STATUS, ::rvn::lapacke::status_result, __VA_ARGS__)
#define RVN_LKR_EMIT_REAL(p, r, ...) \
  RVN_LKR_EMIT_LAYOUT(p, r, REAL, ::rvn::lapacke::real_result<RVN_LK_R_##p>, __VA_ARGS__)
#define RVN_LKR_EMIT_NOLAYOUT(p, r, ...) RVN_LKR_EMIT_BARE(p, r, NOLAYOUT, ::rvn::lapacke::status_result, __VA_ARGS__)
#define RVN_LKR_EMIT_NOLAYOUT_REAL(p, r, ...) \
  RVN_LKR_EMIT_BARE(p, r, NOLAYOUT_REAL, ::rvn::lapacke::real_result<RVN_LK_R_##p>, __VA_ARGS__)

#define RVN_LKR_EMIT_LAYOUT(p, r, VAR, RES, ARGS, WARGS, NANS, WORK, LDS, COPIES, SUBST, CORE, QUERY, POST)    \
  RVN_LKR_DECL(p, CORE)                                                                                       \
  extern "C" RVN_EXPORT RES::type LAPACKE_##p##r##_work(RVN_LKR_MPARAMS_STATUS(p, ARGS, WARGS)) {             \
    using rvn_res = RES;                                                                                      \
    static constexpr const char kName[] = RVN_LK_STR(LAPACKE_##p##r##_work);                                  \
    rvn_int rvn_info = 0;                                                                                     \
    [[maybe_unused]] rvn_res::value rvn_value{};                                                              \
    if (matrix_layout == ::rvn::lapacke::kColMajor) {                                                         \
      RVN_LKR_SUBST(SUBST, RVN_LKR_CALL(p, CORE))                                                             \
      return rvn_res::done(rvn_info, rvn_value, true);                                                        \
    }                                                                                                         \
    if (matrix_layout != ::rvn::lapacke::kRowMajor) {                                                         \
      LAPACKE_xerbla(kName, -1);                                                                              \
      return rvn_res::mid_bad_layout();                                                                       \
    }                                                                                                         \
    if (::rvn::lapacke::answered_first(QUERY)) {                                                              \
      RVN_LKR_SUBST(SUBST, RVN_LKR_CALL(p, CORE))                                                             \
      return rvn_res::done(rvn_info, rvn_value, true);                                                        \
    }                                                                                                         \
    RVN_LK_EACH(RVN_LKR_LDTEST_, LDS)                                                                         \
    [[maybe_unused]] constexpr rvn_int NOLD = 0, NOLD2 = 0; /* the leading dimensions of packed copies */   \
    [[maybe_unused]] const rvn_int rvn_no_ld = 0;                                                             \
    RVN_LK_EACH(RVN_LKR_LDT_, COPIES)                                                                         \
    if (QUERY) {                                                                                              \
      RVN_LK_EACH(RVN_LKR_SHADOW_LD_, COPIES)                                                                 \
      RVN_LKR_SUBST(SUBST, RVN_LKR_CALL(p, CORE))                                                             \
      return rvn_res::done(rvn_info, rvn_value, true);                                                        \
    }                                                                                                         \
    ::rvn::lapacke::blocks rvn_copies;                                                                            \
    RVN_LK_EACH(RVN_LKR_TAKE_, COPIES)                                                                        \
    ::rvn::lapacke::blocks rvn_scratch;                                                                       \
    RVN_LK_EACH(RVN_LKR_MIDTAKE_, WORK)                                                                       \
    RVN_LK_EACH(RVN_LKR_IN_, COPIES)                                                                          \
    {                                                                                                         \
      RVN_LK_EACH(RVN_LKR_SHADOW_, COPIES)                                                                    \
      RVN_LK_EACH(RVN_LKR_MIDUSE_, WORK)                                                                      \
      RVN_LKR_SUBST(SUBST, RVN_LKR_CALL(p, CORE))                                                             \
    }                                                                                                         \
    RVN_LK_EACH(RVN_LKR_BACK_, COPIES)                                                                        \
    return rvn_res::done(rvn_info, rvn_value, true);                                                          \
  }                                                                                                           \
  extern "C" RVN_EXPORT RES::type LAPACKE_##p##r(RVN_LKR_HPARAMS_STATUS(p, ARGS)) {                           \
    using rvn_res = RES;                                                                                      \
    static constexpr const char kName[] = RVN_LK_STR(LAPACKE_##p##r);                                         \
    if (matrix_layout != ::rvn::lapacke::kColMajor && matrix_layout != ::rvn::lapacke::kRowMajor) {           \
      LAPACKE_xerbla(kName, -1);                                                                              \
      return rvn_res::code(-1);                                                                             \
    }                                                                                                         \
    RVN_LKR_HIGH_BODY(p, r, VAR, ARGS, WARGS, NANS, WORK, LDS, COPIES, POST)                                  \
  }

#define RVN_LKR_EMIT_BARE(p, r, VAR, RES, ARGS, WARGS, NANS, WORK, LDS, COPIES, SUBST, CORE, QUERY, POST)      \
  RVN_LKR_DECL(p, CORE)                                                                                       \
  extern "C" RVN_EXPORT RES::type LAPACKE_##p##r##_work(RVN_LKR_MPARAMS_NOLAYOUT(p, ARGS, WARGS)) {           \
    using rvn_res = RES;                                                                                      \
    rvn_int rvn_info = 0;                                                                                     \
    [[maybe_unused]] rvn_res::value rvn_value{};                                                              \
    RVN_LKR_SUBST(SUBST, RVN_LKR_CALL(p, CORE))                                                               \
    return rvn_res::done(rvn_info, rvn_value, false);                                                         \
  }                                                                                                           \
  extern "C" RVN_EXPORT RES::type LAPACKE_##p##r(RVN_LKR_HPARAMS_NOLAYOUT(p, ARGS)) {                         \
    using rvn_res = RES;                                                                                      \
    [[maybe_unused]] static constexpr const char kName[] = RVN_LK_STR(LAPACKE_##p##r);                        \
    RVN_LKR_HIGH_BODY(p, r, VAR, ARGS, WARGS, NANS, WORK, LDS, COPIES, POST)                                  \
  }

// A row written by hand: its source defines both levels after the table.
#define RVN_LKR_EMIT_OWN(p, r, ARGS, WARGS, NANS, WORK, LDS, COPIES, SUBST, CORE, QUERY, POST) RVN_LKR_DECL(p, CORE)

// The element count of a copy, ld_t x columns; a product that does not
// fit is a count no allocation can meet.
inline rvn_int mul_count(rvn_int a, rvn_int b) {
  rvn_int r;
  return __builtin_mul_overflow(a, b, &r) ? LLONG_MAX : r;
}

// Converts a copy back into the caller's array; an array the routine
// only reads is never written.
template <class C, class T, class U>
inline void put_back(const C& conv, rvn_int rows, rvn_int cols, const T* from, rvn_int ldf, U* to, rvn_int ldt) {
  if constexpr (!std::is_const_v<U>) conv(kColMajor, rows, cols, from, ldf, to, ldt);
}

// Zeros the count elements of a copy, as many as blocks::take gave it.
template <class T> inline void clear(T* block, rvn_int count) {
  if (count > 0) __builtin_memset(static_cast<void*>(block), 0, static_cast<size_t>(count) * sizeof(T));
}

template <class P> using pointee = std::remove_cv_t<std::remove_pointer_t<P>>;

// Layout conversions named in the copies, each with its option letters.
// A copy's leading dimension is max(1, rows) but for band storage, whose
// copy has one row per band row.
struct conv_full {
  static rvn_int ldt(rvn_int rows) { return max1(rows); }
};
struct conv_ge : conv_full {
  template <class T> void operator()(int l, rvn_int r, rvn_int c, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::ge_trans(l, r, c, in, ldin, out, ldout);
  }
};
struct conv_gec : conv_full {
  template <class T> void operator()(int l, rvn_int r, rvn_int c, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::ge_transc(l, r, c, in, ldin, out, ldout);
  }
};
struct conv_tr : conv_full {
  char uplo, diag;
  template <class T> void operator()(int l, rvn_int n, rvn_int, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::tr_trans(l, uplo, diag, n, in, ldin, out, ldout);
  }
};
struct conv_sy : conv_full {
  char uplo;
  template <class T> void operator()(int l, rvn_int n, rvn_int, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::sy_trans(l, uplo, n, in, ldin, out, ldout);
  }
};
struct conv_he : conv_full {
  char uplo;
  template <class T> void operator()(int l, rvn_int n, rvn_int, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::he_trans(l, uplo, n, in, ldin, out, ldout);
  }
};
struct conv_po : conv_full {
  char uplo;
  template <class T> void operator()(int l, rvn_int n, rvn_int, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::po_trans(l, uplo, n, in, ldin, out, ldout);
  }
};
struct conv_gb {
  rvn_int kl, ku;
  rvn_int ldt(rvn_int) const { return max1(dim_count(kl, ku, 1)); }
  template <class T> void operator()(int l, rvn_int m, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::gb_trans(l, m, n, kl, ku, in, ldin, out, ldout);
  }
};
struct conv_hs : conv_full {
  template <class T> void operator()(int l, rvn_int n, rvn_int, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::hs_trans(l, n, in, ldin, out, ldout);
  }
};
// Storage without a leading dimension: a packed triangle or an RFP
// rectangle, copied whole (rows elements, one column; the copy row names
// NOLD for its leading dimension).
// Triangular band storage, kd + 1 band rows (rows counts them).
struct conv_tb : conv_full {
  char uplo, diag;
  rvn_int kd;
  template <class T> void operator()(int l, rvn_int, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::tb_trans(l, uplo, diag, n, kd, in, ldin, out, ldout);
  }
};
// Packed and rectangular full packed storage of order n: one block of
// max(1, n) max(2, n + 1) / 2 elements (the copy's rows, one column),
// without a leading dimension.
struct conv_tp : conv_full {
  char uplo, diag;
  rvn_int n;
  template <class T> void operator()(int l, rvn_int, rvn_int, const T* in, rvn_int, T* out, rvn_int) const {
    x::tp_trans(l, uplo, diag, n, in, out);
  }
};
struct conv_tf : conv_full {
  char transr, uplo, diag;
  rvn_int n;
  template <class T> void operator()(int l, rvn_int, rvn_int, const T* in, rvn_int, T* out, rvn_int) const {
    x::tf_trans(l, transr, uplo, diag, n, in, out);
  }
};
// Packed and rectangular full packed storage of a symmetric or
// triangular matrix, without a diagonal letter.
struct conv_pp : conv_full {
  char uplo;
  rvn_int n;
  template <class T> void operator()(int l, rvn_int, rvn_int, const T* in, rvn_int, T* out, rvn_int) const {
    x::pp_trans(l, uplo, n, in, out);
  }
};
struct conv_pf : conv_full {
  char transr, uplo;
  rvn_int n;
  template <class T> void operator()(int l, rvn_int, rvn_int, const T* in, rvn_int, T* out, rvn_int) const {
    x::pf_trans(l, transr, uplo, n, in, out);
  }
};
// A positive-definite band of kd + 1 band rows and as many columns as
// the copy.
struct conv_pb {
  char uplo;
  rvn_int kd;
  rvn_int ldt(rvn_int) const { return max1(dim_count(kd, 1)); }
  template <class T> void operator()(int l, rvn_int, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::pb_trans(l, uplo, n, kd, in, ldin, out, ldout);
  }
};
// Error bounds, rows x columns: the column-major copy's leading dimension
// is the row count itself (not raised to 1), the caller's is ld (the copy
// row names NOLD).
struct conv_eb {
  rvn_int ld;
  rvn_int ldt(rvn_int rows) const { return rows; }
  template <class T> void operator()(int l, rvn_int r, rvn_int c, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    if (l == kRowMajor) x::ge_trans(l, r, c, in, ld, out, ldout);
    else x::ge_trans(l, r, c, in, ldin, out, ld);
  }
};


// A general copy as wide as the caller's rows: its leading dimension is
// max(1, ld) whatever the count of rows it moves.
struct conv_gewide {
  rvn_int ld;
  rvn_int ldt(rvn_int) const { return max1(ld); }
  template <class T> void operator()(int l, rvn_int r, rvn_int c, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::ge_trans(l, r, c, in, ldin, out, ldout);
  }
};
// A general copy of which only the columns the core computed go back:
// the count it left in *computed, clamped to the columns of the copy.
struct conv_gecomputed : conv_full {
  const rvn_int* computed;
  template <class T> void operator()(int l, rvn_int r, rvn_int c, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    if (l == kColMajor) c = imax(0, imin(*computed, c));
    x::ge_trans(l, r, c, in, ldin, out, ldout);
  }
};

// Symmetric and Hermitian band storage: one row per band row, kd + 1.
struct conv_sb {
  char uplo;
  rvn_int kd;
  rvn_int ldt(rvn_int) const { return max1(dim_count(kd, 1)); }
  template <class T> void operator()(int l, rvn_int, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::sb_trans(l, uplo, n, kd, in, ldin, out, ldout);
  }
};
struct conv_hb : conv_sb {
  template <class T> void operator()(int l, rvn_int, rvn_int n, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    x::hb_trans(l, uplo, n, kd, in, ldin, out, ldout);
  }
};

// Packed storage: one block of n (n + 1) / 2 elements; a row writes the
// copy with rows packed_count(n), one column and the leading dimension
// NOLD (NOLD2 for a second packed array), which no routine has.
struct conv_sp {
  char uplo;
  rvn_int n;
  static rvn_int ldt(rvn_int count) { return max1(count); }
  template <class T> void operator()(int l, rvn_int, rvn_int, const T* in, rvn_int, T* out, rvn_int) const {
    x::sp_trans(l, uplo, n, in, out);
  }
};
struct conv_hp : conv_sp {
  template <class T> void operator()(int l, rvn_int, rvn_int, const T* in, rvn_int, T* out, rvn_int) const {
    x::hp_trans(l, uplo, n, in, out);
  }
};

// The triangle (or trapezoid) of an m x n matrix that uplo selects, the
// diagonal left out for a unit diagonal; rows counts m, n is held.
struct conv_tz : conv_full {
  char uplo, diag;
  rvn_int n;
  template <class T> void operator()(int l, rvn_int m, rvn_int, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    const bool upper = LAPACKE_lsame(uplo, 'u'), unit = LAPACKE_lsame(diag, 'u');
    if ((!upper && !LAPACKE_lsame(uplo, 'l')) || (l != kRowMajor && l != kColMajor)) return;
    const rvn_int sin = l == kRowMajor ? ldin : 1, tin = l == kRowMajor ? 1 : ldin;
    const rvn_int sout = l == kRowMajor ? 1 : ldout, tout = l == kRowMajor ? ldout : 1;
    for (rvn_int i = 0; i < m; ++i) {
      const rvn_int j0 = upper ? i + unit : 0, j1 = upper ? n : imin(n, i + 1 - unit);
      for (rvn_int j = j0; j < j1; ++j) out[i * sout + j * tout] = in[i * sin + j * tin];
    }
  }
};
// The block reflector's V into its column-major copy: the unit triangle
// and the general block, each converted by its own rule; k above the
// extent is refused, and a pair of letters outside the four leaves
// nothing of V to convert, so the copy is cleared.
struct conv_larfb_v : conv_full {
  char storev, direct;
  rvn_int k;
  template <class T>
  rvn_int operator()(int l, rvn_int rows, rvn_int cols, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    if (!larfb_known(storev, direct)) {
      for (rvn_int j = 0; j < max1(cols); ++j)
        for (rvn_int i = 0; i < ldout; ++i) out[i + j * ldout] = T{};
      return 0;
    }
    if (LAPACKE_lsame(storev, 'c') ? rows < k : cols < k) return -8;
    const larfb_blocks b = larfb_split(storev, direct, rows, cols, k);
    x::tr_trans(l, b.tri, 'u', k, in + at(l, b.tri_row, b.tri_col, ldin), ldin,
                out + b.tri_row + b.tri_col * ldout, ldout);
    x::ge_trans(l, b.gen_rows, b.gen_cols, in + at(l, b.gen_row, b.gen_col, ldin), ldin,
                out + b.gen_row + b.gen_col * ldout, ldout);
    return 0;
  }
};

}  // namespace rvn::lapacke

// ------------------------------------------------------------ conversions
// The conversions by name, as the row table writes them (the tests read
// them through the table too).
#define RVN_LK_CONV_ge ::rvn::lapacke::conv_ge{}
#define RVN_LK_CONV_gec ::rvn::lapacke::conv_gec{}
#define RVN_LK_CONV_tr(uplo, diag) ::rvn::lapacke::conv_tr{{}, uplo, diag}
#define RVN_LK_CONV_sy(uplo) ::rvn::lapacke::conv_sy{{}, uplo}
#define RVN_LK_CONV_he(uplo) ::rvn::lapacke::conv_he{{}, uplo}
#define RVN_LK_CONV_po(uplo) ::rvn::lapacke::conv_po{{}, uplo}
#define RVN_LK_CONV_gb(kl, ku) ::rvn::lapacke::conv_gb{kl, ku}
#define RVN_LK_CONV_hs ::rvn::lapacke::conv_hs{}
#define RVN_LK_CONV_pp(uplo, n) ::rvn::lapacke::conv_pp{{}, uplo, n}
#define RVN_LK_CONV_pf(transr, uplo, n) ::rvn::lapacke::conv_pf{{}, transr, uplo, n}
#define RVN_LK_CONV_pb(uplo, kd) ::rvn::lapacke::conv_pb{uplo, kd}
#define RVN_LK_CONV_eb(ld) ::rvn::lapacke::conv_eb{ld}
#ifndef RVN_LK_CONV_sb
#define RVN_LK_CONV_sb(uplo, kd) ::rvn::lapacke::conv_sb{uplo, kd}
#define RVN_LK_CONV_hb(uplo, kd) ::rvn::lapacke::conv_hb{{uplo, kd}}
#endif
#define RVN_LK_CONV_sp(uplo, n) ::rvn::lapacke::conv_sp{uplo, n}
#define RVN_LK_CONV_hp(uplo, n) ::rvn::lapacke::conv_hp{{uplo, n}}
#define RVN_LK_CONV_gewide(ld) ::rvn::lapacke::conv_gewide{ld}
#define RVN_LK_CONV_gecomputed(m) ::rvn::lapacke::conv_gecomputed{{}, m}
#define RVN_LK_CONV_tb(uplo, diag, kd) ::rvn::lapacke::conv_tb{{}, uplo, diag, kd}
#define RVN_LK_CONV_tp(uplo, diag, n) ::rvn::lapacke::conv_tp{{}, uplo, diag, n}
#define RVN_LK_CONV_tf(transr, uplo, diag, n) ::rvn::lapacke::conv_tf{{}, transr, uplo, diag, n}
#define RVN_LK_CONV_tz(uplo, diag, n) ::rvn::lapacke::conv_tz{{}, uplo, diag, n}
#define RVN_LK_CONV_larfb_v(storev, direct, k) ::rvn::lapacke::conv_larfb_v{{}, storev, direct, k}
