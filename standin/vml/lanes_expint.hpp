// The exponential integral E1(x) = integral from x to infinity of
// e^(-t) / t, a register at a time, for x within [2^-1022, 700]; other
// lanes (x at or below zero, subnormal, beyond 700 where the result nears
// the underflow, not a number) give a NaN and go to the element kernel.
//
// Below 1/2, E1(x) = -gamma - ln x + x - x^2/4 + x^3 Q3(x), the logarithm
// in two parts (the exponent, and 2 atanh(f / (2 + f)) of the reduced
// mantissa 1 + f, the quotient held with its remainder), the large terms
// added without rounding error, so that only the last addition rounds:
// near x = 0.3 the logarithm is larger than the result.
//
// From 1/2 on, E1(x) = e^(-x) h(x) / x, with h(x) = x e^x E1(x) in [0.46,
// 1) a polynomial of degree 22 in the position within each binade [2^e,
// 2^(e+1)), e = -1 .. 9, its constant term in two parts; e^(-x) = 2^-k e^r
// with r = k ln 2 - x in two parts and e^r = 1 + r + r^2 E(r). The
// product and the quotient by x keep their exact errors, and the one
// rounding is the last addition. (The series up to 1 would lose two bits
// to cancellation near 1, where -gamma + x - x^2/4 is 0.17 and x^3 Q3(x)
// a quarter of the result.)
//
// Coefficients fitted in 50-digit arithmetic (tools/fit_expint.py: Chebyshev interpolation,
// the error measured with the coefficients as stored):
//   h on each binade, t = x / 2^e - 1.5 in [-1/2, 1/2]: within 2^-57.5 of h
//     (2^-57.5, -59.7, -61.2, -59.1, -59.7, -60.9, -61.5, -62.3, -63.6,
//     -63.3, -65.1 for e = -1 .. 9);
//   Q3(x) = sum over k >= 3 of (-1)^(k+1) x^(k-3) / (k k!) on [0, 1]:
//     within 2^-55.8 (of a term below 1.2% of the result under 1/2);
//   R(z) = (2 atanh(s) - 2 s) / s^3, z = s^2 in [0, 0.0295]: within 2^-50.9
//     (of a term at most 1% of the logarithm);
//   E(r) = (e^r - 1 - r) / r^2 on [-0.35, 0.35]: within 2^-57.5.
// Measured against long double over a million arguments in (0, 700]
// (dense near 0.3, 1/2, 1 and the binades' ends), at tiers 3, 6, 7 and 9,
// the worst of them again in 40 digits: within 0.76 ulp of E1 in double,
// the worst just above 1; single precision (the double form without its
// two-part terms, rounded once to float) within 0.5 ulp.
#pragma once

#include "lanes.hpp"

namespace rvn::standin::vml::simd {

namespace expint1 {

alignas(64) constexpr double kExpInt1HLow[16] = {0x1.c4975034735c0p-57, -0x1.bfcc5edfe14cdp-58, 0x1.cc953fd5adfeep-55, -0x1.759135dc450a7p-55, 0x1.c28a8369463acp-56, -0x1.1c751ce41ad91p-59, 0x1.e67f35ea85571p-55, 0x1.44e90749f67eep-55, -0x1.1a2a7eef5871dp-55, 0x1.fd121aa22ee1bp-56, -0x1.341d60326ebc8p-57, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0};
constexpr int kHDegree = 22;
alignas(64) constexpr double kExpInt1H[kHDegree + 1][16] = {
    {0x1.14ac2e1b43dfap-1, 0x1.5842d8e476b5ap-1, 0x1.928f851f427c5p-1, 0x1.be431cb8b9565p-1, 0x1.db177db6fcb90p-1, 0x1.ec40c7b177d92p-1, 0x1.f5c089a1073e1p-1, 0x1.fac641e7c39bcp-1, 0x1.fd5c55e9349f4p-1, 0x1.feac6e423fb1ep-1, 0x1.ff55c6ab4163fp-1, 0, 0, 0, 0, 0},
    {0x1.0b2381d49213ap-3, 0x1.ee25f690d975ap-4, 0x1.8bf5c29adfb1fp-4, 0x1.14743045b1eadp-4, 0x1.576418738ee1fp-5, 0x1.86f55c6459acdp-6, 0x1.a463f865d06b8p-7, 0x1.b4fd9b0a01e44p-8, 0x1.bdd88b1d5d48ep-9, 0x1.c26cd7b8b5246p-10, 0x1.c4c129232b86bp-11, 0, 0, 0, 0, 0},
    {-0x1.6866ade2b8ed6p-5, -0x1.907584acad6c6p-5, -0x1.776eeed226188p-5, -0x1.289784d9c6794p-5, -0x1.925fff64a09a4p-6, -0x1.e4f54d1a9909bp-7, -0x1.0da6cc3a53b53p-7, -0x1.1d8da143f09a9p-8, -0x1.26365a8e23e2ep-9, -0x1.2abd4e842b391p-10, -0x1.2d0e2e74a7566p-11, 0, 0, 0, 0, 0},
    {0x1.15804dd6249bdp-6, 0x1.5e4084cc28f7cp-6, 0x1.7235db0332e7bp-6, 0x1.43daa0daf864ep-6, 0x1.dab994663c1dcp-7, 0x1.2d793fcfe128ap-7, 0x1.5a2a780214c31p-8, 0x1.75438492bf944p-9, 0x1.8451c680d4250p-10, 0x1.8c46c78ae0820p-11, 0x1.905eb4d0c0415p-12, 0, 0, 0, 0, 0},
    {-0x1.d784b4c999c7dp-8, -0x1.4559193fcfc35p-7, -0x1.792ca01721ca1p-7, -0x1.671b36761b4edp-7, -0x1.19cab1b747d83p-7, -0x1.77a31c9966b7cp-8, -0x1.bcb07f670d5ccp-9, -0x1.e801fc0747fc3p-10, -0x1.0046df165c102p-10, -0x1.06d536847823ap-11, -0x1.0a3976ff75ffcp-12, 0, 0, 0, 0, 0},
    {0x1.aee962c90f389p-9, 0x1.3cf0b7533b387p-8, 0x1.8ae41cd03ffa1p-8, 0x1.939a80ec2db50p-8, 0x1.50723cbbe91fap-8, 0x1.d501c4a41c652p-9, 0x1.1dcff2968b516p-9, 0x1.3f125d2a30f5ep-10, 0x1.5248ae1c0efe1p-11, 0x1.5ca7d7650e9b4p-12, 0x1.620d133b432c6p-13, 0, 0, 0, 0, 0},
    {-0x1.9ffeef8521e73p-10, -0x1.40ad549ff2b8dp-9, -0x1.a705067bc4523p-9, -0x1.cb0827858bda7p-9, -0x1.93ccb693300d6p-9, -0x1.255c77d1b66f3p-9, -0x1.6fa07ee5c54e6p-10, -0x1.a14f734713bedp-11, -0x1.be8e0ce264184p-12, -0x1.ce8211a71a562p-13, -0x1.d6da5b1f9e8b4p-14, 0, 0, 0, 0, 0},
    {0x1.a2d6426921694p-11, 0x1.4e861cb700f85p-10, 0x1.ce050c344661cp-10, 0x1.07ca460f204e9p-9, 0x1.e6f5ddfabe7bfp-10, 0x1.6faa8d347cdbcp-10, 0x1.d925f7b189af2p-11, 0x1.10f257cc7dbeep-11, 0x1.26c104b73d813p-12, 0x1.32c5f777901ebp-13, 0x1.3918512e6d641p-14, 0, 0, 0, 0, 0},
    {-0x1.b3d0a205f695cp-12, -0x1.65c90711ec832p-11, -0x1.0082efde4f463p-10, -0x1.32056fa718fc5p-10, -0x1.26eb59b4ca7a8p-10, -0x1.cd982c74920c3p-11, -0x1.30a86c02fb95dp-11, -0x1.651c51d91d84ap-12, -0x1.85217d1202abep-13, -0x1.96f5ad5772957p-14, -0x1.a0635e006f625p-15, 0, 0, 0, 0, 0},
    {0x1.d195137524a2cp-13, 0x1.86a59e3296ac4p-12, 0x1.20e6cc28fbff5p-11, 0x1.65fa072e6cd32p-11, 0x1.66adf75f1adbbp-11, 0x1.223cf48490cf4p-11, 0x1.888f1645a4080p-12, 0x1.d34ec5185f202p-13, 0x1.00e01f399d6dcp-13, 0x1.0defa1780050ap-14, 0x1.14e161fb59bfcp-15, 0, 0, 0, 0, 0},
    {-0x1.fc2bed27dc95fp-14, -0x1.b1f85869f4246p-13, -0x1.49683c19c9f43p-12, -0x1.a5e214fdacf8ep-12, -0x1.b5dd96c16d401p-12, -0x1.6d8f72f6f4852p-12, -0x1.fa19b52e60560p-13, -0x1.31ce749fe8be2p-13, -0x1.532814777fd8fp-14, -0x1.6619e7c8f54b6p-15, -0x1.703a7a60215d7p-16, 0, 0, 0, 0, 0},
    {0x1.1a4d4fe2f862ap-14, 0x1.e93807906f29ep-14, 0x1.7ba40d3e63561p-13, 0x1.f489dd6caed86p-13, 0x1.0c32681d7d9a2p-12, 0x1.cd1cf90ad0d2cp-13, 0x1.46698535f5465p-13, 0x1.904d48862db50p-14, 0x1.bfcf0aeba398cp-15, 0x1.db0fcc4df9f2fp-16, 0x1.e9b558f8a2b49p-17, 0, 0, 0, 0, 0},
    {-0x1.3e60136640925p-15, -0x1.173d19de7ea05p-14, -0x1.b9adbecfe1ef6p-14, -0x1.2abbc2328e7dcp-13, -0x1.499cb1601f56ep-13, -0x1.233c7a2528fa0p-13, -0x1.a543e4f6984e3p-14, -0x1.060b5f74fc8e5p-14, -0x1.27a6f1edaae38p-15, -0x1.3b1eb289b179cp-16, -0x1.45a367f5fffdcp-17, 0, 0, 0, 0, 0},
    {0x1.6bb1b17e29ebcp-16, 0x1.424a5d0c2b911p-15, 0x1.031ba3de2ca4dp-14, 0x1.66989c267839bp-14, 0x1.96617b92aeaa0p-14, 0x1.7075f9e743e09p-14, 0x1.100beadda0767p-14, 0x1.573b7c5c59d9bp-15, 0x1.868856b80436cp-16, 0x1.a232afa3d884cp-17, 0x1.b139a63d5b0c9p-18, 0, 0, 0, 0, 0},
    {-0x1.a3ffe8419d2ecp-17, -0x1.777cac9cc39a3p-16, -0x1.323bd8a366481p-15, -0x1.b08d7643b13eap-15, -0x1.f65a7b01830a4p-15, -0x1.d2aa9d5db1a84p-15, -0x1.5f73359146dd4p-15, -0x1.c183e3e0bb018p-16, -0x1.01dc713af7db9p-16, -0x1.156863920e24ap-17, -0x1.2014b642e6779p-18, 0, 0, 0, 0, 0},
    {0x1.e89fbfa5400e9p-18, 0x1.b827874e0fa8bp-17, 0x1.6b7944ecc82c3p-16, 0x1.0561ded18f9d4p-15, 0x1.365c3ed45da49p-15, 0x1.26d34dc1d0cdcp-15, 0x1.c45b6b491769bp-16, 0x1.25089b41830bep-16, 0x1.52d6ca6d220b5p-17, 0x1.6e1fac6bc2ac4p-18, 0x1.7d181d6f1cc15p-19, 0, 0, 0, 0, 0},
    {-0x1.1f327f893a073p-18, -0x1.047213eab3636p-17, -0x1.b2fc68c61fcf7p-17, -0x1.3e09aa1f07cbcp-16, -0x1.8196c33018cfep-16, -0x1.764ac06fc09cep-16, -0x1.24768c73c030ap-16, -0x1.7fe36a3599197p-17, -0x1.bf7f51429a126p-18, -0x1.e5bdc51d093aap-19, -0x1.fad588e666ebep-20, 0, 0, 0, 0, 0},
    {0x1.5d6b42445a85ep-19, 0x1.3efbe43b424c6p-18, 0x1.0d6a1e14cce23p-17, 0x1.90d896476dd83p-17, 0x1.f127992ae8181p-17, 0x1.eeb2225ef5626p-17, 0x1.8b3864f28cbcdp-17, 0x1.07b67bb2093f6p-17, 0x1.36b1af2a01333p-18, 0x1.535312fe84376p-19, 0x1.633ced91e5d5cp-20, 0, 0, 0, 0, 0},
    {-0x1.a0e40512b5600p-20, -0x1.7e8ebc38c6d41p-19, -0x1.45fcef983a686p-18, -0x1.eba551dc527d6p-18, -0x1.36587dd144cdfp-17, -0x1.3aca01dbbbb14p-17, -0x1.ff8f080a6ad18p-18, -0x1.59989ab0f2e8cp-18, -0x1.9a5ea689b08b0p-19, -0x1.c2330e783b68dp-20, -0x1.d8734effa0899p-21, 0, 0, 0, 0, 0},
    {0x1.8bd70030fdbb5p-21, 0x1.6b447cfbfdafbp-20, 0x1.3575bda2ade0ap-19, 0x1.d1fa89814f472p-19, 0x1.24d2655b92a68p-18, 0x1.26743d3aaa95dp-18, 0x1.d8eaec9ca4e71p-19, 0x1.3bc6e11d0cea0p-19, 0x1.73983b3cf9b5bp-20, 0x1.954d22fded86fp-21, 0x1.a7eb0561ad52ep-22, 0, 0, 0, 0, 0},
    {-0x1.db07d80652bdfp-22, -0x1.b5e48bb3f72acp-21, -0x1.77f0dd1fed22cp-20, -0x1.1e8307fa83f7cp-19, -0x1.6e0e37479b39ap-19, -0x1.76e5e916b2448p-19, -0x1.3215aca181962p-19, -0x1.9dd2723d249a6p-20, -0x1.eacd928531738p-21, -0x1.0cddb24d749a4p-21, -0x1.19e54066da1ddp-22, 0, 0, 0, 0, 0},
    {0x1.3663000c990a0p-21, 0x1.2152df804d7f6p-20, 0x1.fac8b1e129c5ep-20, 0x1.8f1799a736283p-19, 0x1.0b4c3bb70863fp-18, 0x1.21f7809aa1651p-18, 0x1.f56503641c97bp-19, 0x1.631b1246fca93p-19, 0x1.b2cb2e05d7bc3p-20, 0x1.e5932b410e433p-21, 0x1.0143b702eb3b7p-21, 0, 0, 0, 0, 0},
    {-0x1.7b3fd87e400acp-22, -0x1.62a1ad6d58ab5p-21, -0x1.38557b674cb53p-20, -0x1.f066496f2d740p-20, -0x1.50ba8e9f9e96dp-19, -0x1.72c5317459875p-19, -0x1.4524bb0cd6506p-19, -0x1.d1b2053b220a1p-20, -0x1.1f3413cc43f0fp-20, -0x1.422363504eef8p-21, -0x1.5627d7d88b2cep-22, 0, 0, 0, 0, 0},
};
constexpr double kQ3[12] = {0x1.c71c71c71c71cp-5, -0x1.5555555555555p-7, 0x1.b4e81b4e81a3ep-10, -0x1.e573ac901466bp-13, 0x1.db8b6f8f65cbep-16, -0x1.a01a0116c9a07p-19, 0x1.48c5799e03084p-22, -0x1.d96c0ac26ced5p-26, 0x1.38e5451c1c10ap-29, -0x1.7c942526e1287p-33, 0x1.9cc8eff3c9671p-37, -0x1.3ed8f548f8836p-41};
constexpr double kR[7] = {0x1.5555555555558p-1, 0x1.99999999951f5p-2, 0x1.2492492e0b70cp-2, 0x1.c71c62c42db89p-3, 0x1.7462be245eae3p-3, 0x1.39fd25d62ab23p-3, 0x1.2b6776a1bf0b9p-3};
constexpr double kE[11] = {0x1.0000000000000p-1, 0x1.5555555555557p-3, 0x1.5555555555556p-5, 0x1.111111110ff8bp-7, 0x1.6c16c16c16214p-10, 0x1.a01a01ac9de9ep-13, 0x1.a01a01a74077ap-16, 0x1.71ddfff6573d6p-19, 0x1.27e4da1e12fb1p-22, 0x1.af5282aacdb2ep-26, 0x1.1f75a3caadff5p-29};
// gamma and ln 2 in two parts; ln2_hi * k is exact for |k| < 2^11.
constexpr double kGammaHi = 0x1.2788cfc6fb619p-1, kGammaLo = -0x1.6cb90701fbfabp-58;
constexpr double kLn2Hi = 0x1.62e42fefa3800p-1, kLn2Lo = 0x1.ef35793c76730p-45;
constexpr int kBinades = 11;

// The integer k held in a double (|k| < 2^51) and back, through the bits
// of 1.5 * 2^52 + k.
constexpr double kShifter = 0x1.8p52;
constexpr long long kShifterBits = 0x4338000000000000ll;
inline vd to_double(vi k) { return (vd)(k + kShifterBits) - kShifter; }

// ln x = hi + lo for normal x > 0, within about 2^-62 of ln x: x = 2^k m,
// m in [sqrt(1/2), sqrt(2)), f = m - 1 exact, ln m = 2 atanh(s) for s =
// f / (2 + f) = sh + sl.
struct Log {
  vd hi, lo;
  explicit Log(vd x) {
    // In unsigned lanes where they may wrap (the lanes of other ranges).
    const vu bits = (vu)x;
    const vi k = (vi)(bits - 0x3fe6a09e667f3bcdull) >> 52;
    const vd f = (vd)(bits - ((vu)k << 52)) - 1.0;
    vd dl;
    const vd dh = fast_two_sum(broadcast(2.0), f, dl);
    const vd inv = 1.0 / dh;
    const vd sh = f * inv;
    // f - sh (dh + dl): f - sh dh is exact (the product is within a few
    // ulps of f), and so is the product's error.
    const vd p = sh * dh;
    const vd sl = (((f - p) - product_error(sh, dh, p)) - sh * dl) * inv;
    const vd z = sh * sh;
    const vd kd = to_double(k);
    vd e;
    hi = fast_two_sum(kd * kLn2Hi, 2.0 * sh, e);
    lo = e + (kd * kLn2Lo + (2.0 * sl + (sh * z) * horner<false>(z, kR)));
  }
};

inline vd below_half(vd x) {
  const Log ln(x);
  const vd x2 = x * x;
  const vd x2l = product_error(x, x, x2);
  vd e1, e2, e3;
  const vd s1 = two_sum(broadcast(-kGammaHi), x, e1);
  const vd s2 = two_sum(s1, -0.25 * x2, e2);
  const vd s3 = two_sum(s2, -ln.hi, e3);
  const vd small = ((x2 * x) * horner<false>(x, kQ3) - 0.25 * x2l) - (ln.lo + kGammaLo);
  return s3 + (((e1 + e2) + e3) + small);
}

// The binade of each lane (its index into the tables, the lanes below 1/2
// or beyond the last binade taken to the nearest one) and the position t
// within it, exact.
struct Position {
  vu idx;  // into the tables' rows
  vd t;
  explicit Position(vd x) {
    const vi bits = (vi)x;
    vi e = (bits >> 52) - 1022;
    e = e < 0 ? 0 : e;
    e = e >= kBinades ? kBinades - 1 : e;
    idx = (vu)e;
    t = (vd)((bits & 0x000fffffffffffffll) | 0x3ff0000000000000ll) - 1.5;
  }
};

// The polynomial of h from its coefficient of t^first on, over t^first.
inline vd h_from(const Position& at, int first) {
  vd hp = pick(kExpInt1H[kHDegree], at.idx);
#pragma GCC unroll 32
  for (int j = kHDegree - 1; j >= first; --j) hp = hp * at.t + pick(kExpInt1H[j], at.idx);
  return hp;
}

inline vd from_half(vd x) {
  const Position at(x);
  // h = hh + hl and e^r = eh + el with the low parts below an ulp of the
  // high ones, so that the low parts' own roundings cost nothing.
  vd hl;
  const vd hh = fast_two_sum(pick(kExpInt1H[0], at.idx), at.t * h_from(at, 1) + pick(kExpInt1HLow, at.idx), hl);
  // e^-x = 2^-k e^r, r = k ln 2 - x = rh + rl; k ln2_hi - x is exact.
  const vd ks = x * 0x1.71547652b82fep0 + kShifter;
  const vu k = (vu)ks - static_cast<unsigned long long>(kShifterBits);
  const vd kd = ks - kShifter;
  vd rl;
  const vd rh = two_sum(kd * kLn2Hi - x, kd * kLn2Lo, rl);
  vd e0, el;
  const vd e1 = fast_two_sum(broadcast(1.0), rh, e0);
  const vd eh = fast_two_sum(e1, e0 + ((rh * rh) * horner<false>(rh, kE) + rl * (1.0 + rh)), el);
  // (eh + el)(hh + hl) = p + pl, over x = q + ql.
  const vd p = eh * hh;
  const vd pl = product_error(eh, hh, p) + (eh * hl + el * hh);
  const vd inv = 1.0 / x;
  const vd q = p * inv;
  const vd qx = q * x;
  const vd ql = (((p - qx) - product_error(q, x, qx)) + pl) * inv;
  const vd scale = (vd)((1023ull - k) << 52);
  return (q + ql) * scale;
}

inline vu covered(vd x) { return (vu)(x >= 0x1p-1022) & (vu)(x <= 700.0); }

inline vd form(vd x) {
  const vu small = (vu)(x < 0.5);
  vd r;
  if (!any(~small)) r = below_half(x);
  else if (!any(small)) r = from_half(x);
  else r = small ? below_half(x) : from_half(x);
  return only(covered(x), r);
}

// For single precision: the same terms in plain double arithmetic on
// SLEEF's logarithm and exponential, within about 2^-50 before the
// rounding to float.
inline vd form_float(vd x) {
  const vu small = (vu)(x < 0.5);
  vd r = broadcast(0.0);
  if (any(small)) {
    const vd s = (x - kGammaHi) + (x * x) * (-0.25 + x * horner<false>(x, kQ3));
    r = s - RVN_LANES_SLEEF(log, u10)(x);
  }
  if (any(~small)) {
    const vd big = RVN_LANES_SLEEF(exp, u10)(-x) * h_from(Position(x), 0) / x;
    r = small ? r : big;
  }
  return only(covered(x), r);
}

}  // namespace expint1

inline vd expint1_d(vd x) { return expint1::form(x); }
inline vd expint1_d_la(vd x) { return expint1::form(x); }
inline vf expint1_f(vf x) { return through_double<expint1::form_float>(x); }
inline vf expint1_f_la(vf x) { return through_double<expint1::form_float>(x); }

}  // namespace rvn::standin::vml::simd
