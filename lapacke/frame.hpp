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

// The element count of a copy, ld_t x columns; a product that does not
// fit is a count no allocation can meet.
inline rvn_int mul_count(rvn_int a, rvn_int b) {
  rvn_int r;
  return __builtin_mul_overflow(a, b, &r) ? LLONG_MAX : r;
}

// The element count of the copy of a rows x cols matrix stored ld_t x
// cols: an empty matrix has no element to hold, however large its other
// dimension, and a product that does not fit is a count no allocation
// can meet.
inline rvn_int copy_count(rvn_int ldt, rvn_int rows, rvn_int cols) {
  return rows <= 0 || cols <= 0 ? 0 : mul_count(ldt, cols);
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
// A conversion whose call returns an rvn_int may refuse its block (a
// nonzero status to report); the others always succeed. Each has a
// record in tools/rowgen/vocabulary.rows ([lapacke_conversions]) that
// says which, and how a copy's call builds it; the build checks the
// records against the return types here.
// A copy's leading dimension is max(1, rows) but for band storage, whose
// copy has one row per band row.
struct conv_full {
  static rvn_int ldt(rvn_int rows) { return max1(rows); }
};
// A general matrix into or out of its copy. One with a negative
// dimension is the core's to refuse, under the routine's own name, and
// nothing of it is converted: the transposition would report the same
// dimension again, under its name, to a caller who never called it.
template <bool Conjugate = false, class T>
inline void convert_general(int l, rvn_int r, rvn_int c, const T* in, rvn_int ldin, T* out, rvn_int ldout) {
  if (r < 0 || c < 0) return;
  if constexpr (Conjugate) x::ge_transc(l, r, c, in, ldin, out, ldout);
  else x::ge_trans(l, r, c, in, ldin, out, ldout);
}
struct conv_ge : conv_full {
  template <class T> void operator()(int l, rvn_int r, rvn_int c, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    convert_general(l, r, c, in, ldin, out, ldout);
  }
};
struct conv_gec : conv_full {
  template <class T> void operator()(int l, rvn_int r, rvn_int c, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    convert_general<true>(l, r, c, in, ldin, out, ldout);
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
    if (l == kRowMajor) convert_general(l, r, c, in, ld, out, ldout);
    else convert_general(l, r, c, in, ldin, out, ld);
  }
};


// A general copy as wide as the caller's rows: its leading dimension is
// max(1, ld) whatever the count of rows it moves.
struct conv_gewide {
  rvn_int ld;
  rvn_int ldt(rvn_int) const { return max1(ld); }
  template <class T> void operator()(int l, rvn_int r, rvn_int c, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    convert_general(l, r, c, in, ldin, out, ldout);
  }
};
// A general copy of which only the columns the core computed go back:
// the count it left in *computed, clamped to the columns of the copy.
struct conv_gecomputed : conv_full {
  const rvn_int* computed;
  template <class T> void operator()(int l, rvn_int r, rvn_int c, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    if (l == kColMajor) c = imax(0, imin(*computed, c));
    convert_general(l, r, c, in, ldin, out, ldout);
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
// extent is refused, and a pair of letters outside the four (or a
// negative k) leaves nothing of V to convert, so the copy is cleared.
struct conv_larfb_v : conv_full {
  char storev, direct;
  rvn_int k;
  template <class T>
  rvn_int operator()(int l, rvn_int rows, rvn_int cols, const T* in, rvn_int ldin, T* out, rvn_int ldout) const {
    if (!larfb_known(storev, direct) || k < 0) {
      if (rows > 0)
        for (rvn_int j = 0; j < cols; ++j)
          for (rvn_int i = 0; i < ldout; ++i) out[i + j * ldout] = T{};
      return 0;
    }
    if (LAPACKE_lsame(storev, 'c') ? rows < k : cols < k) return -8;
    const larfb_blocks b = larfb_split(storev, direct, rows, cols, k);
    x::tr_trans(l, b.tri, 'u', k, in + at(l, b.tri_row, b.tri_col, ldin), ldin,
                out + b.tri_row + b.tri_col * ldout, ldout);
    convert_general(l, b.gen_rows, b.gen_cols, in + at(l, b.gen_row, b.gen_col, ldin), ldin,
                out + b.gen_row + b.gen_col * ldout, ldout);
    return 0;
  }
};

}  // namespace rvn::lapacke

// ------------------------------------------------------------ conversions
// The conversions by name, as the row table writes them (the tests read
// them through the table too), written from their records in
// tools/rowgen/vocabulary.rows with the check of what each call returns.
#include "lapacke/conversions.hpp"
