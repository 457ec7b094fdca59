// Vector forms of the hyperbolic sine and cosine and of e^x - 1, a
// register at a time. One reduction a = (16 k + j) ln2 / 16 + r, |r| <=
// ln2 / 32, gives both e^a and e^-a: 2^k 2^(j/16) (1 + S + C) and
// 2^-k 2^(-j/16) (1 - S + C), S = sinh r and C = cosh r - 1 from short
// series in r^2, 2^(j/16) from a table in two parts. Each exponential is
// an exact leading part (the table's first part times a power of two) and
// a small rest; the leading parts' sum or difference is taken exactly, so
// that only the last addition rounds at full weight. Near zero, where the
// difference cancels, sinh and e^x - 1 come from their own series.
//
// Lanes the forms do not cover (zeros, subnormals, infinities, NaNs, and
// magnitudes from 709.75 on, where e^|x| nears the overflow) give a NaN,
// which sends them to the element kernel.
//
// Included from lanes_real.hpp, whose helpers it uses.
#pragma once

#include <immintrin.h>

namespace rvn::standin::vml::simd {

namespace hyp_forms {

// 2^(j/16) = hi + lo, j = 0 ... 15, lo the rounding of hi (within 2^-105
// of the power).
alignas(64) constexpr double kTwoToSixteenthsHi[16] = {
    0x1.0000000000000p+0, 0x1.0b5586cf9890fp+0, 0x1.172b83c7d517bp+0, 0x1.2387a6e756238p+0,
    0x1.306fe0a31b715p+0, 0x1.3dea64c123422p+0, 0x1.4bfdad5362a27p+0, 0x1.5ab07dd485429p+0,
    0x1.6a09e667f3bcdp+0, 0x1.7a11473eb0187p+0, 0x1.8ace5422aa0dbp+0, 0x1.9c49182a3f090p+0,
    0x1.ae89f995ad3adp+0, 0x1.c199bdd85529cp+0, 0x1.d5818dcfba487p+0, 0x1.ea4afa2a490dap+0};
alignas(64) constexpr double kTwoToSixteenthsLo[16] = {
    0x0.0p+0,               0x1.8a62e4adc610bp-54,  -0x1.19041b9d78a76p-55, 0x1.9b07eb6c70573p-54,
    0x1.6f46ad23182e4p-55,  0x1.ada0911f09ebcp-55,  0x1.d4397afec42e2p-56,  0x1.6324c054647adp-54,
    -0x1.bdd3413b26456p-54, -0x1.41577ee04992fp-55, 0x1.6e9f156864b27p-54,  0x1.c7c46b071f2bep-56,
    0x1.7a1cd345dcc81p-54,  0x1.11065895048ddp-55,  0x1.2ed02d75b3707p-55,  -0x1.e9c23179c2893p-54};
// 16 / ln2, and ln2 / 16 in two parts, the first of 36 bits, so that its
// product with any multiple up to 2^17 is exact.
constexpr double kSixteenOverLn2 = 0x1.71547652b82fep+4;
constexpr double kLn2Over16Hi = 0x1.62e42fefa0000p-5, kLn2Over16Lo = 0x1.cf79abc9e3b3ap-44;
// The largest magnitude the forms take: e^a stays below 2^1024, its
// leading part's power of two normal.
constexpr double kLargest = 709.75;

// 1 / n!, rounded once (n! itself is exact up to 18!).
constexpr double inverse_factorial(int n) {
  double f = 1;
  for (int k = 2; k <= n; ++k) f *= k;
  return 1.0 / f;
}

// e^a = hi + lo and e^-a = nhi + nlo, each times `half`'s power of two
// (1/2 for the hyperbolic functions, 1 for e^x - 1), for a within
// [-745, 709.75]: hi and nhi are the table's first parts scaled exactly,
// lo and nlo the rest. The series are Taylor's: S to r^7, C to r^8, the
// first terms left out below 2^-68 of the result (|r| <= 0.0217).
struct Exponentials {
  vd hi, lo, nhi, nlo;
};
inline vd power_of_two(vi k) { return (vd)((vu)(k + 1023) << 52); }
template <bool Both>
inline Exponentials exponentials(vd a, int half) {
  constexpr double shifter = 0x1.8p52;
  const vd s = mul_add(a, broadcast(kSixteenOverLn2), shifter);
  const vd n = s - shifter;
  const vd r = (a - n * kLn2Over16Hi) - n * kLn2Over16Lo;
  const vd u = r * r;
  const vd odd = (r * u) * mul_add(mul_add(u, broadcast(inverse_factorial(7)), inverse_factorial(5)), u,
                                   inverse_factorial(3));
  const vd even = u * mul_add(mul_add(mul_add(u, broadcast(inverse_factorial(8)), inverse_factorial(6)), u,
                                      inverse_factorial(4)),
                              u, 0.5);
  const vi bits = (vi)s - (vi)broadcast(shifter);
  // e^r - 1 and e^-r - 1.
  const vd up = r + (odd + even);
  Exponentials e;
  {
    const vu j = (vu)(bits & 15);
    const vd th = pick(kTwoToSixteenthsHi, j), tl = pick(kTwoToSixteenthsLo, j);
    const vd scale = power_of_two((bits >> 4) - half);
    e.hi = th * scale;
    e.lo = mul_add(th, up, mul_add(tl, up, tl)) * scale;
  }
  if constexpr (Both) {
    const vd down = (even - odd) - r;
    // -n = 16 k' + j' with j' in [0, 16); past 2^-1000 the power is held
    // there: e^-a is then far below the last bit of e^a.
    const vi neg = -bits;
    const vi k = neg >> 4;
    const vu j = (vu)(neg & 15);
    const vd th = pick(kTwoToSixteenthsHi, j), tl = pick(kTwoToSixteenthsLo, j);
    const vd scale = power_of_two((k < -1000 ? -1000 : k) - half);
    e.nhi = th * scale;
    e.nlo = mul_add(th, down, mul_add(tl, down, tl)) * scale;
  }
  return e;
}

// sinh x = x + x u P(u), u = x^2, for |x| < 1/2: Taylor's series to x^15,
// the first term left out below 2^-64 of the result.
constexpr double kSinhSeriesEnd = 0.5;
inline vd sinh_series(vd x) {
  const vd u = x * x;
  vd p = broadcast(inverse_factorial(15));
#pragma GCC unroll 8
  for (int n = 13; n >= 3; n -= 2) p = mul_add(p, u, inverse_factorial(n));
  return mul_add(x * u, p, x);
}
// e^x - 1 = x + x^2 P(x) for |x| < 1/4: Taylor's series to x^13, the
// first term left out below 2^-62 of the result.
constexpr double kExpm1SeriesEnd = 0.25;
inline vd expm1_series(vd x) {
  vd p = broadcast(inverse_factorial(13));
#pragma GCC unroll 12
  for (int n = 12; n >= 2; --n) p = mul_add(p, x, inverse_factorial(n));
  return mul_add(x * x, p, x);
}

}  // namespace hyp_forms

// sinh |x| = (e^a - e^-a) / 2 from a = 1/2 on (e^a the larger part), the
// series below; the sign of x on it.
inline vd sinh_d(vd x) {
  using namespace hyp_forms;
  const vd a = abs_d(x);
  const vd r = erf_forms::pieced(
      erf_forms::below(a, kSinhSeriesEnd), [&] { return sinh_series(x); },
      [&] {
        const Exponentials e = exponentials<true>(a, 1);
        vd err;
        const vd d = fast_two_sum(e.hi, -e.nhi, err);
        return with_sign_of(d + (err + (e.lo - e.nlo)), x);
      });
  return only(within(x, 0x1p-1022, kLargest), r);
}

// cosh x = (e^a + e^-a) / 2, e^a the larger part.
inline vd cosh_d(vd x) {
  using namespace hyp_forms;
  const Exponentials e = exponentials<true>(abs_d(x), 1);
  vd err;
  const vd d = fast_two_sum(e.hi, e.nhi, err);
  return only(within(x, 0x1p-1022, kLargest), d + (err + (e.lo + e.nlo)));
}

// e^x - 1 = (hi - 1) + lo, the first difference exact, from |x| = 1/4
// on, the series below; x held at -40 at least (the result is -1 once
// rounded from -37.5 on).
inline vd expm1_d(vd x) {
  using namespace hyp_forms;
  const vd r = erf_forms::pieced(
      erf_forms::below(abs_d(x), kExpm1SeriesEnd), [&] { return expm1_series(x); },
      [&] {
        const Exponentials e = exponentials<false>((vu)(x < -40.0) ? broadcast(-40.0) : x, 0);
        vd err;
        const vd d = two_sum(e.hi, broadcast(-1.0), err);
        return d + (err + e.lo);
      });
  return only(erf_forms::up_to(x, kLargest), r);
}

// Every mode has the full accuracy's form; single precision keeps SLEEF's
// float functions of each mode's accuracy.
#define RVN_LANES_HYP_ENTRIES(name, low)                                                  \
  inline vd name##_d_la(vd x) { return name##_d(x); }                                   \
  inline vf name##_f(vf x) { return RVN_SL_ENTRY(name, f, RVN_SIMD_WF, u10, RVN_SIMD_ISA)(x); } \
  inline vf name##_f_la(vf x) { return RVN_SL_ENTRY(name, f, RVN_SIMD_WF, low, RVN_SIMD_ISA)(x); }
RVN_LANES_HYP_ENTRIES(sinh, u35)
RVN_LANES_HYP_ENTRIES(cosh, u35)
RVN_LANES_HYP_ENTRIES(expm1, u10)
#undef RVN_LANES_HYP_ENTRIES

}  // namespace rvn::standin::vml::simd
