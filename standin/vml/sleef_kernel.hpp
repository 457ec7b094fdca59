// Vector kernels on SLEEF for the functions listed in the table of forms
// (forms.hpp), at the width of this library's tier.
//
// A block of elements is computed with SLEEF's vector function and
// classified while still in registers (from tier 7, into an output apart
// from the operands, a turn of blocks is classified from memory after the
// calls); a block that holds a result that is not a normal finite number
// (a NaN, an infinity, a zero or a subnormal: where every domain and range
// error shows), or, for the functions of two operands, an operand that is
// not one, has those elements computed again by the function's
// element-by-element kernel, which gives the special values and the error
// status their exact treatment. The floating-point
// exception flags that the vector code raises never reach the caller:
// MXCSR is given back as the caller left it.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <xmmintrin.h>
#include <sleef.h>

#include "kernel_common.hpp"
#include "lanes.hpp"
// The vector forms of this library's own (the `own` forms of forms.hpp). Each
// header includes the ones it builds on, so that any order compiles; this
// one is the order the compiler has always met them in, and the code of
// the kernels depends on it: under another order the compiler inlines and
// allocates registers otherwise (measured 30 Dec 2026 with four other
// orders, reversed, alphabetical and two shuffles: 45 to 222 of the
// library's 2,400 to 2,700 functions differ at each of tiers 3, 6, 7 and
// 9, 4 to 51 of them in their instructions). The test
// standin.form_include_order keeps the list between the two marks below;
// tools/form_order_code.py builds the tier libraries under another order
// and reports the functions whose code differs and their speed.
// form headers, in order: from here
#include "lanes_real.hpp"
#include "lanes_erf.hpp"
#include "lanes_erf_la.hpp"
#include "lanes_arc.hpp"
#include "lanes_magnitude.hpp"
#include "lanes_real_entries.hpp"
#include "lanes_circ.hpp"
#include "lanes_frac.hpp"
#include "lanes_trig.hpp"
#include "lanes_erfinv.hpp"
#include "lanes_expint.hpp"
#include "lanes_hyp.hpp"
#include "lanes_explog.hpp"
#include "lanes_pow.hpp"
#include "lanes_erf_la_float.hpp"
#include "lanes_gamma.hpp"
#include "lanes_rem.hpp"
// form headers, in order: to here

namespace rvn::standin::vml::simd {

// A whole block (Part false) or the first count lanes of one.
template <bool Part, class T> inline auto load_block(const T* p, int count) {
  if constexpr (Part) return load_part(p, count);
  else return load(p);
}
template <bool Part, class T, class V> inline void store_block(T* p, V v, int count) {
  if constexpr (Part) store_part(p, v, count);
  else store(p, v);
}

extern "C" int32_t rvn_vml_kernel_SetErrStatus(int32_t status);

// The error status of the elements computed again, as one loop of the
// element kernel would leave it: the most severe of theirs (domain,
// singularity, overflow, underflow, in that order), set once at the end;
// none leaves the status alone.
class Redone {
 public:
  template <class Element>
  void run(Element&& element) {
    const int32_t before = rvn_vml_kernel_SetErrStatus(0);
    element();
    const int32_t status = rvn_vml_kernel_SetErrStatus(before);
    if (status != 0 && (worst_ == 0 || status < worst_)) worst_ = status;
  }
  void finish() const {
    if (worst_ != 0) rvn_vml_kernel_SetErrStatus(worst_);
  }

 private:
  int32_t worst_ = 0;
};

// The second operand of a kernel: none, a vector, or one scalar for every
// element.
struct None {};
template <bool Part = false, class T> inline typename width<T>::vec lanes(const T* b, int count = 0) {
  return load_block<Part>(b, count);
}
template <bool Part = false, class T> inline typename width<T>::vec lanes(T b, int = 0) { return broadcast(b); }
template <class T> inline const T* at(const T* b, int32_t i) { return b + i; }
template <class T> inline T at(T b, int32_t) { return b; }
inline None at(None b, int32_t) { return b; }

// Vector forms of plain arithmetic, each lane rounded once as the element
// kernel rounds it (a single-precision quotient or square through double
// is the float operation's own result).
inline vd inv_d(vd x) { return 1.0 / x; }
inline vf inv_f(vf x) { return 1.0f / x; }
inline vd sqr_d(vd x) { return x * x; }
inline vf sqr_f(vf x) { return x * x; }

}  // namespace rvn::standin::vml::simd

// The tables of forms and of block forms (which the kernels below read),
// after the last forms they name.
#include "forms.hpp"

namespace rvn::standin::vml::simd {

// The element of a block at k computed again by the element kernel.
template <class T, auto Scalar, class B>
inline void redo_element(const T* in, B second, T* out, int k, Redone& redone) {
  redone.run([&] {
    if constexpr (std::is_same_v<B, None>) Scalar(1, in + k, out + k);
    else Scalar(1, in + k, at(second, k), out + k);
  });
}

// The elements of a block that SLEEF's results stand for (bad clear) or
// that the element kernel computes again: in and out may be the same
// elements, each is read before it is written.
template <class T, auto Scalar, class B>
[[gnu::cold, gnu::noinline]] void redo_block(typename width<T>::vec r, unsigned bad, int count, const T* in, B second,
                                             T* out, Redone& redone) {
  T v[width<T>::value];
  store(v, r);
  for (int k = 0; k < count; ++k) {
    if (bad >> k & 1u) redo_element<T, Scalar>(in, second, out, k, redone);
    else out[k] = v[k];
  }
}

// The lanes of a block's result that go to the element kernel: with Exact
// (a function whose vector form gives every finite result exactly as the
// element kernel does, raising nothing: a zero or a subnormal result is no
// underflow), only a NaN or an infinity among the results, or a zero
// among two operands (the sign of a zero result of two zeros); else every
// result, and with two operands every operand, that is not a normal
// finite number. The operands are read again after the call: nothing is
// kept across it.
template <class T, bool Positive, bool Exact, bool Part = false, class B>
[[gnu::always_inline]] inline auto bad_lanes(typename width<T>::vec r, const T* in, B second, int count) {
  if constexpr (std::is_same_v<B, None>) {
    return special_k<Exact ? kNotFinite : kNotNormal>(r);
  } else {
    return special<Positive, Exact ? kZeroOrNotFinite : kNotNormal, Exact ? kNotFinite : kNotNormal>(
        load_block<Part>(in, count), lanes<Part>(second, count), r);
  }
}

// One block of count elements: all lanes, or with Part the first count
// lanes alone, are read and written. The pointers go by value, so that
// they stay in registers across the vector call.
template <class T, auto Vec, auto Scalar, bool Positive, bool Exact, bool Part = false, class B>
[[gnu::always_inline]] inline void block(const T* in, B second, T* out, int count, Redone& redone) {
  using V = typename width<T>::vec;
  const V x = load_block<Part>(in, count);
  V r;
  if constexpr (std::is_same_v<B, None>) r = Vec(x);
  else r = Vec(x, lanes<Part>(second, count));
  unsigned bad = bad_lanes<T, Positive, Exact, Part>(r, in, second, count);
  if constexpr (zeros_stand<Vec> && std::is_same_v<B, None>) {
    // A zero result stands: the zeros are the lanes of the class of the
    // zeros and the non-finite numbers less those of the non-finite.
    bad &= ~(special_k<kZeroOrNotFinite>(r) & ~special_k<kNotFinite>(r));
  }
  if constexpr (Part) bad &= (1u << count) - 1u;  // the padding's own results are never stored
  if (bad == 0) [[likely]] store_block<Part>(out, r, count);
  else redo_block<T, Scalar>(r, bad, count, in, second, out, redone);
}

// Whether n elements at x and at y share none: the output of a kernel
// whose operands stay to be read again after its results are stored.
template <class T>
inline bool disjoint(const T* x, const T* y, int32_t n) {
  return x != y && same_or_apart(x, y, n);
}

// The elements of stored blocks that the element kernel computes again:
// each block's bad lanes found again from its stored results and its
// operands, which the stores have left as they were.
template <class T, auto Scalar, bool Positive, class B>
[[gnu::cold, gnu::noinline]] void redo_stored(const T* in, B second, T* out, int blocks, Redone& redone) {
  constexpr int W = width<T>::value;
  for (int k = 0; k < blocks; ++k) {
    const unsigned bad = bad_lanes<T, Positive, false>(load(out + k * W), in + k * W, at(second, k * W), W);
    for (int j = 0; j < W; ++j)
      if (bad >> j & 1u) redo_element<T, Scalar>(in + k * W, at(second, k * W), out + k * W, j, redone);
  }
}

// Classes of blocks of numbers in integer lanes: of each lane, its exponent
// field plus one in the field's upper bits, with Sign its sign bit as well
// (the carry out of an infinity's or a NaN's field flips it), taken as a
// signed number. That is zero or below for a zero, a subnormal, an
// infinity or a NaN, and with Sign for a number below zero; the least of
// them over the blocks tells whether any lane is such (the same tests in
// mask registers cost more between the calls).
template <class T> struct field_lanes {
  // Without whole_double_classes (a tier without a 64-bit minimum) a
  // double's class is taken from its upper 32 bits alone, where its
  // exponent field and its sign lie: the lower halves' classes are zero,
  // and the test looks past them.
  static constexpr bool kHalves = !forms::blocks.whole_double_classes && std::is_same_v<T, double>;
  using U = std::conditional_t<std::is_same_v<T, double> && !kHalves, uint64_t, uint32_t>;
  using S = std::make_signed_t<U>;
  typedef U unsigned_lanes __attribute__((vector_size(sizeof(typename width<T>::vec))));
  typedef S lanes __attribute__((vector_size(sizeof(typename width<T>::vec))));
  static constexpr int kField = std::is_same_v<T, double> ? 52 % (8 * sizeof(U)) : 23;  // the exponent field's lowest bit
  static constexpr U kUpper = (std::is_same_v<T, double> ? U{0x7ff} : U{0xff}) << kField & ~(U{1} << kField);
  static constexpr U kSign = U{1} << (8 * sizeof(U) - 1);
  // v in the units that hold a field (every unit, or the upper halves),
  // else zero.
  static unsigned_lanes in_fields(U v) {
    if constexpr (kHalves) return unsigned_lanes{0, v, 0, v, 0, v, 0, v};
    else return unsigned_lanes{} + v;
  }

  // With Zeros a zero's class is one, above the other classes that are
  // not a normal number's (a zero's is itself zero without Sign).
  template <bool Sign, bool Zeros = false> static lanes of(const T* p) {
    unsigned_lanes bits;
    std::memcpy(&bits, p, sizeof bits);
    const unsigned_lanes step = in_fields(U{1} << kField), mask = in_fields(Sign ? kUpper | kSign : kUpper);
    const lanes c = reinterpret_cast<lanes>((bits + step) & mask);
    if constexpr (Zeros) {
      static_assert(!Sign);
      using whole = std::conditional_t<std::is_same_v<T, double>, uint64_t, uint32_t>;
      typedef whole whole_lanes __attribute__((vector_size(sizeof(typename width<T>::vec))));
      const whole_lanes w = reinterpret_cast<whole_lanes>(bits);
      return c - reinterpret_cast<lanes>(w + w == 0);  // the comparison's lanes of ones are -1
    } else {
      return c;
    }
  }
  // The least of least and the classes of blocks at p.
  template <bool Sign, bool Zeros = false> static lanes least(lanes least, const T* p, int blocks) {
#pragma GCC unroll 8
    for (int k = 0; k < blocks; ++k) {
      const lanes c = of<Sign, Zeros>(p + k * width<T>::value);
      least = c < least ? c : least;
    }
    return least;
  }
  static bool any_bad(lanes least) {
    if constexpr (forms::blocks.classes_in_masks) {
      if constexpr (std::is_same_v<T, double>) return any_at_most_zero(reinterpret_cast<vi>(least));
      else return any_at_most_zero(reinterpret_cast<vif>(least));
    } else {
      const unsigned_lanes fields = in_fields(~U{0});
      return any(reinterpret_cast<vu>((least <= 0) & reinterpret_cast<lanes>(fields)));
    }
  }
};

// Whether any lane of blocks of results at y, or of their operands, goes
// to the element kernel as bad_lanes tells (it may say so of a turn with
// none: then nothing is computed again); with Results the results alone
// are read; with Zeros a zero result is no such lane.
template <class T, bool Positive, bool Results = false, bool Zeros = false, class B>
inline bool any_bad(const T* a, B b, const T* y, int blocks) {
  using F = field_lanes<T>;
  auto least = F::template least<false, Zeros>(F::template of<false, Zeros>(y), y, blocks);
  if constexpr (!std::is_same_v<B, None> && !Results) {
    least = F::template least<Positive>(least, a, blocks);
    if constexpr (std::is_pointer_v<B>) least = F::template least<false>(least, b, blocks);
  }
  return F::any_bad(least);
}

// The blocks of a turn of the calls alone.
inline constexpr int kCallTurn = 8;

// Whole turns of a vector function that is a call, into an output apart
// from the operands: each turn's results stored as they come, one call
// after the other as a loop of the calls alone makes them, and classified
// with the turn's operands from memory one turn later, when the stores are
// done; a turn with a bad lane has those elements computed again from its
// operands, which the stores have left as they were. A class kept across
// the next call or a test per block holds the calls back. A scalar second
// operand is normal here. Returns the elements done.
template <class T, auto Vec, auto Scalar, bool Positive, class B>
inline int32_t call_turns(int32_t n, const T* a, B b, T* y, Redone& redone) {
  constexpr int W = width<T>::value, turn = kCallTurn * W;
  int32_t i = 0;
  auto check = [&](int32_t j) {
    if (any_bad<T, Positive, results_tell<Vec>, zeros_stand<Vec>>(a + j, at(b, j), y + j, kCallTurn)) [[unlikely]]
      redo_stored<T, Scalar, Positive>(a + j, at(b, j), y + j, kCallTurn, redone);
  };
  for (; i + turn <= n; i += turn) {
#pragma GCC unroll 8
    for (int k = 0; k < kCallTurn; ++k) {
      if constexpr (std::is_same_v<B, None>) store(y + i + k * W, Vec(load(a + i + k * W)));
      else store(y + i + k * W, Vec(load(a + i + k * W), lanes(at(b, i + k * W))));
    }
    if (i > 0) check(i - turn);
  }
  if (i > 0) check(i - turn);
  return i;
}

// The union of two blocks' bad lanes, in mask registers where they are.
template <class M> inline M combine(M a, M b) {
  if constexpr (forms::blocks.classes_in_masks && (std::is_same_v<M, lanes_mask> || std::is_same_v<M, float_lanes>))
    return either(a, b);
  else return a | b;
}

// Four whole blocks with one test: the four results are computed and
// classified, the classes combined, and one branch for the four stores
// them; a turn with a bad lane goes again block by block, from operands
// that nothing has overwritten yet. The output must be the operands or
// apart from them.
template <class T, auto Vec, auto Scalar, bool Positive, bool Exact, class B>
[[gnu::always_inline]] inline void turn(const T* in, B second, T* out, Redone& redone) {
  constexpr int W = width<T>::value;
  using V = typename width<T>::vec;
  auto result = [&](int k) {
    if constexpr (std::is_same_v<B, None>) return Vec(load(in + k * W));
    else return Vec(load(in + k * W), lanes(at(second, k * W)));
  };
  auto bad = [&](V r, int k) { return bad_lanes<T, Positive, Exact>(r, in + k * W, at(second, k * W), W); };
  const V r0 = result(0);
  auto any = bad(r0, 0);
  const V r1 = result(1);
  any = combine(any, bad(r1, 1));
  const V r2 = result(2);
  any = combine(any, bad(r2, 2));
  const V r3 = result(3);
  any = combine(any, bad(r3, 3));
  if (any == 0) [[likely]] {
    store(out, r0), store(out + W, r1), store(out + 2 * W, r2), store(out + 3 * W, r3);
    return;
  }
#pragma GCC unroll 1
  for (int k = 0; k < 4; ++k) block<T, Vec, Scalar, Positive, Exact>(in + k * W, at(second, k * W), out + k * W, W, redone);
}

// y = f(a) or f(a, b): Vec(x) or Vec(x, z) computes a block, Scalar(1, a,
// y) or Scalar(1, a, b, y) one element with its status. For two operands,
// one that is not a normal finite number, and a first operand below zero
// where Positive is set, sends the element to the element kernel as well:
// the special operands of such functions can give normal results that the
// element kernel defines. The rest of n after the whole blocks goes as one
// short block, its lanes past the count ones, so that no lane reads or
// writes past the ends.
template <class T, auto Vec, auto Scalar, bool Positive, bool Exact = false, bool Calls = false, class B>
inline void run(int32_t n, const T* a, T* y, B b) {
  constexpr int W = width<T>::value;
  const unsigned caller = _mm_getcsr();
  Redone redone;
  int32_t i = 0;
  // Four blocks a turn, so that the loop's own counting (and with the
  // table's turns the test of the results) is paid once for four blocks.
  if constexpr (forms::blocks.turns && in_registers<Vec>) {
    bool apart = same_or_apart(a, y, n);
    if constexpr (std::is_pointer_v<B>) apart = apart && same_or_apart(b, y, n);
    if (apart) {
      for (; i + 4 * W <= n; i += 4 * W) turn<T, Vec, Scalar, Positive, Exact>(a + i, at(b, i), y + i, redone);
    }
  }
  if constexpr (forms::blocks.turns && (Calls || batched<Vec>) && !Exact) {
    bool whole = disjoint(a, y, n);
    if constexpr (std::is_pointer_v<B>) whole = whole && disjoint(b, y, n);
    else if constexpr (!std::is_same_v<B, None>) whole = whole && std::isnormal(b);
    if (whole) i = call_turns<T, Vec, Scalar, Positive>(n, a, b, y, redone);
  }
  for (; i + 4 * W <= n; i += 4 * W) {
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) block<T, Vec, Scalar, Positive, Exact>(a + i + k * W, at(b, i + k * W), y + i + k * W, W, redone);
  }
  for (; i + W <= n; i += W) block<T, Vec, Scalar, Positive, Exact>(a + i, at(b, i), y + i, W, redone);
  if (i < n) block<T, Vec, Scalar, Positive, Exact, true>(a + i, at(b, i), y + i, static_cast<int>(n - i), redone);
  if (_mm_getcsr() != caller) _mm_setcsr(caller);
  redone.finish();
}

// The kernel of a function of one operand, as a table holds it.
template <class T, auto Vec, auto Scalar, bool Exact = false, bool Calls = false>
void kernel(int32_t n, const T* a, T* y) {
  run<T, Vec, Scalar, false, Exact, Calls>(n, a, y, None{});
}

}  // namespace rvn::standin::vml::simd
