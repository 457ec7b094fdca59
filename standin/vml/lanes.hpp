// The lane vocabulary of this library's tier, for the vector kernels and
// their forms: the header of the tier's instruction set (lanes_sse.hpp for
// tiers 3 to 5, lanes_avx.hpp for 6 and 7, lanes_avx512.hpp for 9) with
// the vector types vd and vf, their integer lanes, loads, stores,
// broadcasts, the classification of lanes and the lane masks; then the
// helpers written once for every tier in the compiler's vector arithmetic
// (magnitudes and signs, fused and exact products, Horner's and Estrin's
// polynomials, single precision through double); SLEEF's
// entries of the tier by name; and the three questions the kernel asks of
// a form (in_registers, batched, results_tell), which the form headers
// answer for their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include <sleef.h>

#ifndef RVN_VML_TIER
#error "RVN_VML_TIER names the lowest CPU tier this library runs on"
#endif

#if RVN_VML_TIER >= 9
#include "lanes_avx512.hpp"
#elif RVN_VML_TIER >= 6
#include "lanes_avx.hpp"
#else
#include "lanes_sse.hpp"
#endif

// SLEEF's entry of this tier for name and accuracy (u05, u10, u35, or
// none for the exact functions), in double and in single precision:
// Sleef_<name><d|f><width>_<accuracy><isa>, of the width and instruction
// set that the instruction set's header names (RVN_SIMD_WD, RVN_SIMD_WF,
// RVN_SIMD_ISA). The names are pasted: C++ has no other way to name an
// external symbol by parts.
#define RVN_LANES_SLEEF_ENTRY_(name, letter, w, acc, isa) Sleef_##name##letter##w##_##acc##isa
#define RVN_LANES_SLEEF_ENTRY(name, letter, w, acc, isa) RVN_LANES_SLEEF_ENTRY_(name, letter, w, acc, isa)
#define RVN_LANES_SLEEF(name, acc) RVN_LANES_SLEEF_ENTRY(name, d, RVN_SIMD_WD, acc, RVN_SIMD_ISA)
#define RVN_LANES_SLEEF_F(name, acc) RVN_LANES_SLEEF_ENTRY(name, f, RVN_SIMD_WF, acc, RVN_SIMD_ISA)

namespace rvn::standin::vml::simd {

// The lanes of a register of each element type.
template <class T> struct width;
template <> struct width<double> { static constexpr int value = RVN_SIMD_WD; using vec = vd; };
template <> struct width<float> { static constexpr int value = RVN_SIMD_WF; using vec = vf; };

// ------------------------------------------------ magnitudes and signs
inline vd nan_d() { return broadcast(__builtin_nan("")); }
inline vd abs_d(vd x) { return (vd)((vu)(x) & 0x7fffffffffffffffull); }
inline vf abs_f(vf x) { return (vf)((vuf)(x) & 0x7fffffffu); }
inline vd abs_of(vd x) { return abs_d(x); }
inline vf abs_of(vf x) { return abs_f(x); }
inline vd with_sign_of(vd m, vd s) {
  return (vd)((vu)(m) | ((vu)(s) & 0x8000000000000000ull));
}
// The bits set in both operands, and in either.
inline vd both_bits(vd a, vd b) { return (vd)((vu)(a) & (vu)(b)); }
inline vf both_bits(vf a, vf b) { return (vf)((vuf)(a) & (vuf)(b)); }
inline vd either_bits(vd a, vd b) { return (vd)((vu)(a) | (vu)(b)); }
inline vf either_bits(vf a, vf b) { return (vf)((vuf)(a) | (vuf)(b)); }

// --------------------------------------------------------- lane masks
// r where covered (lanes of ones), else a NaN (the other masks and their
// choices in the instruction set's header, lane_masks.hpp below AVX-512).
inline vd only(vu covered, vd r) { return covered ? r : nan_d(); }

// Each lane of x by the class of magnitudes it falls in, for a form that
// takes one way for a whole register by its lanes' magnitudes (SLEEF's
// circular functions by their reductions' ranges): the classes below each
// of the ascending bounds and the rest (a NaN's among them), each present
// class's lanes given to each(in, v) with in their lanes of ones and v
// the register with the other lanes a stand-in of that class (its lower
// bound, zero for the first), so that a lane's result is the one its own
// class gives, whatever its neighbours. One call for a register of one
// class.
template <class V, class E, std::size_t N, class Each>
[[gnu::always_inline]] inline void by_classes(V x, const E (&bounds)[N], Each&& each) {
  constexpr unsigned every = (1u << (sizeof(V) / sizeof(E))) - 1u;
  const V m = abs_of(x);
  using M = decltype(m < m);
  M below = m < bounds[0];
  unsigned ones = sign((V)below);
  if (ones == every) return each(below, x);
  if (ones != 0) each(below, below ? x : V{} + E(0));
  for (std::size_t k = 1; k <= N; ++k) {
    const M next = k < N ? (M)(m < bounds[k]) : below | ~below;
    const M in = next & ~below;
    const unsigned class_ones = sign((V)in);
    if (class_ones == every) return each(in, x);
    if (class_ones != 0) each(in, in ? x : V{} + bounds[k - 1]);
    if ((ones |= class_ones) == every) return;
    below = next;
  }
}
// Whether every lane of x is below bound in magnitude (a NaN's never is).
template <class V, class E> inline bool all_below(V x, E bound) {
  constexpr unsigned every = (1u << (sizeof(V) / sizeof(E))) - 1u;
  return sign((V)(abs_of(x) < bound)) == every;
}
// F of x as by_classes takes its lanes: F(x) alone where every lane is of
// the first class (nothing kept across the call), else apart.
template <auto F, class V, class E, std::size_t N>
[[gnu::noinline]] V by_classes_apart(V x, const E (&bounds)[N]) {
  V r = x;
  by_classes(x, bounds, [&](auto in, V v) { r = in ? F(v) : r; });
  return r;
}
template <auto F, class V, class E, std::size_t N>
[[gnu::always_inline]] inline V by_classes_of(V x, const E (&bounds)[N]) {
  if (all_below(x, bounds[0])) [[likely]] return F(x);
  return by_classes_apart<F>(x, bounds);
}

// The lanes where either of x and z is special as Operands classes them,
// r as Result does or, with Negative, x's sign is set: combined where the
// classes are formed (in mask registers from tier 9), moved out once.
template <bool Negative, int Operands, int Result, class V>
inline unsigned special(V x, V z, V r) {
  auto m = either(either(special_k<Operands>(x), special_k<Operands>(z)), special_k<Result>(r));
  if constexpr (Negative) m = either(m, sign_k(x));
  return m;
}

// ------------------------------------------------ single through double
// The two halves of a register of floats widened to doubles, and two
// registers of doubles rounded to floats and joined, by shuffles in
// registers (a round trip through memory would stall on every block).
typedef float half_floats __attribute__((vector_size(sizeof(vd) / 2)));
// The float lanes From + I of x widened to doubles, for I each lane of a
// register of doubles; and the lanes I of lo then hi, as one register.
template <std::size_t From, std::size_t... I>
[[gnu::always_inline]] inline vd widen_lanes(vf x, std::index_sequence<I...>) {
  return __builtin_convertvector(__builtin_shufflevector(x, x, (From + I)...), vd);
}
template <std::size_t... I>
[[gnu::always_inline]] inline vf joined_lanes(half_floats lo, half_floats hi, std::index_sequence<I...>) {
  return __builtin_shufflevector(lo, hi, I...);
}
inline vd widen_lo(vf x) { return widen_lanes<0>(x, std::make_index_sequence<width<double>::value>{}); }
inline vd widen_hi(vf x) {
  return widen_lanes<width<double>::value>(x, std::make_index_sequence<width<double>::value>{});
}
inline vf join(vd lo, vd hi) {
  return joined_lanes(__builtin_convertvector(lo, half_floats), __builtin_convertvector(hi, half_floats),
                      std::make_index_sequence<width<float>::value>{});
}
// A double form F on the two halves, rounded once to float.
template <vd (*F)(vd)>
inline vf through_double(vf x) {
  return join(F(widen_lo(x)), F(widen_hi(x)));
}
// A double form F on the halves of a register of floats as the instruction
// set's header widens them (lower_doubles, upper_doubles: AVX2's and
// AVX-512's have them, and the halves' type a parameter, V always vf,
// leaves them unnamed until a form of that tier calls this).
template <vd (*F)(vd), class V>
[[gnu::always_inline]] inline vf through_double_halves(V x) {
  return join(F(lower_doubles(x)), F(upper_doubles(x)));
}
template <vd (*F)(vd, vd)>
inline vf through_double(vf a, vf b) {
  return join(F(widen_lo(a), widen_lo(b)), F(widen_hi(a), widen_hi(b)));
}

// ------------------------------------------- fused and exact arithmetic
// a * b - c rounded once (fused_mul_add in the instruction set's header,
// where it has one: fused_products).
template <class V> inline V fused_mul_sub(V a, V b, V c) { return fused_mul_add(a, b, -c); }

// a * b - p exactly, for p the rounded product of a and b, when neither
// the product nor its error leaves the normal range: the fused form where
// the instruction set has it, else Dekker's splitting (at 2^27 + 1 in
// double, 2^12 + 1 in single); in either precision's lanes.
template <class V> inline V product_error(V a, V b, V p) {
  if constexpr (fused_products) {
    return fused_mul_sub(a, b, p);
  } else {
    using E = decltype(a[0] + 0);
    const E split = sizeof(E) == sizeof(float) ? E(4097) : E(134217729);
    const V ca = split * a, cb = split * b;
    const V ah = ca - (ca - a), al = a - ah;
    const V bh = cb - (cb - b), bl = b - bh;
    return (((ah * bh - p) + ah * bl) + al * bh) + al * bl;
  }
}
// The same in float lanes: fused, or without the fused form in double,
// where a b is exact, and so is its difference from p.
inline vf product_error(vf a, vf b, vf p) {
  if constexpr (fused_products) {
    return fused_mul_sub(a, b, p);
  } else {
    return join(widen_lo(a) * widen_lo(b) - widen_lo(p), widen_hi(a) * widen_hi(b) - widen_hi(p));
  }
}

// a * b + c, fused where the instruction set has it; in either precision's
// lanes.
template <class V> inline V mul_add(V a, V b, V c) {
  if constexpr (fused_products) return fused_mul_add(a, b, c);
  else return a * b + c;
}
inline vd mul_add(vd a, vd b, double c) { return mul_add(a, b, broadcast(c)); }

// s = a + b rounded and e = a + b - s exactly: where |a| >= |b| or a is
// zero, and (Knuth's form) for any a and b; in either precision's lanes.
template <class V> inline V fast_two_sum(V a, V b, V& e) {
  const V s = a + b;
  e = b - (s - a);
  return s;
}
template <class V> inline V two_sum(V a, V b, V& e) {
  const V s = a + b;
  const V bb = s - a;
  e = (a - (s - bb)) + (b - bb);
  return s;
}

// ---------------------------------------------------------- polynomials
// The polynomial with coefficients c (lowest first) at z, by Horner's
// rule: each step fused where the tier has it, or with Fused false each
// product and sum rounded on every tier.
template <bool Fused = true, class V, class E, std::size_t N> inline V horner(V z, const E (&c)[N]) {
  V p = broadcast(c[N - 1]);
#pragma GCC unroll 32
  for (int k = static_cast<int>(N) - 2; k >= 0; --k) {
    if constexpr (Fused) p = mul_add(p, z, broadcast(c[k]));
    else p = p * z + broadcast(c[k]);
  }
  return p;
}
// The coefficients of a polynomial in full registers' rows, each in every
// lane of its row, so that the fused steps take them as memory operands (a
// broadcast each costs a form an operation more where it has many); and
// those rows as estrin reads them, from memory at each use: their address
// passes through an empty asm, so that the compiler cannot fold them back
// into broadcasts of their constants.
template <class E, std::size_t N> struct InLanes {
  alignas(sizeof(typename width<E>::vec)) E c[N][width<E>::value];
};
template <class E, std::size_t N> constexpr InLanes<E, N> in_lanes(const E (&c)[N]) {
  InLanes<E, N> r{};
  for (std::size_t j = 0; j < N; ++j)
    for (auto& v : r.c[j]) v = c[j];
  return r;
}
template <class E, std::size_t N> struct FromMemory {
  const E (*rows)[width<E>::value];
};
template <class E, std::size_t N> [[gnu::always_inline]] inline FromMemory<E, N> from_memory(const InLanes<E, N>& c) {
  const E(*rows)[width<E>::value] = c.c;
  asm("" : "+r"(rows));
  return {rows};
}
// Coefficient j as a register of it in every lane, and the pair c_2i +
// c_2i+1 z: of constants, each broadcast where a step takes it; of rows,
// each loaded. And the number of coefficients of each.
template <class V, class E, std::size_t N> inline V coefficient(const E (&c)[N], std::size_t j) { return broadcast(c[j]); }
template <class V, class E, std::size_t N> inline V pair_at(const E (&c)[N], std::size_t i, V z) {
  return mul_add(broadcast(c[2 * i + 1]), z, broadcast(c[2 * i]));
}
template <class V, class E, std::size_t N> inline V coefficient(const FromMemory<E, N>& c, std::size_t j) {
  return *reinterpret_cast<const V*>(c.rows[j]);
}
template <class V, class E, std::size_t N> inline V pair_at(const FromMemory<E, N>& c, std::size_t i, V z) {
  return mul_add(z, coefficient<V>(c, 2 * i + 1), coefficient<V>(c, 2 * i));
}
template <class C> struct Terms;
template <class E, std::size_t N> struct Terms<E[N]> { static constexpr std::size_t value = N; };
template <class E, std::size_t N> struct Terms<FromMemory<E, N>> { static constexpr std::size_t value = N; };
// The same polynomial by Estrin's scheme: pairs of terms c[2i] + c[2i+1] z,
// then pairs of those in z^2, z^4 and on, each step fused; about log2 N
// steps in a row instead of N, for the forms whose chain of dependent
// steps is what they wait for. Its coefficients c constants, or rows
// from_memory gives.
template <class V, class C> inline V estrin(V z, const C& c) {
  constexpr std::size_t N = Terms<C>::value, H = (N + 1) / 2;
  V p[H];
#pragma GCC unroll 32
  for (std::size_t i = 0; i < H; ++i) p[i] = 2 * i + 1 < N ? pair_at(c, i, z) : coefficient<V>(c, 2 * i);
  V w = z * z;
#pragma GCC unroll 8
  for (std::size_t len = H; len > 1; len = (len + 1) / 2) {
#pragma GCC unroll 32
    for (std::size_t i = 0; i < len / 2; ++i) p[i] = mul_add(p[2 * i + 1], w, p[2 * i]);
    if (len % 2) p[len / 2] = p[len - 1];
    w = w * w;
  }
  return p[0];
}

// ------------------------------------------- what the kernel asks a form
// Whether Vec is one of Forms: the kernels' lists of the forms a property
// holds for read
//   template <auto Vec> inline constexpr bool watched = form_in<Vec, &sqrt_d, &sqrt_f>;
// By the forms' tags, one type only for one form (and none for a form of
// another type): two inline functions' addresses compared are no constant
// expression in every build.
template <auto Form> struct FormTag {};
template <auto Vec, auto... Forms>
inline constexpr bool form_in = (std::is_same_v<FormTag<Vec>, FormTag<Forms>> || ...);

// Whether Vec is a form computed in registers, without a call: its four
// results of a turn stay there (those of a call would go through memory,
// which costs more than a test per block).
template <auto Vec> inline constexpr bool in_registers = false;
// Whether Vec, a form of the library's own, takes the calls' turns all the
// same: stored as computed and classified from memory a turn later, which
// costs a form of many instructions less than the classes in registers.
// A form's header answers yes by a specialisation,
//   template <> inline constexpr bool batched<&form> = true;
template <auto Vec> inline constexpr bool batched = false;
// Whether Vec, a function of two operands, gives a result that is not a
// normal finite number for every pair with an operand that is not one,
// but for the pairs whose result it gives as the element kernel does: its
// turns need the class of the results alone. The remainders: a zero,
// subnormal, infinite or NaN operand gives a zero, subnormal or NaN
// remainder, but a finite one over an infinity, which is that operand.
template <auto Vec> inline constexpr bool results_tell = false;
// Whether every zero result of Vec, a form of one operand in turns
// (batched), is the element kernel's, sign and all, and raises no status
// there: its blocks and turns keep such zeros, and send the other results
// that are not normal finite numbers to the element kernel.
template <auto Vec> inline constexpr bool zeros_stand = false;

}  // namespace rvn::standin::vml::simd
