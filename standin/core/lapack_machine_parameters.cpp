// The legacy single-precision machine-parameter routines of the core
// stand-in (slamc1, slamc2, slamc4, slamc5).

#include <cfloat>
#include <cmath>

#include "export.hpp"
#include "rvn/core/lapack.h"

// The published discovery loops, run in single precision with every
// intermediate value stored, as the routines' own slamc3 forces.
namespace {
float stored(float a, float b) {
  volatile float s = a + b;
  return s;
}
}  // namespace

// IEEE single precision: base 2, 24 digits, rounding, IEEE rounding.
RVN_CORE_EXPORT void rvn_lapack_slamc1(rvn_int* beta, rvn_int* t, rvn_int* rnd, rvn_int* ieee1) {
  *beta = 2;
  *t = 24;
  *rnd = 1;
  *ieee1 = 1;
}

RVN_CORE_EXPORT void rvn_lapack_slamc4(rvn_int* emin, const float* start, const rvn_int* base) {
  const float b = static_cast<float>(*base), rbase = 1.0f / b;
  float a = *start;
  rvn_int e = 1;
  float b1 = stored(a * rbase, 0.0f), c1 = a, c2 = a, d1 = a, d2 = a;
  while (c1 == a && c2 == a && d1 == a && d2 == a) {
    --e;
    a = b1;
    b1 = stored(a / b, 0.0f);
    c1 = stored(b1 * b, 0.0f);
    d1 = 0.0f;
    for (rvn_int i = 0; i < *base; ++i) d1 += b1;
    const float b2 = stored(a * rbase, 0.0f);
    c2 = stored(b2 / rbase, 0.0f);
    d2 = 0.0f;
    for (rvn_int i = 0; i < *base; ++i) d2 += b2;
  }
  *emin = e;
}

RVN_CORE_EXPORT void rvn_lapack_slamc5(const rvn_int* beta, const rvn_int* p, const rvn_int* emin,
                                       const rvn_int* ieee, rvn_int* emax, float* rmax) {
  rvn_int lexp = 1, exbits = 1, tries = 2;
  while ((tries = lexp * 2) <= -*emin) {
    lexp = tries;
    ++exbits;
  }
  rvn_int uexp = lexp;
  if (lexp != -*emin) {
    uexp = tries;
    ++exbits;
  }
  const rvn_int expsum = (uexp + *emin) > (-lexp - *emin) ? 2 * lexp : 2 * uexp;
  rvn_int e = expsum + *emin - 1;
  const rvn_int nbits = 1 + exbits + *p;
  if (nbits % 2 == 1 && *beta == 2) --e;
  if (*ieee) --e;
  const float recbas = 1.0f / static_cast<float>(*beta);
  float z = static_cast<float>(*beta) - 1.0f, y = 0.0f, oldy = 0.0f;
  for (rvn_int i = 0; i < *p; ++i) {
    z *= recbas;
    if (y < 1.0f) oldy = y;
    y = stored(y, z);
  }
  if (y >= 1.0f) y = oldy;
  for (rvn_int i = 0; i < e; ++i) y = stored(y * static_cast<float>(*beta), 0.0f);
  *emax = e;
  *rmax = y;
}

RVN_CORE_EXPORT void rvn_lapack_slamc2(rvn_int* beta, rvn_int* t, rvn_int* rnd, float* eps, rvn_int* emin,
                                       float* rmin, rvn_int* emax, float* rmax) {
  rvn_int ieee = 0;
  rvn_lapack_slamc1(beta, t, rnd, &ieee);
  // The smallest eps with fl(1 - eps) < 1; the exponent and value of the
  // smallest normalised number.
  *eps = std::ldexp(1.0f, -static_cast<int>(*t));
  *emin = FLT_MIN_EXP;
  *rmin = FLT_MIN;
  rvn_lapack_slamc5(beta, t, emin, &ieee, emax, rmax);
}
