// Vector forms of the functions by magnitude and sign, in either
// precision's own lanes: the larger and the smaller magnitude (maxmag,
// minmag), the magnitude and the sign of one on the other (fabs,
// copysign), the larger and the smaller (fmax, fmin), the positive
// difference (fdim) and the neighbour toward an operand (nextafter).
#pragma once

#include "lanes.hpp"

namespace rvn::standin::vml::simd {

// The operand of the larger magnitude, of equal magnitudes the larger; in
// either precision's own lanes (larger_magnitude and smaller_magnitude of
// the instruction set's header). Exact for every pair without a NaN,
// zeros, subnormals and infinities included; a lane with a NaN operand
// gives the first operand, and the kernel computes it again.
template <class V> inline V maxmag_lanes(V a, V b) { return larger_magnitude(a, b); }
template <class V> inline V minmag_lanes(V a, V b) { return smaller_magnitude(a, b); }
inline vd maxmag_d(vd a, vd b) { return maxmag_lanes(a, b); }
inline vd minmag_d(vd a, vd b) { return minmag_lanes(a, b); }
// The magnitude, the sign of one on the magnitude of the other, and the
// larger and the smaller: exact in either precision's lanes, for operands
// that are numbers (the kernel sends a NaN or infinite result, and a zero,
// NaN or infinite operand of two, to the element kernel).
inline vd fabs_d(vd x) { return abs_d(x); }
inline vf fabs_f(vf x) { return abs_f(x); }
inline vd copysign_d(vd a, vd b) { return with_sign_of(abs_d(a), b); }
inline vf copysign_f(vf a, vf b) { return (vf)((vuf)(abs_f(a)) | ((vuf)(b) & 0x80000000u)); }
// Two equal operands are the same but for the sign of a zero: +0 is the
// larger, as the element kernel takes it (larger and smaller of the
// instruction set's header).
template <class V> inline V fmax_lanes(V a, V b) { return larger(a, b); }
template <class V> inline V fmin_lanes(V a, V b) { return smaller(a, b); }
// The positive difference: +0 where a is not above b, else a - b rounded
// once, as the element kernel gives it (an overflow raises its flag).
template <class V> inline V fdim_lanes(V a, V b) { return a <= b ? V{} : a - b; }
inline vd fdim_d(vd a, vd b) { return fdim_lanes(a, b); }
inline vf fdim_f(vf a, vf b) { return fdim_lanes(a, b); }
// The neighbour of a toward b for normal operands (the kernel sends every
// other operand, and every result that is not normal, to the element
// kernel): b where the two are equal, else a's bits one up (away from
// zero) or one down, counted in unsigned lanes, whose wrap (the lanes
// the element kernel redoes) is defined.
template <class U, class V> inline V nextafter_lanes(V a, V b) {
  const auto away = (a < b) == (a > 0);
  const V r = (V)((U)(a) + (away ? U{} + 1 : ~U{}));
  return a == b ? b : r;
}
inline vd nextafter_d(vd a, vd b) {
  using vud = unsigned long long __attribute__((vector_size(sizeof(vd))));
  return nextafter_lanes<vud>(a, b);
}
inline vf nextafter_f(vf a, vf b) {
  using vuf = unsigned __attribute__((vector_size(sizeof(vf))));
  return nextafter_lanes<vuf>(a, b);
}
inline vd fmax_d(vd a, vd b) { return fmax_lanes(a, b); }
inline vf fmax_f(vf a, vf b) { return fmax_lanes(a, b); }
inline vd fmin_d(vd a, vd b) { return fmin_lanes(a, b); }
inline vf fmin_f(vf a, vf b) { return fmin_lanes(a, b); }

}  // namespace rvn::standin::vml::simd
