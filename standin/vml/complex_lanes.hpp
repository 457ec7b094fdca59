// Vector kernels of the complex functions, at the width of this library's
// tier: a block holds as many complex elements as a register holds
// doubles, taken apart into a vector of real parts and one of imaginary
// parts (single complex elements widened to double, as the element
// kernels evaluate them, and rounded once when stored).
//
// Two kinds of kernel:
//   - exact: the arithmetic (Add, Sub, Mul, MulByConj, Conj), whose vector
//     form performs each lane's operations as the element kernel does, so
//     results and exception flags are the element kernel's own; a block
//     with an operand that the element form treats apart (an infinite or
//     NaN part of a product) runs element by element;
//   - sleef: SLEEF's real vector functions combined into the complex one
//     (the quotient from exact products alone).
//     A lane whose operand or result is not a normal finite number (where
//     every branch cut side, special value and domain or range error
//     shows), or that the function's formula cannot take accurately, is
//     computed again by the element kernel, which also gives the status;
//     the flags the vector code raises never reach the caller.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "kernel_common.hpp"
#include "sleef_kernel.hpp"

namespace rvn::standin::vml::cx {

using V = simd::vd;
inline constexpr int W = simd::width<double>::value;
typedef int64_t VI __attribute__((vector_size(sizeof(V))));
typedef float VF __attribute__((vector_size(sizeof(V) / 2)));

// A block of complex numbers as its two parts.
struct P {
  V re, im;
};

inline V splat(double x) { return simd::broadcast(x); }

// ------------------------------------------------ taking apart, putting back
template <std::size_t... K>
inline VI pick(std::index_sequence<K...>, int step, int first) {
  return VI{static_cast<int64_t>(step * static_cast<int>(K) + first)...};
}
// The lanes of a (re, im) pair of interleaved halves: lane k of lo's and
// hi's 2W values, and back.
inline P apart(V lo, V hi) {
  const auto k = std::make_index_sequence<W>();
  return {__builtin_shuffle(lo, hi, pick(k, 2, 0)), __builtin_shuffle(lo, hi, pick(k, 2, 1))};
}
template <std::size_t... K>
inline VI zip(std::index_sequence<K...>, int first) {
  return VI{static_cast<int64_t>(K % 2 ? W + first + static_cast<int>(K) / 2 : first + static_cast<int>(K) / 2)...};
}
inline void together(P v, V& lo, V& hi) {
  const auto k = std::make_index_sequence<W>();
  lo = __builtin_shuffle(v.re, v.im, zip(k, 0));
  hi = __builtin_shuffle(v.re, v.im, zip(k, W / 2));
}

inline V get(const double* p) { return simd::load(p); }
inline V get(const float* p) {
  VF f;
  std::memcpy(&f, p, sizeof f);
  return __builtin_convertvector(f, V);
}
inline P get(const RVN_Complex16* p) {
  const double* d = &p->real;
  return apart(get(d), get(d + W));
}
inline P get(const RVN_Complex8* p) {
  const float* f = &p->real;
  return apart(get(f), get(f + W));
}

inline void put(double* p, V v) { simd::store(p, v); }
inline void put(float* p, V v) {
  const VF f = __builtin_convertvector(v, VF);
  std::memcpy(p, &f, sizeof f);
}
inline void put(RVN_Complex16* p, P v) {
  V lo, hi;
  together(v, lo, hi);
  put(&p->real, lo);
  put(&p->real + W, hi);
}
inline void put(RVN_Complex8* p, P v) {
  V lo, hi;
  together(v, lo, hi);
  put(&p->real, lo);
  put(&p->real + W, hi);
}

// -------------------------------------------------------- classification
// The lanes (a bit each) of a mask vector.
inline unsigned bits(VI m) { return simd::sign((V)m); }
inline V abs(V v) {
  return (V)((VI)v & (VI{} + INT64_MAX));
}
// The magnitude of m (not negative) with the sign of s.
inline V with_sign(V m, V s) {
  return (V)(((VI)s & (VI{} + INT64_MIN)) | (VI)m);
}
// The lanes holding an infinity or a NaN.
inline unsigned not_finite(V v) { return bits(~(abs(v) <= splat(DBL_MAX))); }
// The lanes not a normal finite number as the element type stores them:
// a double as it is, a float after rounding.
inline unsigned special_as(double*, V v) { return simd::special(v); }
inline unsigned special_as(float*, V v) {
  const V m = abs(__builtin_convertvector(__builtin_convertvector(v, VF), V));
  return bits(~((m >= splat(FLT_MIN)) & (m <= splat(FLT_MAX))));
}
inline unsigned special_as(RVN_Complex16*, P v) { return simd::special(v.re) | simd::special(v.im); }
inline unsigned special_as(RVN_Complex8*, P v) {
  return special_as(static_cast<float*>(nullptr), v.re) | special_as(static_cast<float*>(nullptr), v.im);
}
inline unsigned special(P v) { return simd::special(v.re) | simd::special(v.im); }
inline unsigned not_finite(P v) { return not_finite(v.re) | not_finite(v.im); }

// --------------------------------------------------------- SLEEF entries
// The real functions at the accuracy of a table index: within 1 ulp for
// the high-accuracy index, 3.5 ulp for the others where SLEEF has them.
template <bool High>
struct Real {
  static V exp(V x) { return RVN_LANES_SLEEF(exp, u10)(x); }
  static V log10(V x) { return RVN_LANES_SLEEF(log10, u10)(x); }
  static V log1p(V x) { return RVN_LANES_SLEEF(log1p, u10)(x); }
  static V sqrt(V x) { return RVN_LANES_SLEEF(sqrt, u05)(x); }
  static V log(V x) { return High ? RVN_LANES_SLEEF(log, u10)(x) : RVN_LANES_SLEEF(log, u35)(x); }
  static V hypot(V x, V y) { return High ? RVN_LANES_SLEEF(hypot, u05)(x, y) : RVN_LANES_SLEEF(hypot, u35)(x, y); }
  static V atan2(V y, V x) { return High ? RVN_LANES_SLEEF(atan2, u10)(y, x) : RVN_LANES_SLEEF(atan2, u35)(y, x); }
  static V sinh(V x) { return High ? RVN_LANES_SLEEF(sinh, u10)(x) : RVN_LANES_SLEEF(sinh, u35)(x); }
  static V cosh(V x) { return High ? RVN_LANES_SLEEF(cosh, u10)(x) : RVN_LANES_SLEEF(cosh, u35)(x); }
  static V asin(V x) { return High ? RVN_LANES_SLEEF(asin, u10)(x) : RVN_LANES_SLEEF(asin, u35)(x); }
  static V acos(V x) { return High ? RVN_LANES_SLEEF(acos, u10)(x) : RVN_LANES_SLEEF(acos, u35)(x); }
  static V atan(V x) { return High ? RVN_LANES_SLEEF(atan, u10)(x) : RVN_LANES_SLEEF(atan, u35)(x); }
  // The sine and the cosine.
  static P sincos(V x) {
    const auto r = High ? RVN_LANES_SLEEF(sincos, u10)(x) : RVN_LANES_SLEEF(sincos, u35)(x);
    return {r.x, r.y};
  }
};

// x*x exactly as a sum of two doubles (Dekker's product, no fused
// operation needed).
inline void square(V x, V& p, V& e) {
  const V c = splat(134217729.0) * x;
  const V hi = c - (c - x), lo = x - hi;
  p = x * x;
  e = ((hi * hi - p) + splat(2.0) * hi * lo) + lo * lo;
}
inline void sum(V a, V b, V& s, V& e) {
  s = a + b;
  const V bb = s - a;
  e = (a - (s - bb)) + (b - bb);
}
// a*b exactly as p + e, for parts within [2^-450, 2^450].
inline void product(V a, V b, V& p, V& e) {
  const V ca = splat(134217729.0) * a, cb = splat(134217729.0) * b;
  const V ah = ca - (ca - a), al = a - ah, bh = cb - (cb - b), bl = b - bh;
  p = a * b;
  e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}
// a*b + c*d as hi + lo.
inline void dot(V a, V b, V c, V d, V& hi, V& lo) {
  V p, e, q, f, s, es;
  product(a, b, p, e);
  product(c, d, q, f);
  sum(p, q, s, es);
  const V t = es + (e + f);
  hi = s + t;
  lo = t - (hi - s);
}
// (nh + nl) / (dh + dl), rounded once but for a few units of 2^-100.
inline V quotient(V nh, V nl, V dh, V dl) {
  const V q = nh / dh;
  V t, te;
  product(q, dh, t, te);
  return q + (((nh - t) - te) + nl - q * dl) / dh;
}
// The lanes of parts that are zero or within [2^-450, 2^450], where the
// products above are exact.
inline VI moderate(V v) {
  const V m = abs(v);
  return (m == splat(0.0)) | ((m >= splat(0x1p-450)) & (m <= splat(0x1p450)));
}

// --------------------------------------------------- the power, in two parts
// a^b = e^(b ln a) at the high accuracy, ln a carried in two parts: ln|a|
// and arg a each within about 2^-60 of the exact value, b ln a = u + iv
// from products that keep their errors, so that the result does not take
// up the rounding of b ln a |b ln a| times as a plain product does. Then
// e^(uh + ul) = e^uh (1 + ul), and the sine and cosine of vh (whose own
// reduction is exact at any size) turned by vl to first order.

// A number carried as hi + lo, lo below an ulp of hi or nearly so.
struct Parts {
  V hi, lo;
};

// 2 atanh(s) / s = 2 + z (2/3 + 2/5 z + ...), z = s^2 <= 0.0295: the
// Taylor coefficients 2 / (2j + 1) from j = 1 on, whose rest after twelve
// is below 2^-67 of ln 2.
inline constexpr double kAtanhTerms[] = {2.0 / 3,  2.0 / 5,  2.0 / 7,  2.0 / 9,  2.0 / 11, 2.0 / 13,
                                         2.0 / 15, 2.0 / 17, 2.0 / 19, 2.0 / 21, 2.0 / 23, 2.0 / 25};
// ln 2 in two parts, the first of 33 bits (its product with any exponent
// is exact).
inline constexpr double kLn2Hi = 0x1.62e42fee00000p-1, kLn2Lo = 0x1.a39ef35793c76p-33;

// ln n for n = nh + nl, nh normal and positive: n = 2^e m, m within
// [sqrt(1/2), sqrt(2)) from nh's bits, ln m = 2 atanh(s) for s = (m - 1)
// / (m + 1), s = sh + sl from the quotient's remainder (|s| <= 0.1716):
// 2 sh, its rest 2 sl (1 + s^2) and the series in sh^3 by Horner's rule,
// then e ln 2 in its two parts.
inline Parts log_in_parts(V nh, V nl) {
  const VI bits = (VI)nh;
  constexpr int64_t kMantissa = 0x000fffffffffffffll, kRootTwoMantissa = 0x6a09e667f3bcdll;
  const VI upper = (bits & kMantissa) >= kRootTwoMantissa;  // m halved: -1 there, else 0
  const V m = (V)((bits & kMantissa) | (0x3ff0000000000000ll + (upper & -0x0010000000000000ll)));
  const VI biased = (bits >> 52) - upper;
  const V scale = (V)((2046 - biased) << 52);  // 2^-e
  const V e = (V)(biased | 0x4330000000000000ll) - splat(0x1p52 + 1023);
  const V ml = nl * scale;
  const V num = m - splat(1.0);  // exact
  V dl;
  const V dh = simd::two_sum(m, splat(1.0), dl);
  dl = dl + ml;
  const V sh = num / dh;
  const V p = sh * dh;
  const V sl = (((num - p) - simd::product_error(sh, dh, p)) + ml - sh * dl) / dh;
  const V z = sh * sh;
  const V series = sh * z * simd::horner(z, kAtanhTerms);
  V ms;
  const V mh = simd::fast_two_sum(splat(2.0) * sh, series, ms);  // ln m = mh + ms + 2 sl (1 + z)
  V hs;
  const V hi = simd::fast_two_sum(e * splat(kLn2Hi), mh, hs);  // e ln2hi is zero or above ln m
  const V lo = hs + (e * splat(kLn2Lo) + (ms + splat(2.0) * sl * (splat(1.0) + z)));
  // One sum more: e ln2lo, up to 2^-22, would weigh beside the products'
  // errors (and e^ul is taken to first order).
  V rest;
  const V whole = simd::fast_two_sum(hi, lo, rest);
  return {whole, rest};
}

// atan(j / 16) for j = 0 to 15 in two parts (mpmath), and atan t / t - 1
// = z (-1/3 + z / 5 - ...) to z^8 for z = t^2 below 0.0011, whose rest is
// below 2^-78 of t.
inline constexpr double kAtanOf16thsHi[16] = {
    0x0.0p+0,           0x1.ff55bb72cfdeap-5, 0x1.fd5ba9aac2f6ep-4, 0x1.7b97b4bce5b02p-3,
    0x1.f5b75f92c80ddp-3, 0x1.362773707ebccp-2, 0x1.6f61941e4def1p-2, 0x1.a64eec3cc23fdp-2,
    0x1.dac670561bb4fp-2, 0x1.0657e94db30d0p-1, 0x1.1e00babdefeb4p-1, 0x1.345f01cce37bbp-1,
    0x1.4978fa3269ee1p-1, 0x1.5d58987169b18p-1, 0x1.700a7c5784634p-1, 0x1.819d0b7158a4dp-1};
inline constexpr double kAtanOf16thsLo[16] = {
    0x0.0p+0,            -0x1.c934d86d23f1dp-60, -0x1.cd37686760c17p-59, 0x1.347b0b4f881cap-58,
    0x1.8ab6e3cf7afbdp-57, -0x1.963a544b672d8p-57, -0x1.c63aae6f6e918p-56, -0x1.24dec1b50b7ffp-56,
    0x1.a2b7f222f65e2p-56, -0x1.d5b495f6349e6p-56, -0x1.928df287a668fp-58, 0x1.1021137c71102p-55,
    0x1.2419a87f2a458p-56, 0x1.0028e4bc5e7cap-57,  -0x1.8c34d25aadef6p-56, -0x1.bf76229d3b917p-56};
inline constexpr double kAtanTerms[] = {-1.0 / 3, 1.0 / 5,  -1.0 / 7,  1.0 / 9,
                                        -1.0 / 11, 1.0 / 13, -1.0 / 15, 1.0 / 17};
// pi / 2 and pi in two parts.
inline constexpr double kHalfPiHi = 0x1.921fb54442d18p+0, kHalfPiLo = 0x1.1a62633145c07p-54;
inline constexpr double kPiHi = 0x1.921fb54442d18p+1, kPiLo = 0x1.1a62633145c07p-53;

// (hi, lo) = a + b for |a hi| >= |b hi| or a zero a hi.
inline Parts add(V ah, V al, V bh, V bl) {
  V e;
  const V h = simd::fast_two_sum(ah, bh, e);
  return {h, e + (al + bl)};
}

// arg(x + iy) for parts within [2^-450, 2^450]: t = min / max of |x| and
// |y| in two parts, t = c + (t - c) / (1 + t c) turned to atan t = atan c
// + atan((t - c) / (1 + t c)) for c the nearest sixteenth (15/16 at most,
// the rest then below 0.034), each quotient from its remainder; then
// pi / 2 less it where |y| > |x|, pi less that where x < 0, y's sign.
inline Parts arg_in_parts(V x, V y) {
  const V ax = abs(x), ay = abs(y);
  const VI swap = ay > ax;
  const V big = swap ? ay : ax, small = swap ? ax : ay;
  const V th = small / big;
  const V q = th * big;
  const V tl = ((small - q) - simd::product_error(th, big, q)) / big;
  // j = the nearest integer to 16 th, 15 at most, from its sum with 2^52
  // (and within the table in a lane whose th is no number, which the
  // element kernel computes again).
  const V shifted = splat(16.0) * th + splat(0x1p52);
  VI j = (VI)shifted - (VI)splat(0x1p52);
  j = (j - (j >> 4)) & 15;
  const V c = ((V)((VI)splat(0x1p52) + j) - splat(0x1p52)) * splat(0.0625);
  // (t - c) / (1 + t c): th - c is exact, 1 + t c in two parts.
  const V nh = th - c;
  const V pc = th * c;
  V de;
  const V dh = simd::fast_two_sum(splat(1.0), pc, de);
  const V dl = de + simd::product_error(th, c, pc) + tl * c;
  const V rh = nh / dh;
  const V pr = rh * dh;
  const V rl = (((nh - pr) - simd::product_error(rh, dh, pr)) + tl - rh * dl) / dh;
  const V z = rh * rh;
  const V rest = rl * (splat(1.0) - z) + rh * z * simd::horner(z, kAtanTerms);
  const simd::vu k = (simd::vu)j;
  Parts t = add(simd::pick(kAtanOf16thsHi, k), simd::pick(kAtanOf16thsLo, k), rh, rest);
  V te;
  t.hi = simd::fast_two_sum(t.hi, t.lo, te);
  t.lo = te;
  const Parts turned = add(splat(kHalfPiHi), splat(kHalfPiLo), -t.hi, -t.lo);
  t = {swap ? turned.hi : t.hi, swap ? turned.lo : t.lo};
  const VI left = x < splat(0.0);
  const Parts back = add(splat(kPiHi), splat(kPiLo), -t.hi, -t.lo);
  t = {left ? back.hi : t.hi, left ? back.lo : t.lo};
  const VI sign = (VI)y & (VI{} + INT64_MIN);  // both parts negated for y < 0
  return {(V)((VI)t.hi ^ sign), (V)((VI)t.lo ^ sign)};
}

// a^b as above, for a's parts within [2^-450, 2^450] (the products of
// |a|^2 exact); a lane with a part beyond gives a NaN, which sends it to
// the element kernel.
inline P power_in_parts(P a, P b) {
  V px, ex, py, ey, s, es;
  square(a.re, px, ex);
  square(a.im, py, ey);
  sum(px, py, s, es);
  V nl;
  const V nh = simd::fast_two_sum(s, es + (ex + ey), nl);
  const Parts l = log_in_parts(nh, nl);  // ln |a|^2
  const V lh = splat(0.5) * l.hi, ll = splat(0.5) * l.lo;
  const Parts t = arg_in_parts(a.re, a.im);
  // u = b.re ln|a| - b.im arg a, v = b.re arg a + b.im ln|a|.
  V uh, ul, vh, vl;
  dot(b.re, lh, -b.im, t.hi, uh, ul);
  ul = ul + (b.re * ll - b.im * t.lo);
  dot(b.re, t.hi, b.im, lh, vh, vl);
  vl = vl + (b.re * t.lo + b.im * ll);
  const V e = Real<true>::exp(uh);
  const V f = e + e * ul;
  const P sc = Real<true>::sincos(vh);
  const V cosine = sc.im - sc.re * vl, sine = sc.re + sc.im * vl;
  const VI ok = moderate(a.re) & moderate(a.im);
  const V nan = splat(__builtin_nan(""));
  return {ok ? f * cosine : nan, ok ? f * sine : nan};
}

// ------------------------------------------------------------ formulas
// Each takes the operands' blocks and gives the result's; bad gets the
// lanes that the element kernel must compute. Accurate at index 2 within
// a few ulp, norm-wise.
template <int Index>
using R = Real<Index == 2>;

// ln|z| + i arg z. Near the unit circle the real part is half of log1p of
// |z|^2 - 1, summed from exact squares, which keeps its digits.
template <int I>
inline P ln(P z) {
  const V h = R<I>::hypot(z.re, z.im);
  const VI near = (h >= splat(0.5)) & (h <= splat(2.0));
  V re = R<I>::log(h);
  if (bits(near) != 0) {
    V px, ex, py, ey, s, es, t, et;
    square(z.re, px, ex);
    square(z.im, py, ey);
    sum(px, py, s, es);
    sum(s, splat(-1.0), t, et);
    const V m = t + (et + es + ex + ey);
    re = near ? splat(0.5) * R<I>::log1p(m) : re;
  }
  return {re, R<I>::atan2(z.im, z.re)};
}

template <int I>
inline P exp(P z) {
  const V e = R<I>::exp(z.re);
  const P sc = R<I>::sincos(z.im);
  return {e * sc.im, e * sc.re};
}

// tanh z = (sinh x cosh x + i sin y cos y) / (sinh^2 x + cos^2 y).
template <int I>
inline P tanh(P z) {
  const V s = R<I>::sinh(z.re), c = R<I>::cosh(z.re);
  const P sc = R<I>::sincos(z.im);
  const V d = s * s + sc.im * sc.im;
  return {s * c / d, sc.re * sc.im / d};
}

// atanh z = log1p(4x / ((1 - x)^2 + y^2)) / 4 + i atan2(2y, 1 - x^2 - y^2) / 2,
// the real part odd in x and taken at |x| (so that log1p never sees an
// argument near -1), 1 - x^2 - y^2 summed from exact squares.
template <int I>
inline P atanh(P z) {
  const V x = abs(z.re), u = splat(1.0) - x;
  const V t = splat(4.0) * x / (u * u + z.im * z.im);
  V px, ex, py, ey, s, es, d, ed;
  square(z.re, px, ex);
  square(z.im, py, ey);
  sum(px, py, s, es);
  sum(splat(1.0), -s, d, ed);
  const V m = d + (ed - es - ex - ey);
  return {with_sign(splat(0.25) * R<I>::log1p(t), z.re), splat(0.5) * R<I>::atan2(splat(2.0) * z.im, m)};
}

// The inverse sine or cosine (Cos) of x + iy for x, y > 0, as Hull,
// Fairgrieve and Tang compute it: with r = |z + 1|, s = |z - 1|,
// A = (r + s) / 2 and B = x / A, the real part is asin B (acos B) up to
// B = 0.6417 and beyond it an arctangent of parts formed without
// cancellation; the imaginary part is log1p(Am1 + sqrt(Am1 (A + 1))) with
// A - 1 formed without cancellation up to A = 1.5, else
// log(A + sqrt(A^2 - 1)). Each region is a lane mask, and a function is
// evaluated only when a lane takes it. Lanes with a part outside
// [2^-450, 2^450] give NaN, which sends them to the element kernel; within
// it no square or quotient below overflows or underflows.
template <int I, bool Cos>
inline P arcsine(V x, V y) {
  const V one = splat(1.0), half = splat(0.5);
  const V xp1 = x + one, xm1 = x - one, omx = one - x;
  const V r = R<I>::hypot(xp1, y), s = R<I>::hypot(xm1, y);
  const V a = half * (r + s), b = x / a, y2 = y * y, rp = r + xp1;
  const VI below = x < one;
  const VI direct = b <= splat(0.6417);
  V re = direct ? b : splat(0.0);
  if (bits(direct) != 0) re = direct ? (Cos ? R<I>::acos(re) : R<I>::asin(re)) : re;
  if (bits(~direct) != 0) {
    const V apx = a + x;
    const V d = below ? half * apx * (y2 / rp + (s + omx)) : half * (apx / rp + apx / (s + xm1));
    const V t = below ? R<I>::sqrt(d) : y * R<I>::sqrt(d);
    re = direct ? re : R<I>::atan(Cos ? t / x : x / t);
  }
  const VI near = a <= splat(1.5);
  V im = splat(0.0);
  if (bits(near) != 0) {
    const V am1 = half * (y2 / rp + (below ? y2 / (s + omx) : s + xm1));
    im = R<I>::log1p(am1 + R<I>::sqrt(am1 * (a + one)));
  }
  if (bits(~near) != 0) im = near ? im : R<I>::log(a + R<I>::sqrt(a * a - one));
  const VI ok = (x >= splat(0x1p-450)) & (x <= splat(0x1p450)) & (y >= splat(0x1p-450)) & (y <= splat(0x1p450));
  const V nan = splat(__builtin_nan(""));
  return {ok ? re : nan, ok ? im : nan};
}
// pi - t for t in [0, pi/2], from pi in two parts.
inline V pi_minus(V t) { return (splat(3.141592653589793116) - t) + splat(1.2246467991473532e-16); }

struct Ops {
  template <int I> static P Exp(P z) { return exp<I>(z); }
  template <int I> static P Ln(P z) { return ln<I>(z); }
  template <int I> static P Log10(P z) {
    constexpr double kLog10e = 0.43429448190325182765;
    const P l = ln<I>(z);
    return {l.re * splat(kLog10e), l.im * splat(kLog10e)};
  }
  // sqrt z from t = sqrt((|x| + |z|) / 2): (t, y / 2t) for x >= 0, else
  // (|y| / 2t, t with y's sign).
  template <int I> static P Sqrt(P z) {
    const V h = R<I>::hypot(z.re, z.im);
    const V t = R<I>::sqrt((abs(z.re) + h) * splat(0.5));
    const V u = z.im / (splat(2.0) * t);
    const VI neg = z.re < splat(0.0);
    return {neg ? abs(u) : t, neg ? with_sign(t, z.im) : u};
  }
  template <int I> static P Sin(P z) {
    const P sc = R<I>::sincos(z.re);
    return {sc.re * R<I>::cosh(z.im), sc.im * R<I>::sinh(z.im)};
  }
  template <int I> static P Cos(P z) {
    const P sc = R<I>::sincos(z.re);
    return {sc.im * R<I>::cosh(z.im), -(sc.re * R<I>::sinh(z.im))};
  }
  template <int I> static P Sinh(P z) {
    const P sc = R<I>::sincos(z.im);
    return {R<I>::sinh(z.re) * sc.im, R<I>::cosh(z.re) * sc.re};
  }
  template <int I> static P Cosh(P z) {
    const P sc = R<I>::sincos(z.im);
    return {R<I>::cosh(z.re) * sc.im, R<I>::sinh(z.re) * sc.re};
  }
  template <int I> static P Tanh(P z) { return tanh<I>(z); }
  // tan z = -i tanh(iz).
  template <int I> static P Tan(P z) {
    const P t = tanh<I>(P{-z.im, z.re});
    return {t.im, -t.re};
  }
  template <int I> static P Atanh(P z) { return atanh<I>(z); }
  // atan z = -i atanh(iz).
  template <int I> static P Atan(P z) {
    const P t = atanh<I>(P{-z.im, z.re});
    return {t.im, -t.re};
  }
  // asin z and acos z from the first quadrant: asin is odd in each part,
  // acos(conj z) = conj(acos z) and acos(-z) = pi - acos z.
  template <int I> static P Asin(P z) {
    const P w = arcsine<I, false>(abs(z.re), abs(z.im));
    return {with_sign(w.re, z.re), with_sign(w.im, z.im)};
  }
  template <int I> static P Acos(P z) {
    const P w = arcsine<I, true>(abs(z.re), abs(z.im));
    return {z.re < splat(0.0) ? pi_minus(w.re) : w.re, with_sign(w.im, -z.im)};
  }
  // asinh z = -i asin(iz); acosh z = +-i acos z, the real part not negative.
  template <int I> static P Asinh(P z) {
    const P w = arcsine<I, false>(abs(z.im), abs(z.re));
    return {with_sign(w.im, z.re), with_sign(w.re, z.im)};
  }
  template <int I> static P Acosh(P z) {
    const P w = arcsine<I, true>(abs(z.re), abs(z.im));
    return {w.im, with_sign(z.re < splat(0.0) ? pi_minus(w.re) : w.re, z.im)};
  }
  template <int I> static V Abs(P z) { return R<I>::hypot(z.re, z.im); }
  template <int I> static V Arg(P z) { return R<I>::atan2(z.im, z.re); }
  template <int I> static P CIS(V x) {
    const P sc = R<I>::sincos(x);
    return {sc.im, sc.re};
  }
  // a^b = e^(b ln a) with ln a in two parts, at every accuracy: from the
  // plain product b ln a the result takes up its rounding |b ln a| times
  // (262 units of 2^-52 at a = -4.4e16 - 2.26e16i, b = 3.704 + 0.442i),
  // which no accuracy's bound allows.
  template <int I> static P Pow(P a, P b) { return power_in_parts(a, b); }
  template <int I> static P Powx(P a, P b) { return Pow<I>(a, b); }
  // a / b = a conj(b) / |b|^2, numerators and denominator as exact sums
  // of products, then one quotient. A lane with a part beyond the range
  // of exact products gives a NaN, which sends it to the element kernel.
  template <int I> static P Div(P a, P b) {
    const VI ok = moderate(a.re) & moderate(a.im) & moderate(b.re) & moderate(b.im);
    V rh, rl, ih, il, dh, dl;
    dot(a.re, b.re, a.im, b.im, rh, rl);
    dot(a.im, b.re, -a.re, b.im, ih, il);
    dot(b.re, b.re, b.im, b.im, dh, dl);
    const V nan = splat(__builtin_nan(""));
    return {ok ? quotient(rh, rl, dh, dl) : nan, ok ? quotient(ih, il, dh, dl) : nan};
  }
};

// Which operands send a lane to the element kernel: any part of the first
// that is not normal and finite, and for the power an exponent part that
// is not finite (a zero exponent part is an ordinary value there); the
// quotient tells its own.
inline unsigned operands(P a) { return special(a); }
inline unsigned operands(V a) { return simd::special(a); }
inline unsigned operands(P a, P b) { return special(a) | not_finite(b); }


// --------------------------------------------------------- sleef kernels
struct None {};
template <class E> inline P second_of(const E* b) { return get(b); }
inline P second_of(RVN_Complex16 b) { return {splat(b.real), splat(b.imag)}; }
inline P second_of(RVN_Complex8 b) { return {splat(b.real), splat(b.imag)}; }
template <class E> inline const E* at(const E* b, int32_t i) { return b + i; }
inline RVN_Complex16 at(RVN_Complex16 b, int32_t) { return b; }
inline RVN_Complex8 at(RVN_Complex8 b, int32_t) { return b; }
inline None at(None b, int32_t) { return b; }

// The lanes of a block that the element kernel computes again (bad), the
// others stored from the vector result r.
template <class In, class Out, class B, class Result, auto Element>
[[gnu::cold, gnu::noinline]] void redo(Result r, unsigned bad, int count, const In* in, B second, Out* out,
                                       simd::Redone& redone) {
  Out v[W];
  put(v, r);
  for (int k = 0; k < count; ++k) {
    if (bad >> k & 1u) {
      redone.run([&] {
        if constexpr (std::is_same_v<B, None>) Element(1, in + k, out + k);
        else Element(1, in + k, at(second, k), out + k);
      });
    } else {
      out[k] = v[k];
    }
  }
}

template <int I, class In, class Out, class B, auto Vec, auto Element, bool Screens>
[[gnu::always_inline]] inline void block(const In* in, B second, Out* out, int count, simd::Redone& redone) {
  const auto x = get(in);
  unsigned bad;
  const auto r = [&] {
    if constexpr (std::is_same_v<B, None>) {
      bad = operands(x);
      return Vec(x);
    } else {
      const P z = second_of(second);
      if constexpr (Screens) bad = 0;
      else bad = operands(x, z);
      return Vec(x, z);
    }
  }();
  bad |= special_as(out, r);
  if (count < W) bad &= (1u << count) - 1;
  if (bad == 0) [[likely]] put(out, r);
  else redo<In, Out, B, decltype(r), Element>(r, bad, count, in, second, out, redone);
}

template <class E> inline E one() {
  if constexpr (std::is_floating_point_v<E>) return E(0.75);
  else return E{0.75, 0.5};
}

// y = f(a) or f(a, b) a block at a time; the rest after the whole blocks
// goes as one block of copies padded with ordinary values. Screens: Vec
// tells the lanes its operands do not suit itself (as NaN results).
template <int I, class In, class Out, class B, auto Vec, auto Element, bool Screens = false>
inline void run(int32_t n, const In* a, Out* y, B b) {
  const unsigned caller = _mm_getcsr();
  simd::Redone redone;
  int32_t i = 0;
  for (; i + W <= n; i += W) block<I, In, Out, B, Vec, Element, Screens>(a + i, at(b, i), y + i, W, redone);
  if (i < n) {
    const int count = static_cast<int>(n - i);
    In in[W];
    Out out[W];
    for (int k = 0; k < W; ++k) in[k] = k < count ? a[i + k] : one<In>();
    if constexpr (std::is_pointer_v<B>) {
      std::remove_cv_t<std::remove_pointer_t<B>> second[W];
      for (int k = 0; k < W; ++k) second[k] = k < count ? b[i + k] : one<In>();
      block<I, In, Out, const In*, Vec, Element, Screens>(in, second, out, count, redone);
    } else {
      block<I, In, Out, B, Vec, Element, Screens>(in, b, out, count, redone);
    }
    std::memcpy(y + i, out, static_cast<size_t>(count) * sizeof(Out));
  }
  if (_mm_getcsr() != caller) _mm_setcsr(caller);
  redone.finish();
}

// -------------------------------------------------------- exact kernels
// The operations as the element kernels compute them on finite parts.
struct Exact {
  static P Add(P a, P b) { return {a.re + b.re, a.im + b.im}; }
  static P Sub(P a, P b) { return {a.re - b.re, a.im - b.im}; }
  static P Mul(P a, P b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
  static P MulByConj(P a, P b) { return Mul(a, P{b.re, -b.im}); }
  static P Conj(P a) { return {a.re, -a.im}; }
  // Whether a block goes element by element: the products of an infinite
  // or NaN part take the element kernel's recovery (the sums are the same
  // either way).
  static bool apart(P a, P b) { return (not_finite(a) | not_finite(b)) != 0; }
};

// y = Op(a, b) (or Op(a) with b None): Vec on whole blocks, Scalar on the
// element. An output that overlaps an input only in part goes element by
// element from the first, as the element loop does.
template <class E, auto Vec, auto Scalar, class B>
inline void exact(int32_t n, const E* a, B b, E* y) {
  constexpr bool kOne = std::is_same_v<B, None>;
  auto element = [&](int32_t i) {
    if constexpr (kOne) store(y[i], Scalar(load(a[i])));
    else store(y[i], Scalar(load(a[i]), load(b[i])));
  };
  int32_t i = 0;
  bool whole;
  if constexpr (kOne) whole = same_or_apart(a, y, n);
  else whole = same_or_apart(a, y, n) && same_or_apart(b, y, n);
  if (whole) {
    for (; i + W <= n; i += W) {
      if constexpr (kOne) {
        put(y + i, Vec(get(a + i)));
      } else {
        const P x = get(a + i), z = get(b + i);
        if (Exact::apart(x, z)) [[unlikely]] {
          for (int k = 0; k < W; ++k) element(i + k);
        } else {
          put(y + i, Vec(x, z));
        }
      }
    }
  }
  for (; i < n; ++i) element(i);
}

}  // namespace rvn::standin::vml::cx

namespace rvn::standin::vml {

// The kernels of a table index I: Vec::at<I> the block's form, Op the
// element operation of ops_complex.hpp.
template <int I, class In, class Out, class Vec, auto Op>
void complex_one(int32_t n, const In* a, Out* y) {
  if constexpr (Vec::exact) {
    with_error_status<false>([&] { cx::exact<In, Vec::template at<I>, Op>(n, a, cx::None{}, y); });
  } else {
    cx::run<I, In, Out, cx::None, Vec::template at<I>, &one_in<I, In, Out, Op>>(n, a, y, cx::None{});
  }
}
template <int I, class T, class Vec, auto Op>
void complex_two(int32_t n, const T* a, const T* b, T* y) {
  if constexpr (Vec::exact) {
    with_error_status<false>([&] { cx::exact<T, Vec::template at<I>, Op>(n, a, b, y); });
  } else {
    cx::run<I, T, T, const T*, Vec::template at<I>, &two_in<I, T, Op>, Vec::screens>(n, a, y, b);
  }
}
template <int I, class T, class Vec, auto Op>
void complex_scalar(int32_t n, const T* a, T b, T* y) {
  cx::run<I, T, T, T, Vec::template at<I>, &scalar_in<I, T, Op>>(n, a, y, b);
}

}  // namespace rvn::standin::vml

// What a complex function's block form follows from its kind in the table
// of forms (forms.hpp): listed unless an element kernel's, cx::Exact's form
// or cx::Ops's, and whether its quotient screens its operands. The kernel
// tables name the form itself, by the function's name.
namespace rvn::standin::vml::cx {
template <simd::forms::Complex Kind>
struct VectorOf {
  static constexpr auto kind = Kind;
  static constexpr bool listed = kind != simd::forms::Complex::element;
  static constexpr bool exact = kind == simd::forms::Complex::exact;
  static constexpr bool screens = kind == simd::forms::Complex::quotient;
};
}  // namespace rvn::standin::vml::cx
