// Lane masks as lanes of ones, as the vector comparisons give them: the
// masks of SSE and AVX (lanes_sse.hpp and lanes_avx.hpp include this at
// their end, after their classes of lanes and their test of any lane;
// AVX-512 has mask registers, lanes_avx512.hpp its own). Written in the
// compiler's vector arithmetic alone.
#pragma once

namespace rvn::standin::vml::simd {

// The classes in mask registers are the bits of special and sign, and
// their union an or.
template <int Class, class V> inline unsigned special_k(V v) { return special<Class>(v); }
template <class V> inline unsigned sign_k(V v) { return sign(v); }
inline unsigned either(unsigned a, unsigned b) { return a | b; }
// Double lanes as lanes of ones: the lanes whose magnitude lies in
// [lo, hi] (never a NaN's), those above zero, and those below b; yes where
// a lane of m is set, else no; whether any lane is, and all.
using lanes_mask = vu;
inline vu within(vd x, double lo, double hi) {
  const vd m = (vd)((vu)(x) & 0x7fffffffffffffffull);
  return (vu)(m >= lo) & (vu)(m <= hi);
}
inline vu positive(vd x) { return (vu)(x > 0.0); }
inline vu below(vd m, double b) { return (vu)(m < b); }
inline vd choose(vu m, vd yes, vd no) { return m ? yes : no; }
inline bool any_of(vu m) { return any(m); }
inline bool all_of(vu m) { return !any(~m); }
// 1/x, for the corrections, by the division.
inline vd rough_reciprocal(vd x) { return 1.0 / x; }
// Lane k of row[idx[k]], for a table row of 16 (padded) entries and
// indices below 16.
inline vd pick(const double (&row)[16], vu idx) {
  vd r;
  for (int k = 0; k < RVN_SIMD_WD; ++k) r[k] = row[idx[k]];
  return r;
}

}  // namespace rvn::standin::vml::simd
