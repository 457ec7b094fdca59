// The stand-in kernels and tables of power with a scalar exponent, the
// functions of one input and two outputs, and the linear fraction.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "complex_lanes.hpp"
#include "kernel_common.hpp"
#include "ops_complex.hpp"
#include "ops_two.hpp"
#include "sleef_kernel.hpp"

namespace rvn::standin::vml {

// Real power with a scalar exponent runs the vector form of the table of
// forms (forms.hpp) of each table index's accuracy; its element kernel
// stays for the special values.
template <int Index, class T, const auto& Row, auto Op>
void vector_scalar_in(int32_t n, const T* a, T b, T* y) {
  simd::run<T, Row.at(Index), &scalar_in<Index, T, Op>, Row.positive(), false, Row.calls(Index)>(n, a, y, b);
}

// Sine and cosine, and the integral and fractional parts, a block at a
// time: Pair<T>::block(x, first, second) computes both results of a block
// and gives the lanes the element kernel computes again (an argument or a
// result that is not a normal finite number for the sine and cosine, and
// at the lower accuracies from tier 7 an argument beyond the pair's
// reduction, 2^22 in double and 2^14 in float; a NaN or an infinity for
// the parts, whose zeros carry the argument's sign here already). SLEEF's
// pair takes each lane by its own reduction's range (by_classes, as its
// sine and cosine in lanes_circ.hpp), whatever its neighbours.
template <class T, int Index>
struct SinCosBlock {
  using V = typename simd::width<T>::vec;
  static constexpr auto& kForms = simd::forms::blocks;
  // At the lower accuracies where the table says so the library's own pair
  // (sincos_la of lanes_trig.hpp), in registers: four blocks a test. Its
  // sine of the reduced argument tells the lanes for the element kernel.
  // SLEEF's pair goes a call a block: its results would go through memory.
  static constexpr bool by_turns = Index != 2 && kForms.sincos_lower_in_turns;
  static auto call(V v) {
    if constexpr (std::is_same_v<T, double>)
      return Index == 2 ? RVN_LANES_SLEEF(sincos, u10)(v) : RVN_LANES_SLEEF(sincos, u35)(v);
    else return Index == 2 ? RVN_LANES_SLEEF_F(sincos, u10)(v) : RVN_LANES_SLEEF_F(sincos, u35)(v);
  }
  static constexpr const auto& bounds() {
    if constexpr (std::is_same_v<T, double>) return simd::kSleefTrigBounds;
    else return simd::kSleefTrigBoundsF;
  }
  // A register of more than one class of SLEEF's ranges, its results as
  // SLEEF's pair gives them (by value: nothing of the caller's goes to
  // memory for it).
  [[gnu::noinline]] static auto apart(V x) {
    decltype(call(x)) pair{x, x};
    simd::by_classes(x, bounds(), [&](auto in, V v) {
      const auto r = call(v);
      pair.x = in ? r.x : pair.x, pair.y = in ? r.y : pair.y;
    });
    return pair;
  }
  static unsigned block(V x, V& s, V& c) {
    if constexpr (Index != 2 && kForms.sincos_lower_own) return simd::special(simd::sincos_la(x, s, c));
    const auto r = __builtin_expect(simd::all_below(x, bounds()[0]), 1) ? call(x) : apart(x);
    s = r.x, c = r.y;
    if constexpr (kForms.classes_in_integer_lanes) {
      // First the least of the three blocks' classes in integer lanes, as
      // the turns take them from memory (fewer operations than the three
      // classifications); only a block with a lane that is not a normal
      // finite number has its lanes told apart.
      using F = simd::field_lanes<T>;
      const auto cx = F::template of<false>(reinterpret_cast<const T*>(&x)),
                 cs = F::template of<false>(reinterpret_cast<const T*>(&s)),
                 cc = F::template of<false>(reinterpret_cast<const T*>(&c));
      const auto least = cs < cc ? cs : cc;
      if (!F::any_bad(cx < least ? cx : least)) [[likely]] return 0;
    }
    return simd::special(x) | simd::special(s) | simd::special(c);
  }
};

// The fraction is exact, an integer's a zero of its sign in every
// rounding direction (frac_d, frac_f).
template <class T, int Index>
struct ModfBlock {
  using V = typename simd::width<T>::vec;
  static constexpr bool by_turns = true;
  static auto block(V x, V& whole, V& part) {
    if constexpr (std::is_same_v<T, double>) whole = simd::trunc_d(x), part = simd::fraction_d(x, whole);
    else whole = simd::trunc_f(x), part = simd::fraction_f(x, whole);
    return simd::special_k<simd::kNotFinite>(x);
  }
  // Where the table says so, both parts from the start for as long as
  // every argument is a normal finite number, four blocks a turn: the
  // arguments are told apart by their exponent fields in integer lanes,
  // which raises nothing, and the parts of such a number raise nothing
  // either (the truncation
  // suppresses inexact, the difference is exact and its operands normal
  // or zero), so that MXCSR is never read. The elements done: n, or the
  // start of the first turn or block with another argument (a zero among
  // them), which the block loop computes with the rest.
  static constexpr bool unflagged = simd::forms::blocks.parts_unflagged;
  static int32_t run_unflagged(int32_t n, const T* a, T* y1, T* y2) {
    using F = simd::field_lanes<T>;
    constexpr int W = simd::width<T>::value;
    int32_t i = 0;
    for (; i + 4 * W <= n; i += 4 * W) {
      if (F::any_bad(F::template least<false>(F::template of<false>(a + i), a + i + W, 3))) [[unlikely]]
        return i;
      V r1[4], r2[4];
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) block(simd::load(a + i + k * W), r1[k], r2[k]);
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) simd::store(y1 + i + k * W, r1[k]), simd::store(y2 + i + k * W, r2[k]);
    }
    for (; i + W <= n; i += W) {
      if (F::any_bad(F::template of<false>(a + i))) [[unlikely]]
        return i;
      V r1, r2;
      block(simd::load(a + i), r1, r2);
      simd::store(y1 + i, r1), simd::store(y2 + i, r2);
    }
    if (i < n) {
      const int count = static_cast<int>(n - i);
      const V x = simd::load_part(a + i, count);  // the padding is ones
      if (F::any_bad(F::template of<false>(reinterpret_cast<const T*>(&x)))) [[unlikely]]
        return i;
      V r1, r2;
      block(x, r1, r2);
      simd::store_part(y1 + i, r1, count), simd::store_part(y2 + i, r2, count);
    }
    return n;
  }
};

// y1, y2 from a a block at a time; an output that overlaps the input only
// in part goes element by element, as the element kernel does.
template <class T, class Pair, auto Scalar>
void pair_blocks(int32_t n, const T* a, T* y1, T* y2) {
  if (!same_or_apart(a, y1, n) || !same_or_apart(a, y2, n) || !same_or_apart(y1, y2, n)) {
    Scalar(n, a, y1, y2);
    return;
  }
  if constexpr (requires { requires Pair::unflagged; }) {
    const int32_t done = Pair::run_unflagged(n, a, y1, y2);
    if (done == n) return;
    n -= done, a += done, y1 += done, y2 += done;
  }
  using V = typename simd::width<T>::vec;
  constexpr int W = simd::width<T>::value;
  const unsigned caller = _mm_getcsr();
  simd::Redone redone;
  // A whole block, or with Part the first count lanes of one.
  auto block = [&]<bool Part>(const T* in, T* o1, T* o2, int count) {
    V r1, r2;
    unsigned bad = Pair::block(simd::load_block<Part>(in, count), r1, r2);
    if constexpr (Part) bad &= (1u << count) - 1u;
    if (bad == 0) [[likely]] {
      simd::store_block<Part>(o1, r1, count), simd::store_block<Part>(o2, r2, count);
      return;
    }
    T v1[W], v2[W];
    simd::store(v1, r1), simd::store(v2, r2);
    for (int k = 0; k < count; ++k) {
      if (bad >> k & 1u) redone.run([&] { Scalar(1, in + k, o1 + k, o2 + k); });
      else o1[k] = v1[k], o2[k] = v2[k];
    }
  };
  int32_t i = 0;
  // Four whole blocks with one test where the form stays in registers:
  // all four are read before any result is stored, so that a turn with a
  // lane to compute again goes block by block over operands that are
  // still there (the first result may be the argument itself).
  if constexpr (Pair::by_turns) {
    for (; i + 4 * W <= n; i += 4 * W) {
      V r1[4], r2[4];
      auto bad = Pair::block(simd::load(a + i), r1[0], r2[0]);
#pragma GCC unroll 3
      for (int k = 1; k < 4; ++k) bad = simd::either(bad, Pair::block(simd::load(a + i + k * W), r1[k], r2[k]));
      if (bad == 0) [[likely]] {
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) simd::store(y1 + i + k * W, r1[k]), simd::store(y2 + i + k * W, r2[k]);
        continue;
      }
#pragma GCC unroll 1
      for (int k = 0; k < 4; ++k) block.template operator()<false>(a + i + k * W, y1 + i + k * W, y2 + i + k * W, W);
    }
  }
  for (; i + W <= n; i += W) block.template operator()<false>(a + i, y1 + i, y2 + i, W);
  if (i < n) block.template operator()<true>(a + i, y1 + i, y2 + i, static_cast<int>(n - i));
  if (_mm_getcsr() != caller) _mm_setcsr(caller);
  redone.finish();
}

template <class T, auto Op> struct PairOf;
template <class T> struct PairOf<T, &R2::SinCos<T>> { template <int I> using at = SinCosBlock<T, I>; };
template <class T> struct PairOf<T, &R2::Modf<T>> { template <int I> using at = ModfBlock<T, I>; };

template <int Index, class T, auto Op>
void vector_two_out(int32_t n, const T* a, T* y1, T* y2) {
  pair_blocks<T, typename PairOf<T, Op>::template at<Index>, &two_out<Index, T, Op>>(n, a, y1, y2);
}

// (k1 a + k2) / (k3 b + k4): single precision in double, a vector at a
// time: each lane rounds as the element does and raises the same flags,
// so that no element is computed again. Double by the element kernel,
// whose num and den are exact sums (a lane of doubles would round k1 a).
template <int Index, class T, auto Op>
void vector_four_scalars_in(int32_t n, const T* a, const T* b, T k1, T k2, T k3, T k4, T* y) {
  with_error_status<false>([&] {
    int32_t i = 0;
    if (std::is_same_v<T, float> && same_or_apart(a, y, n) && same_or_apart(b, y, n)) {
      const double c1 = k1, c2 = k2, c3 = k3, c4 = k4;
      for (; i + kLanes <= n; i += kLanes) {
        const lane_doubles num = c1 * widen(a + i) + c2, den = c3 * widen(b + i) + c4;
        narrow(y + i, num / den);
      }
    }
    for (; i < n; ++i) y[i] = Op(a[i], b[i], k1, k2, k3, k4);
  });
}

// The lanes of a block (bad set) that the element kernel computes again,
// the others r's: each element is read before it is written.
template <class T, auto Scalar>
[[gnu::cold, gnu::noinline]] void linear_frac_redo(typename simd::width<T>::vec r, unsigned bad, int count,
                                                   const T* a, const T* b, const T (&k)[4], T* y,
                                                   simd::Redone& redone) {
  T v[simd::width<T>::value];
  simd::store(v, r);
  for (int j = 0; j < count; ++j) {
    if (bad >> j & 1u) redone.run([&] { Scalar(1, a + j, b + j, k[0], k[1], k[2], k[3], y + j); });
    else y[j] = v[j];
  }
}

// A block of count lanes (all of them unless Part), by a form whose
// apply(a, b, uncovered) gives the block's results and, as lanes of all
// ones, those the element kernel computes again.
template <class T, auto Scalar, bool Part, class Form>
[[gnu::always_inline]] inline void linear_frac_block(const Form& form, const T* a, const T* b, const T (&k)[4], T* y,
                                                     int count, simd::Redone& redone) {
  typename simd::width<T>::vec uncovered;
  const auto r = form.apply(simd::load_block<Part>(a, count), simd::load_block<Part>(b, count), uncovered);
  unsigned bad = simd::sign(uncovered);
  if constexpr (Part) bad &= (1u << count) - 1u;  // the padding's results are never stored
  if (bad == 0) [[likely]] simd::store_block<Part>(y, r, count);
  else linear_frac_redo<T, Scalar>(r, bad, count, a, b, k, y, redone);
}

// With the fused form (Fraction::fused, AVX2) at the lower accuracies
// (table indices 0 and 1), the fraction in the element type's own lanes: num = k1 a + k2 and den = k3 b + k4 each
// rounded once by a fused operation (each within half an ulp, whatever
// the cancellation), their quotient rounded once more: within 2.5 ulps of
// the exact value. The lanes it covers are those whose num and den are
// normal finite numbers and whose quotient lies in [2^-125, 2^127] for
// float, [2^-1021, 2^1023] for double, a step inside the normal range, so
// that the element kernel's result there is normal too and raises
// nothing; every other lane (a NaN or an infinite operand, a zero
// denominator, a zero, subnormal or infinite num or den, a quotient that
// overflows, underflows or is zero) goes to the element kernel, which
// gives its result and status. The flags the lanes raise are dropped,
// MXCSR given back as the caller left it.
template <class T>
struct LinearFracLanes {
  using V = typename simd::width<T>::vec;
  static constexpr int W = simd::width<T>::value;
  static constexpr T kLow = std::is_same_v<T, double> ? 0x1p-1021 : 0x1p-125f;
  static constexpr T kHigh = std::is_same_v<T, double> ? 0x1p1023 : 0x1p127f;
  V c1, c2, c3, c4;
  LinearFracLanes(T k1, T k2, T k3, T k4)
      : c1(simd::broadcast(k1)), c2(simd::broadcast(k2)), c3(simd::broadcast(k3)), c4(simd::broadcast(k4)) {}

  static V fused(V a, V b, V c) { return simd::fused_mul_add(a, b, c); }
  static V magnitude(V x) { return simd::magnitude(x); }
  // The lesser and the greater; with a NaN, the second operand.
  static V lesser(V x, V y) { return simd::min_of(x, y); }
  static V greater(V x, V y) { return simd::max_of(x, y); }
  static V either(V x, V y) { return simd::either_bits(x, y); }
  static unsigned lanes_of(V m) { return simd::sign(m); }

  // x in the first count lanes, ones past them.
  static V first_or_one(V x, int count) { return simd::ones_past(x, count); }

  V apply(V a, V b) const { return fused(c1, a, c2) / fused(c3, b, c4); }
  // The same, with the lanes it does not cover as lanes of all ones: the
  // least of the three magnitudes below kLow (a NaN among them makes the
  // least a NaN, the quotient being the last), or the quotient's above
  // kHigh.
  V apply(V a, V b, V& uncovered) const {
    const V num = fused(c1, a, c2), den = fused(c3, b, c4), y = num / den;
    const V m = magnitude(y), least = lesser(lesser(magnitude(num), magnitude(den)), m);
    uncovered = either((V)simd::below_or_nan(least, simd::broadcast(kLow)), (V)simd::quiet_greater(m, simd::broadcast(kHigh)));
    return y;
  }
};

// The fraction over an output apart from both operands, without a test of
// any lane: the quotients' least and greatest magnitudes are kept, and
// MXCSR's error flags (cleared first where the caller had any) read once
// at the end. True where no flag was raised and every magnitude lay
// within [kLow, kHigh] (a NaN that raised nothing is a quiet NaN
// operand's, which the element kernel gives as a NaN too): then every
// result stands. False otherwise, the operands being as they were, for
// the block loop to compute everything again. MXCSR is the caller's again
// either way. The short last block's padding (ones in both operands)
// counts for none of the magnitudes, but where its quotient raises a flag
// the block loop runs.
template <class T>
bool linear_frac_watched(int32_t n, const T* a, const T* b, const T (&k)[4], T* y, unsigned caller) {
  using L = LinearFracLanes<T>;
  using V = typename L::V;
  constexpr int W = L::W;
  constexpr unsigned kFlags = 0x3f, kErrors = 0x1d;  // as with_error_status takes them
  const L form(k[0], k[1], k[2], k[3]);  // in registers: the stores may not touch it
  if (caller & kErrors) [[unlikely]]
    _mm_setcsr(caller & ~kFlags);
  const V one = simd::broadcast(T(1));
  V low[2] = {one, one}, high[2] = {one, one};
  int32_t i = 0;
  for (; i + 4 * W <= n; i += 4 * W) {
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
      const V r = form.apply(simd::load(a + i + j * W), simd::load(b + i + j * W));
      simd::store(y + i + j * W, r);
      const V m = L::magnitude(r);
      low[j & 1] = L::lesser(low[j & 1], m), high[j & 1] = L::greater(high[j & 1], m);
    }
  }
  for (; i + W <= n; i += W) {
    const V r = form.apply(simd::load(a + i), simd::load(b + i));
    simd::store(y + i, r);
    const V m = L::magnitude(r);
    low[0] = L::lesser(low[0], m), high[0] = L::greater(high[0], m);
  }
  if (i < n) {
    const int count = static_cast<int>(n - i);
    const V r = form.apply(simd::load_part(a + i, count), simd::load_part(b + i, count));
    simd::store_part(y + i, r, count);
    // The padding's magnitudes as ones.
    const V m = L::first_or_one(L::magnitude(r), count);
    low[1] = L::lesser(low[1], m), high[1] = L::greater(high[1], m);
  }
  const unsigned after = _mm_getcsr();
  if (after != caller) _mm_setcsr(caller);
  const V outside = L::either((V)simd::quiet_less(L::lesser(low[0], low[1]), simd::broadcast(L::kLow)),
                              (V)simd::quiet_greater(L::greater(high[0], high[1]), simd::broadcast(L::kHigh)));
  return (after & kErrors) == 0 && L::lanes_of(outside) == 0;
}

template <class T, auto Scalar>
void linear_frac_lanes(int32_t n, const T* a, const T* b, T k1, T k2, T k3, T k4, T* y) {
  using L = LinearFracLanes<T>;
  using V = typename L::V;
  constexpr int W = L::W;
  const T k[4] = {k1, k2, k3, k4};
  const unsigned caller = _mm_getcsr();
  if (simd::disjoint(a, y, n) && simd::disjoint(b, y, n) && linear_frac_watched(n, a, b, k, y, caller)) return;
  const L form(k1, k2, k3, k4);
  simd::Redone redone;
  int32_t i = 0;
  // Four blocks with one test, all read before any is stored (the output
  // may be an operand): a turn with a lane not covered goes block by block.
  for (; i + 4 * W <= n; i += 4 * W) {
    V r[4], uncovered[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) r[j] = form.apply(simd::load(a + i + j * W), simd::load(b + i + j * W), uncovered[j]);
    if (L::lanes_of(L::either(L::either(uncovered[0], uncovered[1]), L::either(uncovered[2], uncovered[3]))) == 0)
        [[likely]] {
#pragma GCC unroll 4
      for (int j = 0; j < 4; ++j) simd::store(y + i + j * W, r[j]);
      continue;
    }
#pragma GCC unroll 1
    for (int j = 0; j < 4; ++j)
      linear_frac_block<T, Scalar, false>(form, a + i + j * W, b + i + j * W, k, y + i + j * W, W, redone);
  }
  for (; i + W <= n; i += W) linear_frac_block<T, Scalar, false>(form, a + i, b + i, k, y + i, W, redone);
  if (i < n) linear_frac_block<T, Scalar, true>(form, a + i, b + i, k, y + i, static_cast<int>(n - i), redone);
  if (_mm_getcsr() != caller) _mm_setcsr(caller);
  redone.finish();
}

// The biased exponents [low, high] of x for which R2::linear_frac_side
// takes k x + c as the exact sum: x normal and the product's exponent
// within [-958, 1017], for a normal k (its biased exponent at most top,
// as x's) and |c| below 2^1019; an empty range (high < low) otherwise.
inline void linear_frac_exact_exponents(double k, double c, int top, int& low, int& high) {
  const int ek = R2::biased_exponent(k);
  low = std::max(1, 1088 - ek), high = std::min(top, 3063 - ek);
  if (ek == 0 || ek > top || R2::biased_exponent(c) > 1023 + 1018) low = 1, high = 0;
}

// The full accuracy's double fraction by a lane form (Form), a block at a
// time; the lanes it does not cover by the element kernel (Scalar). MXCSR
// is given back as the caller left it.
template <class Form, auto Scalar>
void linear_frac_exact(int32_t n, const double* a, const double* b, double k1, double k2, double k3, double k4,
                       double* y) {
  constexpr int W = simd::width<double>::value;
  const double k[4] = {k1, k2, k3, k4};
  const unsigned caller = _mm_getcsr();
  const Form form(k1, k2, k3, k4);
  simd::Redone redone;
  int32_t i = 0;
  for (; i + W <= n; i += W) linear_frac_block<double, Scalar, false>(form, a + i, b + i, k, y + i, W, redone);
  if (i < n) linear_frac_block<double, Scalar, true>(form, a + i, b + i, k, y + i, static_cast<int>(n - i), redone);
  if (_mm_getcsr() != caller) _mm_setcsr(caller);
  redone.finish();
}

// The full accuracy's double fraction with the fused form (AVX2), four
// lanes at a time, by R2::linear_frac_double's arithmetic operation for operation, so that a
// lane it covers is the element kernel's result bit for bit:
//   - each side k x + c: where the biased exponent of x lies within the
//     range the side's constants allow (x normal, the product's exponent
//     within [-958, 1017]; none where k is not normal or |c| >= 2^1019),
//     hi + lo as the exact sum (product and its error, two-sum,
//     renormalised); elsewhere fma(k, x, c) with lo zero, as the element
//     kernel's fallback;
//   - the quotient corrected once, where |nh| and |dh| both lie within
//     [2^-250, 2^250] (linear_frac_corrected).
// Lanes outside that window (a NaN among them too) go to the element
// kernel, which takes them by its scaled form and gives their status.
// The lanes it covers raise nothing but inexact there; the flags the
// others raise in the lanes are dropped, MXCSR given back as the caller
// left it.
struct LinearFracExact {
  using V = simd::vd;
  using I = simd::vi;
  V k1, k2, k3, k4;
  // For each side, the biased exponents of x below and above those of the
  // exact sum (each bound outside the range).
  I below_a, above_a, below_b, above_b;

  static void exact_range(double k, double c, I& below, I& above) {
    int low, high;
    linear_frac_exact_exponents(k, c, 2046, low, high);
    below = I{} + (low - 1), above = I{} + (high + 1);
  }
  LinearFracExact(double c1, double c2, double c3, double c4)
      : k1(simd::broadcast(c1)), k2(simd::broadcast(c2)), k3(simd::broadcast(c3)), k4(simd::broadcast(c4)) {
    exact_range(c1, c2, below_a, above_a);
    exact_range(c3, c4, below_b, above_b);
  }

  // k x + c as hi (returned) + lo, as R2::linear_frac_side.
  static V side(V k, V x, V c, I below, I above, V& lo) {
    using simd::vu;
    const I ex = (I)((vu)x >> 52) & 0x7ff;
    const V exact = (V)((ex > below) & (above > ex));
    const V p = k * x, pe = simd::fused_mul_minus(k, x, p);
    const V s = p + c, v = s - p;
    const V t = ((p - (s - v)) + (c - v)) + pe;
    const V hi = s - (V{} - t);
    lo = simd::and_bits(exact, t - (hi - s));
    return simd::by_sign_bit((vu)exact, hi, simd::fused_mul_add(k, x, c));
  }

  V apply(V a, V b, V& uncovered) const {
    using simd::above_or_nan, simd::below_or_nan, simd::broadcast, simd::fused_neg_mul_add, simd::magnitude,
        simd::or_bits;
    V nl, dl;
    const V nh = side(k1, a, k2, below_a, above_a, nl), dh = side(k3, b, k4, below_b, above_b, dl);
    const V mn = magnitude(nh), md = magnitude(dh), low = broadcast(0x1p-250), high = broadcast(0x1p250);
    // (The compares as lanes of ones: at AVX-512, where this form is not
    // taken, they give mask registers.)
    using simd::lanes_of_ones;
    uncovered = or_bits(or_bits((V)lanes_of_ones(below_or_nan(mn, low)), (V)lanes_of_ones(above_or_nan(mn, high))),
                        or_bits((V)lanes_of_ones(below_or_nan(md, low)), (V)lanes_of_ones(above_or_nan(md, high))));
    // linear_frac_corrected: dl below 2^-450 as a zero of its sign (dl
    // times 0 there).
    const V q = nh / dh;
    const V kept = or_bits((V)lanes_of_ones(simd::quiet_at_least(magnitude(dl), broadcast(0x1p-450))), broadcast(-0.0));
    const V dk = simd::and_bits(dl, kept);
    const V r = fused_neg_mul_add(q, dk, fused_neg_mul_add(q, dh, nh) + nl);
    return simd::fused_mul_add(r, broadcast(1.0) / dh, q);
  }
};

// The full accuracy's double fraction without fused operations (the split
// form, SSE and AVX), a vector at a time, by R2::linear_frac_double's
// steps with the error of each product the element kernel takes from a fused operation
// found by Dekker's product (simd::product_error), exact where neither
// the product nor its parts leave the normal range:
//   - each side k x + c: where x's magnitude lies within the exact sum's
//     range (as the element kernel's, x and k below 2^996 too, so that
//     splitting them cannot overflow), hi + lo as the element kernel
//     computes them, bit for bit; where x is a zero or k is, the product
//     is an exact zero and k x + c is fma(k, x, c), lo zero; every other
//     lane (a subnormal, infinite or NaN operand, a product near the ends
//     of the range, a huge c) goes to the element kernel;
//   - where |nh| and |dh| both lie within [2^-250, 2^250] (else the lane
//     goes to the element kernel), the quotient q = nh / dh corrected
//     once: the remainder nh - q dh exact, as the fused operation gives
//     it (nh - p by Sterbenz's lemma, p the rounded q dh, then its error,
//     the remainder being a double); then r = (rem + nl) - q dl and
//     q + r (1 / dh), each product rounded before its sum where the
//     element kernel fuses them. r is a few ulp(q) dh, q dl within 2^-52
//     of it, so that the two roundings added are below 2^-51 ulp(q): the
//     result within half an ulp and 2^-49 ulp of the exact quotient, as
//     the element kernel's (the last bit may differ where the exact value
//     lies that close to a midpoint).
// Dekker's product is exact in the nearest rounding alone: in any other
// direction every element goes to the element kernel.
struct LinearFracSplit {
  using V = simd::vd;
  using U = simd::vu;
  V k1, k2, k3, k4;
  U zero1, zero3;  // all ones where k1 (k3) is a zero
  // For each side, the least and greatest |x| of the exact sum.
  double low_a, high_a, low_b, high_b;

  static void exact_range(double k, double c, double& low, double& high) {
    int first, last;
    linear_frac_exact_exponents(k, c, 1023 + 995, first, last);
    low = last < first ? std::numeric_limits<double>::infinity() : std::ldexp(1.0, first - 1023);
    high = last < first ? 0.0 : std::ldexp(0x1.fffffffffffffp0, last - 1023);
  }
  static U all_if(bool v) { return U{} - static_cast<unsigned long long>(v); }
  LinearFracSplit(double c1, double c2, double c3, double c4)
      : k1(simd::broadcast(c1)), k2(simd::broadcast(c2)), k3(simd::broadcast(c3)), k4(simd::broadcast(c4)),
        zero1(all_if(c1 == 0)), zero3(all_if(c3 == 0)) {
    exact_range(c1, c2, low_a, high_a);
    exact_range(c3, c4, low_b, high_b);
  }

  // k x + c as hi (returned) + lo, and the lanes it covers.
  [[gnu::always_inline]] static V side(V k, V x, V c, double low, double high, U zero_k, V& lo, U& covered) {
    const U exact = simd::lanes_of_ones(simd::within(x, low, high));
    const V p = k * x, pe = simd::product_error(k, x, p);
    const V s = p + c, v = s - p;
    const V t = ((p - (s - v)) + (c - v)) + pe;
    const V hi = s - (0.0 - t);
    lo = (V)(exact & (U)(t - (hi - s)));
    covered = exact | (U)(x == 0.0) | zero_k;
    return (V)((exact & (U)hi) | (~exact & (U)s));  // by bits: SSSE3 has no compare of 64-bit lanes
  }

  [[gnu::always_inline]] V apply(V a, V b, V& uncovered) const {
    V nl, dl;
    U side_a, side_b;
    const V nh = side(k1, a, k2, low_a, high_a, zero1, nl, side_a);
    const V dh = side(k3, b, k4, low_b, high_b, zero3, dl, side_b);
    using simd::lanes_of_ones, simd::within;
    uncovered = (V)~(side_a & side_b & lanes_of_ones(within(nh, 0x1p-250, 0x1p250)) &
                     lanes_of_ones(within(dh, 0x1p-250, 0x1p250)));
    const V q = nh / dh, p = q * dh;
    const V rem = (nh - p) - simd::product_error(q, dh, p);
    // dl below 2^-450 as a zero of its sign, as the element kernel leaves it out.
    const V dk = (V)((U)dl & ((U)(simd::abs_d(dl) >= 0x1p-450) | 0x8000000000000000ull));
    const V r = (rem + nl) - q * dk;
    return q + r * (1.0 / dh);
  }
};

// The linear fraction by the table's form (forms::Fraction). Fused: the
// lower accuracies' lanes, the full accuracy's double lanes above and its
// single precision form (vector_four_scalars_in); an output that overlaps
// an operand in part goes element by element, as the element kernel does.
// Split: the full accuracy's double lanes above where the output is an
// operand or apart from both and the rounding is to nearest; the rest as
// before.
template <int Index, class T, auto Op>
void linear_frac(int32_t n, const T* a, const T* b, T k1, T k2, T k3, T k4, T* y) {
  if constexpr (simd::forms::blocks.fraction == simd::forms::Fraction::fused) {
    if constexpr (Index != 2) {
      if (same_or_apart(a, y, n) && same_or_apart(b, y, n)) {
        linear_frac_lanes<T, &four_scalars_in<Index, T, Op>>(n, a, b, k1, k2, k3, k4, y);
      } else {
        four_scalars_in<Index, T, Op>(n, a, b, k1, k2, k3, k4, y);
      }
    } else if constexpr (std::is_same_v<T, double>) {
      if (same_or_apart(a, y, n) && same_or_apart(b, y, n)) {
        linear_frac_exact<LinearFracExact, &four_scalars_in<Index, T, Op>>(n, a, b, k1, k2, k3, k4, y);
      } else {
        vector_four_scalars_in<Index, T, Op>(n, a, b, k1, k2, k3, k4, y);
      }
    } else {
      vector_four_scalars_in<Index, T, Op>(n, a, b, k1, k2, k3, k4, y);
    }
  } else {
    if constexpr (Index == 2 && std::is_same_v<T, double>) {
      if ((_mm_getcsr() & _MM_ROUND_MASK) == _MM_ROUND_NEAREST && same_or_apart(a, y, n) && same_or_apart(b, y, n)) {
        linear_frac_exact<LinearFracSplit, &four_scalars_in<Index, T, Op>>(n, a, b, k1, k2, k3, k4, y);
        return;
      }
    }
    vector_four_scalars_in<Index, T, Op>(n, a, b, k1, k2, k3, k4, y);
  }
}

// The linear fraction's kernel at table index Index: the lanes above, or
// with Fraction::through_double the single precision's form in double.
template <int Index, class T, auto Op>
consteval auto linear_frac_kernel() {
  if constexpr (simd::forms::blocks.fraction == simd::forms::Fraction::through_double)
    return &vector_four_scalars_in<Index, T, Op>;
  else return &linear_frac<Index, T, Op>;
}

// The tables of each form: real power with a scalar exponent by the table
// of forms' vector form (the table must list it), a function of one input
// and two outputs by its pair of blocks, the linear fraction by its lanes,
// Op the function's operation (R2 of ops_two.hpp); complex power with a
// scalar exponent by its block form, Op its element operation (Z of
// ops_complex.hpp) and Names its members in cx::Exact and cx::Ops
// (simd::forms::ComplexForm).
template <simd::forms::Name F, class T, auto Op>
struct powx_table {
  static_assert(simd::forms::vector_form<T, F, simd::forms::two<T, F>>(),
                "real power with a scalar exponent runs a vector form of the table of forms");
  using kernel = void (*)(int32_t, const T*, T, T*);
  template <int I> static constexpr kernel at = &vector_scalar_in<I, T, simd::forms::two<T, F>, Op>;
};
template <class T, auto Op>
struct pair_table {
  using kernel = void (*)(int32_t, const T*, T*, T*);
  template <int I> static constexpr kernel at = &vector_two_out<I, T, Op>;
};
template <class T, auto Op>
struct linear_frac_table {
  using kernel = void (*)(int32_t, const T*, const T*, T, T, T, T, T*);
  template <int I> static constexpr kernel at = linear_frac_kernel<I, T, Op>();
};
template <simd::forms::Name F, class T, auto Op, class Names>
struct complex_powx_table {
  using kernel = void (*)(int32_t, const T*, T, T*);
  template <int I> static constexpr kernel at = &complex_scalar<I, T, simd::forms::ComplexForm<F, Names>, Op>;
};

#include "vml/kernel_tables/scalars_and_pairs.inc"

}  // namespace rvn::standin::vml
