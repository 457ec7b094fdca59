// Vector forms of the error functions and the normal distribution, a
// register at a time: erf near zero as x times a polynomial in x^2, erfc
// elsewhere as e^(-x^2) times erfcx(x) = e^(x^2) erfc(x), the latter a
// polynomial about the middle of one of twelve intervals picked by the
// exponent and top fraction bit of |x|, the former from an exponential of
// this file's own that keeps x^2 in two parts, so that the tail keeps its
// relative accuracy. Only the last addition rounds at full weight: the
// double results stay within about an ulp of the exact values (0.88 for
// erf, 0.96 for erfc, 1.03 for the normal distribution, the most measured
// over a million arguments). Lanes the forms do not cover (zeros,
// subnormals, infinities, NaNs, erfc beyond 26.6 and the normal
// distribution below -37.6, where the results leave the normal
// range) give a NaN, which sends them to the element kernel.
// The lower accuracies' entries are in lanes_erf_la_float.hpp.
#pragma once

#include <cfloat>
#include <cstdint>

#include "lanes.hpp"
#include "lanes_real.hpp"

namespace rvn::standin::vml::simd {

namespace erf_forms {

// erfcx(x) on [1/2, 32) by intervals [2^e, 1.5 2^e) and [1.5 2^e, 2^(e+1)):
// about the interval's middle m, erfcx(m + t) = c0 + c0l + t S(t), c0 + c0l
// erfcx(m) in two parts, S of degree 17 interpolated at Chebyshev nodes
// (tools/fit_erf.py, 50 digits) with its coefficients rounded, S's constant one
// in two parts: within 2^-58.1 of erfcx over every interval. Rows: m, c0,
// c0l, then S's coefficients from the constant one up.
constexpr int kTailDegree = 17;
alignas(64) constexpr double kTail[kTailDegree + 4][16] = {
    {0x1.4000000000000p-1, 0x1.c000000000000p-1, 0x1.4000000000000p+0, 0x1.c000000000000p+0, 0x1.4000000000000p+1, 0x1.c000000000000p+1, 0x1.4000000000000p+2, 0x1.c000000000000p+2, 0x1.4000000000000p+3, 0x1.c000000000000p+3, 0x1.4000000000000p+4, 0x1.c000000000000p+4, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // mid
    {0x1.1d16b5809eaf6p-1, 0x1.db747ee409ac5p-2, 0x1.78a692138767ap-2, 0x1.23cfc2f1dc7e0p-2, 0x1.afbb3f3b7343bp-3, 0x1.3e0a99a0ee914p-3, 0x1.c57239e943d1ap-4, 0x1.46dc6bf900f68p-4, 0x1.cbe831f997124p-5, 0x1.494bb2ce2924fp-5, 0x1.cd9bc89b73548p-6, 0x1.49ebde7878139p-6, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // c0
    {0x1.043e5f49b4044p-55, -0x1.55a083acba9f3p-56, 0x1.4797400f19192p-63, 0x1.3b1040eb318c2p-57, -0x1.9f40bca142466p-58, -0x1.902cb7976c65ep-60, -0x1.0e682190858dbp-59, -0x1.9c3bae12ae446p-59, -0x1.ed815e254e295p-60, 0x1.5741133d175cep-59, -0x1.c826601a2f019p-65, -0x1.d95a8796b0b9fp-62, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // c0l
    {-0x1.babd0e4f1a24dp-2, -0x1.4369f60195edcp-2, -0x1.abaacdbfa8b07p-3, -0x1.0c3d538446447p-3, -0x1.3086d7f01ac85p-4, -0x1.5285d2eb1ef74p-5, -0x1.5d843497d4f3ap-6, -0x1.6e4b45246f91fp-7, -0x1.6c55c82b4b6b8p-8, -0x1.76711f8b6cf4dp-9, -0x1.705e8c0688050p-10, -0x1.7892d6052da5dp-11, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s0
    {0x1.2577420fcd07dp-2, 0x1.80ef8f454cf88p-3, 0x1.b56f45eef7e58p-4, 0x1.c8d0cef0f810dp-5, 0x1.98958a7a8e4a3p-6, 0x1.5d581133378edp-7, 0x1.08cf82b79a11cp-8, 0x1.96a3de47d5b16p-10, 0x1.1f3df0de32f5ep-11, 0x1.a8b73429cebccp-13, 0x1.259993494e472p-14, 0x1.ad8ccfc089fa9p-16, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s1
    {-0x1.59c35c06f7ffep-3, -0x1.9d5868de0b581p-4, -0x1.9b635ac624ad5p-5, -0x1.6cb52fe48945fp-6, -0x1.0632076809dfcp-7, -0x1.5e5d7e9899181p-9, -0x1.8abc198707c8fp-11, -0x1.bf5070ee19215p-13, -0x1.c2c9072e92b93p-15, -0x1.e08bef3ab51e5p-17, -0x1.d36fe3dd900acp-19, -0x1.e9ab4c8d1c29fp-21, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s2
    {0x1.72d46a9b3f0fap-4, 0x1.9831c2c85003fp-5, 0x1.68a25a6641f25p-6, 0x1.13648a11ffe73p-7, 0x1.435c04e207ca1p-9, 0x1.5632136d8cce2p-11, 0x1.219f2c3353400p-13, 0x1.e7af6eeff686ep-16, 0x1.60131845d0396p-18, 0x1.0f30b59c108e6p-20, 0x1.73a4ded43df96p-23, 0x1.16ecc51155d10p-25, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s3
    {-0x1.6fce5df0ba11ap-5, -0x1.779dd2a3da23dp-6, -0x1.299636d6c5895p-7, -0x1.8bf716a8eabedp-9, -0x1.809ce8ab533f2p-11, -0x1.460abd6b25b16p-13, -0x1.a2a81d24c9f37p-16, -0x1.078bfe34def9ep-18, -0x1.11b748bb0e823p-21, -0x1.3156aeb807763p-24, -0x1.271eee810e1c9p-27, -0x1.3d8fbf04c9cb5p-30, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s4
    {0x1.552fe700068d8p-6, 0x1.452648d62b706p-7, 0x1.d1b695aabbf6bp-9, 0x1.106bd5c04334ap-10, 0x1.ba8a67cfbec36p-13, 0x1.2f839e543f10bp-15, 0x1.2a41152e3ac10p-18, 0x1.1a6f6b7a03a1cp-21, 0x1.a7aa3a005aee5p-25, 0x1.56f43e58b0505p-28, 0x1.d42321f852103p-32, 0x1.6952918712236p-35, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s5
    {-0x1.2a7f4fb7adbd0p-7, -0x1.0ab3832b9a70bp-8, -0x1.5b8bc94c61ce7p-10, -0x1.6838884ab6b74p-12, -0x1.edd423990bb19p-15, -0x1.146bc4068afa5p-17, -0x1.a3193cf5f9063p-21, -0x1.2c2db9dd62290p-24, -0x1.4669c8639a1a7p-28, -0x1.8046e78ccc2a8p-32, -0x1.72d795993f591p-36, -0x1.9adb10afbf133p-40, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s6
    {0x1.efd03c2d4084ep-9, 0x1.a0ef7ee62fbe2p-10, 0x1.f0fe6fb5fda17p-12, 0x1.cb4c687e4d0dcp-14, 0x1.0bcba32023bcep-16, 0x1.ed2a967427703p-20, 0x1.228a789eeebcap-23, 0x1.3c768d8466727p-27, 0x1.f4bfefd3c784ap-32, 0x1.ad8cef58fbe66p-36, 0x1.2569bb92044e9p-40, 0x1.d2e2ed25bba80p-45, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s7
    {-0x1.88ef9972dbdfep-10, -0x1.37fe70bb1c754p-11, -0x1.55c07d22ba6cep-13, -0x1.1b2912cd4591fp-15, -0x1.1ad10db083879p-18, -0x1.af5d64ff5605dp-22, -0x1.8dabbac8b743bp-26, -0x1.4affe41fee06dp-30, -0x1.7e6cbb6c8ed41p-35, -0x1.df04ea936f879p-40, -0x1.cfbddbefa4e18p-45, -0x1.091cf86e66d11p-49, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s8
    {0x1.2a6ab02de3143p-11, 0x1.c0b37c20854d8p-13, 0x1.c570359a2553ep-15, 0x1.5273f34455fa6p-17, 0x1.234feeaba4645p-20, 0x1.724f937a19f6ap-24, 0x1.0cc74eb329875p-28, 0x1.57884c1a3f74bp-33, 0x1.22cd3f434003ap-38, 0x1.0a769f527895dp-43, 0x1.6e089846cc44dp-49, 0x1.2ce43b600eb51p-54, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s9
    {-0x1.b3e6320658934p-13, -0x1.370a70d727bf3p-14, -0x1.22fc407f216e9p-16, -0x1.88fb2f9628539p-19, -0x1.2514a1511da02p-22, -0x1.384521d8fd41ap-26, -0x1.66f79e0cc46bep-31, -0x1.61d8c4ba05ecbp-36, -0x1.b8602cb1f7e65p-42, -0x1.27c1be7286a35p-47, -0x1.20900a7cd4f2ap-53, -0x1.5548ff6495046p-59, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s10
    {0x1.3313a07baf42bp-14, 0x1.a0d3e3ada9fedp-16, 0x1.6a18bc456e252p-18, 0x1.bc10266fe8bdcp-21, 0x1.205d67cbb0ccbp-24, 0x1.02dd8cc654f11p-28, 0x1.d9d9849b0fc89p-34, 0x1.69c65f41bde53p-39, 0x1.4c0b15572f1b2p-45, 0x1.47821a64317a8p-51, 0x1.c670becae40a4p-58, 0x1.82dc63c097969p-64, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s11
    {-0x1.a2628a766a656p-16, -0x1.0e98ba467f3f4p-17, -0x1.b5bc783f183fdp-20, -0x1.e91de824ef291p-23, -0x1.15cbc8ca96cb6p-26, -0x1.a6384d8d57d73p-31, -0x1.3544de075d6e7p-36, -0x1.6f363c7db6616p-42, -0x1.f2d76572921cap-49, -0x1.69da8b54bdf07p-55, -0x1.659d73a7b3594p-62, -0x1.b64876aabf635p-69, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s12
    {0x1.143bb18b430a1p-17, 0x1.5513831b3dd2bp-19, 0x1.017d9f9a43fd0p-21, 0x1.06f149f192a60p-24, 0x1.0647a8cb9cd81p-28, 0x1.52f410ee2a5d1p-33, 0x1.8f39b2be3ab4cp-39, 0x1.7211ce81d4886p-45, 0x1.75063f932dffap-52, 0x1.8edc1b6772c54p-59, 0x1.18ecbbcb97cccp-66, 0x1.f03209ded083dp-74, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s13
    {-0x1.62318d7222800p-19, -0x1.a2190e62ddce5p-21, -0x1.273476d79d105p-23, -0x1.14469648ea1bfp-26, -0x1.e53297e19ce34p-31, -0x1.0bd3d4948d708p-35, -0x1.fb111742ce5ebp-42, -0x1.71962e3fe2be0p-48, -0x1.12a977d54f355p-55, -0x1.b53e9d4159f08p-63, -0x1.b25f067808b57p-71, -0x1.17acff0a26517p-78, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s14
    {0x1.b9c5b28d1378cp-21, 0x1.f339bccc5f7a4p-23, 0x1.4a63fad0a3320p-25, 0x1.1c1411c8eb513p-28, 0x1.b941bf9fd3c2cp-33, 0x1.a1728c99c6600p-38, 0x1.4085052585994p-44, 0x1.6f5bd8cdab26bp-51, 0x1.978bdba5e90e5p-59, 0x1.dfca45b680dc5p-67, 0x1.547165e5389bcp-75, 0x1.3c3e00814ec88p-83, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s15
    {-0x1.0e0542796e7f5p-22, -0x1.2458fac650080p-24, -0x1.70992408ca486p-27, -0x1.22ff27f8d9ef9p-30, -0x1.a0766f546afa8p-35, -0x1.4e13503be2edfp-40, -0x1.c0e9fe97387b3p-47, -0x1.84c556e25f5a0p-54, -0x1.62e1a12e5951bp-62, -0x1.1e9f724580b48p-70, -0x1.41b7d1431176cp-79, -0x1.888ab07c123e6p-88, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s16
    {0x1.3ff9c808290d8p-24, 0x1.4c7750bf5d7c7p-26, 0x1.8a11c11187ba5p-29, 0x1.1f273f461237bp-32, 0x1.6d44e3d3626e8p-37, 0x1.f9f6a3203133bp-43, 0x1.1585eb4108fc1p-49, 0x1.7cf41ccea8010p-57, 0x1.04dbb0860358cp-65, 0x1.38fa95856e446p-74, 0x1.f6e0f802099bbp-84, 0x1.bb43c13d8b2c6p-93, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},  // s17
};
// What rounding left of each s0 (their sum within 2^-58.1 of erfcx).
alignas(64) constexpr double kTailS0Lo[16] = {0x1.6fb8452342798p-56, -0x1.c2f23e0d16732p-58, 0x1.d70496230610ap-57, -0x1.e70e6ef7287d9p-57, -0x1.0fa71d718f060p-59, 0x1.b04628f4c2daep-59, 0x1.30f8de93d3259p-60, -0x1.8984a998e4f04p-61, -0x1.ee9f7ce9e7210p-63, -0x1.7ff06730a58d2p-64, 0x1.6d12da8257107p-64, 0x1.da38bd5cf0213p-65, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0};

// erf(x) = x (k + kl + u Q(u)) for u = x^2, |x| < 3/4: k + kl = 2/sqrt(pi)
// in two parts, Q of degree 10 interpolated at Chebyshev nodes of [0, 9/16]
// with its coefficients rounded, within 2^-57.1 of erf (tools/fit_erf.py).
constexpr double kTwoOverRootPi = 0x1.20dd750429b6dp+0, kTwoOverRootPiLo = 0x1.1ae3a914fed80p-56;
constexpr double kCentral[] = {-0x1.812746b0379e7p-2, 0x1.ce2f21a042be0p-4, -0x1.b82ce31288918p-6, 0x1.565bcd0e5ae8dp-8, -0x1.c02db3f962162p-11, 0x1.f9a325301e95cp-14, -0x1.f4d211e538ae3p-17, 0x1.b9df03093bec8p-20, -0x1.5eedd5a30f966p-23, 0x1.f16a3eff084cdp-27, -0x1.0aeb7f8019892p-30};
constexpr double kCentralEnd = 0.75;

// 2^(j/8) in two parts.
alignas(64) constexpr double kTwoToEighthsHi[8] = {0x1.0000000000000p+0, 0x1.172b83c7d517bp+0, 0x1.306fe0a31b715p+0, 0x1.4bfdad5362a27p+0, 0x1.6a09e667f3bcdp+0, 0x1.8ace5422aa0dbp+0, 0x1.ae89f995ad3adp+0, 0x1.d5818dcfba487p+0};
alignas(64) constexpr double kTwoToEighthsLo[8] = {0x0.0p+0, -0x1.19041b9d78a76p-55, 0x1.6f46ad23182e4p-55, 0x1.d4397afec42e2p-56, -0x1.bdd3413b26456p-54, 0x1.6e9f156864b27p-54, 0x1.7a1cd345dcc81p-54, 0x1.2ed02d75b3707p-55};

// The polynomial of x^2 that gives erf(x) / x less its two leading parts.
inline vd central_rest(vd u) {
  vd s = broadcast(kCentral[10]);
#pragma GCC unroll 10
  for (int k = 9; k >= 0; --k) s = mul_add(s, u, kCentral[k]);
  return mul_add(s, u, kTwoOverRootPiLo);
}

// erf(x) for |x| < 3/4 as p + pl, p rounded from the leading product.
struct Central {
  vd p, pl;
};
inline Central central(vd x) {
  const vd k = broadcast(kTwoOverRootPi);
  const vd p = x * k;
  return {p, mul_add(x, central_rest(x * x), product_error(x, k, p))};
}

// e^-(hi + lo) = 2^m (Th + Tl) (1 + q), hi in [0, 710), lo below ulp(hi):
// hi + lo = (8 m + j) ln2 / 8 - r, |r| <= ln2 / 16, r taken off exactly
// with ln2/8 in two parts (the first of 39 bits, so that its product with
// the multiple is exact), and e^r - 1 from its Taylor series to r^9
// (within 2^-62; within 2^-57 where the caller rounds in another direction
// and |r| reaches ln2 / 8). scale is 2^m.
struct Exponential {
  vd th, tl, q, scale;
};
inline Exponential exp_minus(vd hi, vd lo) {
  constexpr double shifter = 0x1.8p52;
  const vd s = mul_add(hi, broadcast(-0x1.71547652b82fep+3), shifter);
  const vd kd = s - shifter;
  const vd r = ((-hi - kd * 0x1.62e42fefa4000p-4) - kd * -0x1.8432a1b0e2634p-46) - lo;
  vd p = broadcast(0x1.71de3a556c734p-19);
  p = mul_add(p, r, 0x1.a01a01a01a01ap-16);
  p = mul_add(p, r, 0x1.a01a01a01a01ap-13);
  p = mul_add(p, r, 0x1.6c16c16c16c17p-10);
  p = mul_add(p, r, 0x1.1111111111111p-7);
  p = mul_add(p, r, 0x1.5555555555555p-5);
  p = mul_add(p, r, 0x1.5555555555555p-3);
  p = mul_add(p, r, 0.5);
  const vu bits = (vu)s - (vu)broadcast(shifter);
  const vu j = bits & 7u;
  const vu m = (vu)((vi)bits >> 3);
  vd th, tl;
  eighth(kTwoToEighthsHi, kTwoToEighthsLo, j, th, tl);
  return {th, tl, mul_add(r * r, p, r), (vd)((m + 1023u) << 52)};
}

// erfc(a) for a in [1/2, 32) whose e^(-a^2) is normal, given a^2 = hi +
// lo exactly. With Corrected, a is the rounded value of a + al, and
// erfcx(a + al) = erfcx(a) + al (2 a erfcx(a) - 2/sqrt(pi)) to first order
// (the derivative needs erfcx to a few digits only: the term is below
// 2^-52 of the result). The leading product of the table's and the
// polynomial's first parts is kept with its error, so that only the last
// addition and the scaling by 2^m round at full weight.
// The sum's two parts and the scale, for a caller that keeps them apart.
struct TailParts {
  vd p, rest, scale;
};
template <bool Corrected = false>
inline TailParts tail_parts(vd a, vd hi, vd lo, vd al = vd{}) {
  const vu idx = pick_index<12>(((vu)a >> 51) - 2044u);  // lanes the caller does not use read within the table
  const vd t = a - pick(kTail[0], idx);
  // S = s0 + t S1(t), S1 as its low eight terms plus t^8 its high nine
  // (two chains at once), and t s0 kept with its error: what S's own
  // rounding would cost stays a small part of erfcx - c0.
  vd lo8 = pick(kTail[11], idx), hi9 = pick(kTail[kTailDegree + 3], idx);
#pragma GCC unroll 8
  for (int k = 7; k >= 0; --k) {
    if (k < 7) lo8 = mul_add(lo8, t, pick(kTail[4 + k], idx));
    hi9 = mul_add(hi9, t, pick(kTail[12 + k], idx));
  }
  const vd t2 = t * t, t4 = t2 * t2;
  const vd s1 = mul_add(hi9, t4 * t4, lo8);
  const vd s0 = pick(kTail[3], idx);
  const vd p0 = t * s0;
  const vd c0 = pick(kTail[1], idx);
  vd f1 = p0 + mul_add(t2, s1, mul_add(t, pick(kTailS0Lo, idx), product_error(t, s0, p0) + pick(kTail[2], idx)));  // erfcx(a) - c0
  if constexpr (Corrected) f1 = mul_add(al, mul_add(a + a, c0 + f1, -kTwoOverRootPi), f1);
  const Exponential e = exp_minus(hi, lo);
  const vd p = e.th * c0;
  const vd rest = mul_add(e.th, mul_add(c0 + f1, e.q, f1), mul_add(e.tl, c0, product_error(e.th, c0, p)));
  return {p, rest, e.scale};
}
template <bool Corrected = false>
inline vd tail(vd a, vd hi, vd lo, vd al = vd{}) {
  const TailParts t = tail_parts<Corrected>(a, hi, lo, al);
  return (t.p + t.rest) * t.scale;
}
inline vd plain_tail(vd a) {
  const vd hi = a * a;
  return tail(a, hi, product_error(a, a, hi));
}
// erfc(a) - e for e within a factor 2 of erfc(a): the leading part's
// difference is exact, so that the rest's error alone remains.
inline vd tail_less(vd a, vd e) {
  const vd hi = a * a;
  const TailParts t = tail_parts(a, hi, product_error(a, a, hi));
  return mul_add(t.rest, t.scale, mul_add(t.p, t.scale, -e));
}

inline vd min_d(vd a, double b) { return (vu)(a < b) ? a : broadcast(b); }

// The inner form where every lane is inner, the outer one where none is,
// both and a choice else.
template <class Inner, class Outer>
inline vd pieced(lanes_mask inner, Inner in, Outer out) {
  if (all_of(inner)) return in();
  const vd o = out();
  return any_of(inner) ? choose(inner, in(), o) : o;
}
// 1 - (erf + more) with erf from the central form, the leading difference
// kept with its error.
inline vd one_less(const Central& c, vd more) {
  const vd d = 1.0 - c.p;
  return d + (((1.0 - d) - c.p) - (c.pl + more));
}
// erfc(x) from e = erfc(|x|), and Phi(x) from e = Phi(-|x|).
inline vd erfc_by_sign(vd x, vd e) { return (vu)(x < 0.0) ? 2.0 - e : e; }
inline vd cdfnorm_by_sign(vd x, vd e) { return (vu)(x > 0.0) ? 1.0 - e : e; }
// The lanes a form covers: finite and normal; and those at most `end`
// (every normal finite lane below zero).
inline lanes_mask finite_normal_lanes(vd x) { return within(x, 0x1p-1022, 0x1.fffffffffffffp1023); }
inline lanes_mask up_to(vd x, double end) {
  return lanes_mask(within(x, 0x1p-1022, end) | (finite_normal_lanes(x) & ~positive(x)));
}

// The forms of the single-precision functions in double lanes, within
// 2^-32 before rounding to float: erfcx(m + t) on the same intervals from a
// degree-9 polynomial in t (interpolated as above, within 2^-32.2 over
// [1/2, 32)), e^r - 1 to r^5 (2^-36), erf(x) / x near zero from a degree-6
// polynomial in x^2 (2^-35.1 on |x| < 3/4); nothing is kept in two parts
// (tools/fit_erf.py).
alignas(64) constexpr double kTailFloat[10][16] = {
    {0x1.1d16b5809eb00p-1, 0x1.db747ee409accp-2, 0x1.78a6921387dacp-2, 0x1.23cfc2f1dc937p-2, 0x1.afbb3f3b86312p-3, 0x1.3e0a99a0f00ddp-3, 0x1.c57239e9d3df7p-4, 0x1.46dc6bf9068eap-4, 0x1.cbe831fad55d7p-5, 0x1.494bb2ce31e24p-5, 0x1.cd9bc89d07374p-6, 0x1.49ebde7881f7ap-6, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0},
    {-0x1.babd0e4f1a253p-2, -0x1.4369f60195edfp-2, -0x1.abaacdbfa8fa4p-3, -0x1.0c3d53844650ep-3, -0x1.3086d7f02449cp-4, -0x1.5285d2eb2037ep-5, -0x1.5d84349834feap-6, -0x1.6e4b452475544p-7, -0x1.6c55c82c3c3e2p-8, -0x1.76711f8b76a78p-9, -0x1.705e8c07c65a0p-10, -0x1.7892d60538ddap-11, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0},
    {0x1.2577420fbe62fp-2, 0x1.80ef8f4541f78p-3, 0x1.b56f45e958c79p-4, 0x1.c8d0ceeee075fp-5, 0x1.98958a044b7fap-6, 0x1.5d581120a32eap-7, 0x1.08cf80f5ae3a0p-8, 0x1.96a3de01ed9f4p-10, 0x1.1f3decfc3d549p-11, 0x1.a8b733bc9b391p-13, 0x1.25998e5c24473p-14, 0x1.ad8ccf44f3cc1p-16, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0},
    {-0x1.59c35c06ed4edp-3, -0x1.9d5868de03b7ep-4, -0x1.9b635ac289fb7p-5, -0x1.6cb52fe352874p-6, -0x1.0632072ca584bp-7, -0x1.5e5d7e88f1cd0p-9, -0x1.8abc172f1565fp-11, -0x1.bf5070a622d14p-13, -0x1.c2c9014e7ea77p-15, -0x1.e08beec1873e3p-17, -0x1.d36fdc1986f40p-19, -0x1.e9ab4c00f0e4ep-21, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0},
    {0x1.72d46b105f934p-4, 0x1.9831c32053fdfp-5, 0x1.68a265a29bfcbp-6, 0x1.13648e40a240cp-7, 0x1.435c7af3cf9c3p-9, 0x1.5632388b693c7p-11, 0x1.21a0ecd31426cp-13, 0x1.e7affa82575abp-16, 0x1.6016f683a7195p-18, 0x1.0f3122973c8a0p-20, 0x1.73a9c6dbca5a1p-23, 0x1.16ed4064cb127p-25, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0},
    {-0x1.6fce5e463e520p-5, -0x1.779dd2e0d916ep-6, -0x1.29963e0b06326p-7, -0x1.8bf71b8343505p-9, -0x1.809d5f44e3335p-11, -0x1.460adcb0dbeaep-13, -0x1.a2aa73665bedap-16, -0x1.078c460bdb4e5p-18, -0x1.11ba35faee017p-21, -0x1.315727a7abadfp-24, -0x1.2722cc7c06965p-27, -0x1.3d904ae479d50p-30, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0},
    {0x1.552e9f328795fp-6, 0x1.4525527f313d9p-7, 0x1.d1a6e09864258p-9, 0x1.1065fca4d7f8fp-10, 0x1.ba380d7209693p-13, 0x1.2f69b3da96a25p-15, 0x1.29a5106064711p-18, 0x1.1a3ec18442e77p-21, 0x1.a65280caa3c56p-25, 0x1.56a84bdc90d7bp-28, 0x1.d26f78abd08acp-32, 0x1.68fca4716fb13p-35, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0},
    {-0x1.2a7e606008b17p-7, -0x1.0ab2d872fb36ap-8, -0x1.5b81b6dc5a592p-10, -0x1.6831bef7cad47p-12, -0x1.ed81675100765p-15, -0x1.1455edbd8d01cp-17, -0x1.a24926c5d6d88p-21, -0x1.2bfba0896988dp-24, -0x1.4565b13bd9aaap-28, -0x1.7ff29fd3f8c7bp-32, -0x1.7180324d01647p-36, -0x1.9a799be89fa4ap-40, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0},
    {0x1.f2bcb81ff27a9p-9, 0x1.a32207821bb87p-10, 0x1.f9f0c91a19043p-12, 0x1.d1f6dad75506ep-14, 0x1.1777668ee25c5p-16, 0x1.fbe456e904b43p-20, 0x1.3883770ea4deap-23, 0x1.4a3fbf84829f7p-27, 0x1.1279dcedbbb03p-31, 0x1.c308dff6fb1ffp-36, 0x1.43e91caaf2836p-40, 0x1.eb2ea41ea0f4ap-45, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0},
    {-0x1.8b12231008603p-10, -0x1.3984512a6ad1fp-11, -0x1.5b7d686061a03p-13, -0x1.1f0755aa98e55p-15, -0x1.268bb5d009310p-18, -0x1.bbc66bb814bdcp-22, -0x1.aafc5f413c418p-26, -0x1.59319bf58fddbp-30, -0x1.a2e7807ce6339p-35, -0x1.f6dc97c3c45edp-40, -0x1.ffd1f95eeab5cp-45, -0x1.16e42be8f1558p-49, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0},
};
constexpr double kCentralFloat[] = {0x1.20dd75040cec4p+0, -0x1.81274661ca5c3p-2, 0x1.ce2efea776360p-4, -0x1.b827051379f15p-6, 0x1.55e3343fd3eb7p-8, -0x1.b624c9b06ee75p-11, 0x1.8d384f1f8881ap-14};

inline vd central_float(vd x) {
  const vd u = x * x;
  vd s = broadcast(kCentralFloat[6]);
#pragma GCC unroll 6
  for (int k = 5; k >= 0; --k) s = mul_add(s, u, kCentralFloat[k]);
  return x * s;
}
// erfc(a) for a in [1/2, 32) whose e^(-a^2) is normal.
inline vd tail_float(vd a) {
  const vu idx = pick_index<12>(((vu)a >> 51) - 2044u);
  const vd t = a - pick(kTail[0], idx);
  vd f = pick(kTailFloat[9], idx);
#pragma GCC unroll 9
  for (int k = 8; k >= 0; --k) f = mul_add(f, t, pick(kTailFloat[k], idx));
  constexpr double shifter = 0x1.8p52;
  const vd hi = a * a;
  const vd s = mul_add(hi, broadcast(-0x1.71547652b82fep+3), shifter);
  const vd kd = s - shifter;
  const vd r = (-hi - kd * 0x1.62e42fefa4000p-4) - kd * -0x1.8432a1b0e2634p-46;
  vd p = broadcast(1.0 / 120);
  p = mul_add(p, r, 1.0 / 24);
  p = mul_add(p, r, 1.0 / 6);
  p = mul_add(p, r, 0.5);
  p = mul_add(p, r, 1.0);
  const vu bits = (vu)s - (vu)broadcast(shifter);
  const vd th = eighth(kTwoToEighthsHi, bits & 7u);
  const vd scale = (vd)((((vu)((vi)bits >> 3)) + 1023u) << 52);
  return (f * th) * mul_add(p, r, 1.0) * scale;
}

}  // namespace erf_forms

// erf: the central form below 3/4, else 1 - erfc(|x|) with |x| held at
// 6.5 at most (the result is +-1 once rounded from 5.93 on). Below 2^-1000
// the central form's lower part falls among the subnormals, whose spacing
// costs up to half an ulp more: those lanes go to the element kernel.
// beyond(a) gives erf(a) for the magnitudes from 3/4 on.
constexpr double kErfLeast = 0x1p-1000;
template <class Beyond> inline vd erf_pieced(vd x, Beyond beyond) {
  using namespace erf_forms;
  const vd a = abs_d(x);
  const vd r = pieced(
      below(a, kCentralEnd),
      [&] {
        const Central c = central(x);
        return c.p + c.pl;
      },
      [&] { return with_sign_of(beyond(a), x); });
  return only(within(x, kErfLeast, 0x1.fffffffffffffp1023), r);
}
inline vd erf_d(vd x) {
  return erf_pieced(x, [](vd a) { return 1.0 - erf_forms::plain_tail(erf_forms::min_d(a, 6.5)); });
}

// erfc: below 1/2 in magnitude 1 - erf(x) with the leading difference
// kept with its error, else the tail form (2 - erfc(|x|) below zero).
inline vd erfc_d(vd x) {
  using namespace erf_forms;
  const vd a = abs_d(x);
  const vd r = pieced(
      below(a, 0.5), [&] { return one_less(central(x), broadcast(0.0)); },
      [&] { return erfc_by_sign(x, plain_tail(min_d(a, 26.6))); });
  return only(up_to(x, 26.6), r);
}

// Phi(x) = erfc(t) / 2 for t = -x / sqrt 2 = th + tl. In the tails the
// square is x^2 / 2 itself (halving is exact) and erfcx is corrected for
// tl; near zero erf(th + tl) = erf(th) + 2/sqrt(pi) e^(-th^2) tl, e^(-th^2)
// to first order. Without either, the rounding of t costs up to an ulp.
// Above the mean x is held at 9 at most (Phi is 1 once rounded from 8.3
// on); below, down to x = -37.6, where the result is no longer normal.
inline vd cdfnorm_d(vd x) {
  using namespace erf_forms;
  const vd xc = min_d(x, 9.0);
  const vd h = broadcast(-0x1.6a09e667f3bcdp-1);
  const vd th = xc * h;
  const vd tl = product_error(xc, h, th) + xc * 0x1.bdd3413b26456p-55;
  const vd a = abs_d(th);
  const vd r = pieced(
      below(a, 0.5), [&] { return 0.5 * one_less(central(th), kTwoOverRootPi * (tl - tl * (th * th))); },
      [&] {
        const vd sq = xc * xc;
        // a = |th|: its error is tl with th's sign taken off.
        const vd al = (vd)((vu)tl ^ ((vu)th & 0x8000000000000000ull));
        return cdfnorm_by_sign(x, 0.5 * tail<true>(a, 0.5 * sq, 0.5 * product_error(xc, xc, sq), al));
      });
  return only(up_to(-x, 37.6), r);
}

// As the double forms of the single-precision functions, on the shorter
// forms: erf held at 4.5 (1 once rounded to float from 3.9 on), erfc
// computed to 11 (no longer normal as a float from 10.1 on), Phi down to
// -15.5 (from -13.2 on) and held at 9, t = -x / sqrt 2 rounded once (2
// t^2 2^-53 of the result, below 2^-45).
inline vd erf_d_float(vd x) {
  using namespace erf_forms;
  const vd a = abs_d(x);
  const vd r = pieced(below(a, kCentralEnd), [&] { return central_float(x); },
                      [&] { return with_sign_of(1.0 - tail_float(min_d(a, 4.5)), x); });
  return only(finite_normal_lanes(x), r);
}
inline vd erfc_d_float(vd x) {
  using namespace erf_forms;
  const vd a = abs_d(x);
  const vd r = pieced(below(a, 0.5), [&] { return 1.0 - central_float(x); },
                      [&] { return erfc_by_sign(x, tail_float(min_d(a, 11.0))); });
  return only(up_to(x, 11.0), r);
}
inline vd cdfnorm_d_float(vd x) {
  using namespace erf_forms;
  const vd t = min_d(x, 9.0) * -0x1.6a09e667f3bcdp-1;
  const vd a = abs_d(t);
  const vd r = pieced(below(a, 0.5), [&] { return 0.5 - 0.5 * central_float(t); },
                      [&] { return cdfnorm_by_sign(x, 0.5 * tail_float(a)); });
  return only(up_to(-x, 15.5), r);
}

// The full accuracy's single entries: in float lanes where the tier fuses
// (erf_f_float and the others further on), else on the double forms above
// (erf_f_through_double and the others); forms.hpp defines erf_f, erfc_f
// and cdfnorm_f, inline, as the tier's choice (declared here for the forms
// that call them). The lower accuracies' entries are in
// lanes_erf_la_float.hpp.
vf erf_f(vf x);
vf erfc_f(vf x);
vf cdfnorm_f(vf x);
inline vf erf_f_through_double(vf x) { return through_double<erf_d_float>(x); }
inline vf erfc_f_through_double(vf x) { return through_double<erfc_d_float>(x); }
inline vf cdfnorm_f_through_double(vf x) { return through_double<cdfnorm_d_float>(x); }

// ------------------------------------------ single precision in float lanes
// The same pieces as the double forms, a float a lane, every step fused
// (so that they run from tier 7 alone): erf near zero as x (k + kl + u
// Q(u)), elsewhere e^(-a^2) erfcx(a) with a^2 in two parts, erfcx(m + t) =
// c0 + c0l + t S(t) about the middle m of one of 17 quarter binades from
// 1/2 to 9.3 (row_entry: a permute of two registers, at AVX2 of three),
// and e^(-hi - lo) = 2^(k/16) e^r with 2^(j/16) in two parts. The leading product of the table's and the interval's
// first parts keeps its error, so that the last addition rounds at full
// weight and the rest (at most an eighth of the result) at its own.
// erfc and the normal distribution stop where the float result leaves
// the normal range (erfc beyond 9.19, Phi below -13.0): those lanes come
// out subnormal and go to the element kernel, as do the operands that
// are not normal finite numbers.
namespace erf_floats {

// erfcx on [2^e (1 + q/4), 2^e (1 + (q + 1)/4)), e = -1..3, q = 0..3, the
// last interval cut at 9.3: S of degree 5 by least squares at Chebyshev
// points (tools/fit_erf.py, 50 digits), each coefficient rounded to float and the
// higher ones fitted again to what rounding left: with c0 + c0l erfcx(m)
// in two floats, within 2^-28.3 of erfcx on every interval (2^-30 or less
// on most). Rows: m, c0, c0l, then S's coefficients from the constant one
// up; lanes 17 to 31 unused.
constexpr int kDegree = 5;
alignas(64) constexpr float kTail[kDegree + 4][32] = {
{0x1.200000p-1f, 0x1.600000p-1f, 0x1.a00000p-1f, 0x1.e00000p-1f, 0x1.200000p+0f, 0x1.600000p+0f, 0x1.a00000p+0f, 0x1.e00000p+0f, 0x1.200000p+1f, 0x1.600000p+1f, 0x1.a00000p+1f, 0x1.e00000p+1f, 0x1.200000p+2f, 0x1.600000p+2f, 0x1.a00000p+2f, 0x1.e00000p+2f, 0x1.200000p+3f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f},  // mid
    {0x1.2b84f0p-1f, 0x1.0fce4ep-1f, 0x1.f07240p-2f, 0x1.c7f814p-2f, 0x1.9531e0p-2f, 0x1.5f88f6p-2f, 0x1.3583f6p-2f, 0x1.13e574p-2f, 0x1.d94446p-3f, 0x1.8c9eb6p-3f, 0x1.54a7a0p-3f, 0x1.2a2af2p-3f, 0x1.f5b2a0p-4f, 0x1.9d8a90p-4f, 0x1.5f75c4p-4f, 0x1.317430p-4f, 0x1.fe6cc4p-5f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f},  // c0
    {0x1.db853ep-27f, 0x1.2dbac4p-26f, -0x1.4a640ep-31f, -0x1.f63784p-28f, 0x1.362936p-27f, -0x1.a18712p-27f, 0x1.910c9ep-28f, 0x1.db0240p-29f, 0x1.ac4f26p-28f, 0x1.1fe4fap-28f, 0x1.1a9768p-28f, -0x1.8fadb4p-29f, 0x1.273d32p-30f, -0x1.baf61ap-29f, 0x1.74b8b8p-31f, -0x1.64e566p-29f, 0x1.41f2a8p-30f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f},  // c0l
    {-0x1.e18ab8p-2f, -0x1.97fe7cp-2f, -0x1.5cbc2cp-2f, -0x1.2c84b0p-2f, -0x1.e78b36p-3f, -0x1.797a64p-3f, -0x1.2b11e6p-3f, -0x1.e36580p-4f, -0x1.6a70d2p-4f, -0x1.030578p-4f, -0x1.82a852p-5f, -0x1.2aa650p-5f, -0x1.aa3eb8p-6f, -0x1.238ca8p-6f, -0x1.a6e2d0p-7f, -0x1.404456p-7f, -0x1.c0466ap-8f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f},  // s0
    {0x1.482bdap-2f, 0x1.071da8p-2f, 0x1.aa32b8p-3f, 0x1.5c775ep-3f, 0x1.05e726p-3f, 0x1.701342p-4f, 0x1.0a15acp-4f, 0x1.8a6efep-5f, 0x1.061568p-5f, 0x1.43b98cp-6f, 0x1.a7eddcp-7f, 0x1.22f066p-7f, 0x1.62c12ep-8f, 0x1.95252cp-9f, 0x1.f75ef8p-10f, 0x1.4d07bcp-10f, 0x1.876370p-11f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f},  // s1
    {-0x1.8be586p-3f, -0x1.2eccfep-3f, -0x1.d440e6p-4f, -0x1.6dc45ap-4f, -0x1.0132d2p-4f, -0x1.4bcbfap-5f, -0x1.ba0604p-6f, -0x1.2efc32p-6f, -0x1.6883f4p-7f, -0x1.84e8f8p-8f, -0x1.c24b38p-9f, -0x1.14354ap-9f, -0x1.218a86p-10f, -0x1.15942ap-11f, -0x1.2875eap-12f, -0x1.5781eep-13f, -0x1.53c198p-14f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f},  // s2
    {0x1.b1a1dep-4f, 0x1.3e0d9cp-4f, 0x1.d7f4fep-5f, 0x1.61feb2p-5f, 0x1.d4e122p-6f, 0x1.17ee06p-6f, 0x1.5a1510p-7f, 0x1.b99b4cp-8f, 0x1.da5446p-9f, 0x1.c2c4e8p-10f, 0x1.d086aap-11f, 0x1.fff18ep-12f, 0x1.d00016p-13f, 0x1.774c50p-14f, 0x1.59b0c8p-15f, 0x1.5f888ep-16f, 0x1.254fdep-17f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f},  // s3
    {-0x1.cfeb96p-5f, -0x1.374cc8p-5f, -0x1.b43318p-6f, -0x1.5a75fap-6f, -0x1.94519ep-7f, -0x1.c1c010p-8f, -0x1.fc80ecp-9f, -0x1.2edd34p-9f, -0x1.2d9b38p-10f, -0x1.fc933ep-12f, -0x1.d438aap-13f, -0x1.d04d3ap-14f, -0x1.72a094p-15f, -0x1.fb0d5ap-17f, -0x1.935684p-18f, -0x1.67d588p-19f, -0x1.ef7f9cp-21f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f},  // s4
    {0x1.9eff5ap-6f, 0x1.1bb120p-6f, 0x1.7e6d24p-7f, 0x1.10e9aep-7f, 0x1.49795ap-8f, 0x1.4f0606p-9f, 0x1.6ccf64p-10f, 0x1.923454p-11f, 0x1.7172c4p-12f, 0x1.153f04p-13f, 0x1.c97eb0p-15f, 0x1.9bb026p-16f, 0x1.1f0892p-17f, 0x1.4d99bap-19f, 0x1.cc4966p-21f, 0x1.6ab168p-22f, 0x1.0c3da0p-23f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f, 0x0p+0f},  // s5
};
// erf(x) = x (k + kl + u Q(u)), u = x^2 and |x| < 3/4: k + kl = 2/sqrt(pi)
// in two floats, Q of degree 5 fitted as above on u in [0, 9/16], within
// 2^-31.1 of erf (tools/fit_erf.py).
constexpr float kRootPi = 0x1.20dd76p+0f, kRootPiLo = -0x1.f7ac92p-25f;
constexpr float kCentral[] = {-0x1.812746p-2f, 0x1.ce2ebap-4f, -0x1.b81b96p-6f,
                              0x1.552330p-8f,  -0x1.ab450cp-11f, 0x1.544506p-14f};
constexpr float kCentralEnd = 0.75f;
// ln2/16 in two floats (their sum within 2^-52 of it); 1/sqrt 2 in two.
constexpr float kLn2By16 = 0x1.62e430p-5f, kLn2By16Lo = -0x1.05c610p-33f, kSixteenByLn2 = 0x1.715476p+4f;
constexpr float kRootHalf = 0x1.6a09e6p-1f, kRootHalfLo = 0x1.9fcef4p-27f;

// A value as hi + lo, lo far below hi's ulp.
struct Pair {
  vf hi, lo;
};
// erf(x) for |x| < 3/4: hi the leading product rounded, lo the rest.
inline Pair central(vf x) {
  const vf u = x * x;
  const vf q = horner(u, kCentral);
  const vf k = broadcast(kRootPi);
  const vf p = x * k;
  // x^2 - u to first order in Q: the square's rounding would cost up to
  // 0.16 ulp near 3/4.
  const vf rest = fused_mul_add(q, u, fused_mul_add(q, product_error(x, x, u), broadcast(kRootPiLo)));
  return {p, fused_mul_add(x, rest, product_error(x, k, p))};
}
// c - (v.hi + v.lo) for c = 1 or 2 above v.hi, the leading difference with
// its error.
inline vf minus(float c, const Pair& v) {
  const vf d = broadcast(c) - v.hi;
  return d + (((broadcast(c) - d) - v.hi) - v.lo);
}

// erfc(a) = 2^m (hi + lo) for a in [1/2, 9.3] given a^2 = hi + lo exactly.
// With Corrected, a is the rounded value of a + al, and erfcx moves by al
// (2 a erfcx(a) - 2/sqrt(pi)) to first order. The reduction of the
// exponential to r = -hi - k ln2/16 is exact in its first step (the fused
// product's difference from hi has at most 24 bits); e^r - 1 from its
// series to r^4 (|r| <= ln2/32: within 2^-32).
struct Scaled {
  Pair v;
  vf m;
};
template <bool Corrected = false>
inline Scaled tail(vf a, vf hi, vf lo, vf al = broadcast(0.0f)) {
  // The interval from the exponent and the top two fraction bits.
  const row_index idx = row_index_of((float_ints)(((vuf)a >> 21) - 504u));
  const vf t = a - row_entry(kTail[0], idx);  // exact: a and m share the binade
  vf s = row_entry(kTail[kDegree + 3], idx);
#pragma GCC unroll 5
  for (int k = kDegree + 2; k >= 3; --k) s = fused_mul_add(s, t, row_entry(kTail[k], idx));
  const vf c0 = row_entry(kTail[1], idx);
  vf f1 = fused_mul_add(t, s, row_entry(kTail[2], idx));  // erfcx(a) - c0
  if constexpr (Corrected) f1 = fused_mul_add(al, fused_mul_add(a + a, c0 + f1, broadcast(-kRootPi)), f1);
  const vf kd = nearest_integral(hi * -kSixteenByLn2);
  const vf r = fused_mul_add(kd, broadcast(-kLn2By16Lo), fused_mul_add(kd, broadcast(-kLn2By16), -hi)) - lo;
  constexpr float series[] = {0.5f, 1.0f / 6, 1.0f / 24};
  const vf q = fused_mul_add(r * r, horner(r, series), r);
  const float_ints ki = (float_ints)rounded_ints(kd);  // its low four bits pick the sixteenth
  const vf th = sixteenth(kTwoToSixteenthsHiF, ki);
  const vf tl = sixteenth(kTwoToSixteenthsLoF, ki);
  const vf p = th * c0;
  const vf rest = fused_mul_add(th, fused_mul_add(c0 + f1, q, f1), fused_mul_add(tl, c0, product_error(th, c0, p)));
  return {{p, rest}, floor_integral(kd * 0.0625f)};
}
inline Scaled plain_tail(vf a) {
  const vf hi = a * a;
  return tail(a, hi, product_error(a, a, hi));
}
inline vf value(const Scaled& e) { return scaled_by(e.v.hi + e.v.lo, e.m); }
inline Pair parts(const Scaled& e) { return {scaled_by(e.v.hi, e.m), scaled_by(e.v.lo, e.m)}; }
// e's value, and c less it in the lanes of `less_in`: each form alone where
// every lane or none takes it.
inline vf by_sign(float_lanes less_in, const Scaled& e, float c) {
  if (!any_of(less_in)) return value(e);
  const vf d = minus(c, parts(e));
  return all_of(less_in) ? d : choose(less_in, d, value(e));
}

// The inner form where every lane is inner, the outer one where none is,
// both and a choice else; NaN where x is not a normal finite number.
template <class Inner, class Outer>
inline vf pieced(vf x, float_lanes inner, Inner in, Outer out) {
  vf r;
  if (all_of(inner)) {
    r = in();
  } else {
    r = out();
    if (any_of(inner)) r = choose(inner, in(), r);
  }
  return choose(not_normal_lanes(x), broadcast(__builtin_nanf("")), r);
}

}  // namespace erf_floats

// erf: the central form below 3/4, else beyond(|x|) (erf of it), here 1 -
// erfc(|x|) with |x| held at 4 (1 once rounded from 3.92 on).
template <class Beyond> inline vf erf_f_float_pieced(vf x, Beyond beyond) {
  using namespace erf_floats;
  const vf a = magnitude(x);
  return pieced(
      x, (float_lanes)quiet_less(a, broadcast(kCentralEnd)),
      [&] {
        const Pair c = central(x);
        return c.hi + c.lo;
      },
      [&] { return differing_bits(beyond(a), sign_bits(x)); });
}
inline vf erf_f_float(vf x) {
  using namespace erf_floats;
  return erf_f_float_pieced(x, [](vf a) { return minus(1.0f, parts(plain_tail(min_of(a, broadcast(4.0f))))); });
}
// erfc: below 1/2 in magnitude 1 - erf(x), else the tail (2 less it below
// zero); |x| held at 9.3, where the result is subnormal.
inline vf erfc_f_float(vf x) {
  using namespace erf_floats;
  const vf a = magnitude(x);
  return pieced(
      x, (float_lanes)quiet_less(a, broadcast(0.5f)), [&] { return minus(1.0f, central(x)); },
      [&] {
        return by_sign((float_lanes)quiet_less(x, broadcast(0.0f)), plain_tail(min_of(a, broadcast(9.3f))), 2.0f);
      });
}
// Phi(x) = erfc(t) / 2 for t = -x / sqrt 2 = th + tl, as the double form:
// the tails on x^2 / 2 itself with erfcx corrected for tl, near zero
// erf(th + tl) = erf(th) + 2/sqrt(pi) e^(-th^2) tl. x held within [-13.1,
// 6] (Phi subnormal below, 1 once rounded from 5.5 on).
inline vf cdfnorm_f_float(vf x) {
  using namespace erf_floats;
  const vf xc = max_of(min_of(x, broadcast(6.0f)), broadcast(-13.1f));
  const vf h = broadcast(-kRootHalf);
  const vf th = xc * h;
  const vf tl = fused_mul_add(xc, broadcast(-kRootHalfLo), product_error(xc, h, th));
  const vf a = magnitude(th);
  return pieced(
      x, (float_lanes)quiet_less(a, broadcast(0.5f)),
      [&] {
        Pair c = central(th);
        c.lo = c.lo + kRootPi * (tl - tl * (th * th));
        return 0.5f * minus(1.0f, c);
      },
      [&] {
        const vf half = 0.5f * xc, sq = xc * half;  // x^2 / 2 and its error
        const vf al = differing_bits(tl, sign_bits(th));  // a's error: th's sign taken off
        Scaled e = tail<true>(a, sq, product_error(xc, half, sq), al);
        e.m = e.m - 1.0f;
        return by_sign((float_lanes)quiet_greater(x, broadcast(0.0f)), e, 1.0f);
      });
}

}  // namespace rvn::standin::vml::simd

