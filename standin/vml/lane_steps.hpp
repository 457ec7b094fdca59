// The operations of the lane vocabulary written once, in the compiler's
// vector arithmetic, for the instruction sets' headers that take them:
// the directions of rounding, the forms by compares of the larger and the
// smaller operand, the exact steps of rounding (below SSE4.1, and to the
// nearest integer with halfway cases away from zero), the errors of a
// product and of a square in two parts, and a choice between two constants
// by sign bits. Included by lanes_sse.hpp, lanes_avx.hpp and
// lanes_avx512.hpp alone, after their types and broadcasts; the helpers
// of lanes.hpp (after those headers) that it takes are declared here.
#pragma once

#include <type_traits>

namespace rvn::standin::vml::simd {

inline vd abs_d(vd x);
inline vf abs_f(vf x);
inline vd abs_of(vd x);
inline vf abs_of(vf x);
inline vd with_sign_of(vd m, vd s);
inline vd both_bits(vd a, vd b);
inline vf both_bits(vf a, vf b);
inline vd either_bits(vd a, vd b);
inline vf either_bits(vf a, vf b);
inline vd widen_lo(vf x);
inline vd widen_hi(vf x);
inline vf join(vd lo, vd hi);
template <class V> inline V product_error(V a, V b, V p);
inline vf product_error(vf a, vf b, vf p);
inline vd max_of(vd a, vd b);
inline vf max_of(vf a, vf b);
inline vd min_of(vd a, vd b);
inline vf min_of(vf a, vf b);
inline vd by_sign_bit(vu m, vd yes, vd no);

// The directions of rounding to an integer, by the values of the rounding
// instructions' immediates (round_by of each instruction set's header).
enum class Rounding : int { nearest = 0, down = 1, up = 2, toward_zero = 3, current = 4 };
template <Rounding R> inline vd round_by(vd x);
template <Rounding R> inline vf round_by(vf x);

// The operand of the larger magnitude, of equal magnitudes the larger (-0
// below +0), and of the smaller, the smaller; the larger and the smaller
// of two numbers. By compares: two operands of one magnitude differ in
// their signs alone, so the larger is their bits' intersection and the
// smaller their union; the processor's maximum gives its second operand
// of two equal ones (and of a NaN, raising invalid): taken both ways, the
// two agree on a larger operand and are the two operands where they are
// equal. A lane with a NaN operand gives the first operand (by magnitude)
// or the processor's choice.
template <class V> inline V larger_magnitude_by_compares(V a, V b) {
  const V x = abs_of(a), y = abs_of(b);
  return x < y ? b : x == y ? both_bits(a, b) : a;
}
template <class V> inline V smaller_magnitude_by_compares(V a, V b) {
  const V x = abs_of(a), y = abs_of(b);
  return x > y ? b : x == y ? either_bits(a, b) : a;
}
template <class V> inline V larger_by_compares(V a, V b) { return both_bits(max_of(a, b), max_of(b, a)); }
template <class V> inline V smaller_by_compares(V a, V b) { return either_bits(min_of(a, b), min_of(b, a)); }

// One step from the integral part t of x where x lies beyond it, toward
// +infinity (Up) or -infinity: exact, whatever the rounding direction.
template <bool Up, class V> inline V step_from_whole(V x, V t) {
  using E = std::remove_reference_t<decltype(x[0])>;
  return (Up ? x > t : x < t) ? t + broadcast(E(Up ? 1 : -1)) : t;
}

// To the nearest integer, halfway cases away from zero, exact in every
// rounding direction and for a finite x raising nothing: the integral
// part t less the integral part of 2 (t - x). t - x is exact (t and x
// share their binade, or t is zero) and lies in (-1, 1), so that the
// integral part of its double is one against x's sign where x lies at
// least half beyond t, else a zero: every step is exact in every rounding
// direction. A zero result keeps x's sign: below a half, t is a zero of
// x's sign and the zero taken from it one of the other sign; for x a
// zero, t - (t - t) is t in each direction. A quiet NaN goes through as
// itself, raising nothing; an infinity less itself is invalid. From
// SSE4.1, by the rounding instruction; an instruction set's header with
// steps of its own (below SSE4.1, and AVX-512's rounded addition) defines
// overloads for its lanes, which a call takes before this template.
template <class V> inline V round_half_away(V x) {
  const V t = round_by<Rounding::toward_zero>(x);
  const V d = t - x;
  return t - round_by<Rounding::toward_zero>(d + d);
}

// c - a b rounded once, from the rounded product p and its error: in
// double the difference c - p (exact where p lies near c) less the error;
// in float, the product exact in double less c, rounded once and negated.
inline vd residual_in_parts(vd a, vd b, vd c) {
  const vd p = a * b;
  return (c - p) - product_error(a, b, p);
}
inline vf residual_in_parts(vf a, vf b, vf c) { return -product_error(a, b, c); }
// The root s of x correctly rounded, and s^2 - x exactly (x within
// [2^-1000, 2^1000]), from the rounded square and its error.
inline vd square_excess_in_parts(vd s, vd x) {
  const vd p = s * s;
  return (p - x) + product_error(s, s, p);
}

// A choice between two constants by the sign bits of m (by_sign_bit of
// each header).
inline vd by_sign_bit(vu m, double yes, double no) { return by_sign_bit(m, broadcast(yes), broadcast(no)); }

}  // namespace rvn::standin::vml::simd
