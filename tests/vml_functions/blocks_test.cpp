// Every real and complex function of one or two operands, and power with
// a scalar exponent, over vectors long enough for whole registers at every
// tier, with the special operands (of each part of a complex operand) (zeros, infinities, quiet and signalling NaNs,
// subnormals, the extremes, the edges of the domains, the tangents' poles) spread over every
// lane: each element as a call of that one element gives it, the vector's
// status the most severe of its elements', the same results in place, in
// each accuracy mode. Every result is the element's own
// (EachLaneOverVectorsAsElementByElementBitForBit holds them to the bit);
// these tests give a normal result the room of the mode's accuracy, as
// the complex functions need it.

#include <sys/mman.h>
#include <unistd.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "support.hpp"

// Complex elements in messages (found by argument lookup, so global).
static std::ostream& operator<<(std::ostream& o, const RVN_Complex8& z) { return o << z.real << "," << z.imag; }
static std::ostream& operator<<(std::ostream& o, const RVN_Complex16& z) { return o << z.real << "," << z.imag; }

namespace vml_functions {
namespace {

template <class T> using One = void (*)(rvn_int, const T*, T*);
template <class T> using Two = void (*)(rvn_int, const T*, const T*, T*);
template <class T> using Powx = void (*)(rvn_int, const T*, T, T*);

template <class T> struct Named {
  const char* name;
  T f;
};

template <class T> const std::vector<Named<One<T>>>& one_functions();
template <> const std::vector<Named<One<float>>>& one_functions<float>() {
  static const std::vector<Named<One<float>>> all = {
#define RVN_VML_1(p, P, F, UF, lf, NAME, S, RULE) {NAME, v##p##F},
#include "vml/tables/real_single.def"
#undef RVN_VML_1
  };
  return all;
}
template <> const std::vector<Named<One<double>>>& one_functions<double>() {
  static const std::vector<Named<One<double>>> all = {
#define RVN_VML_1(p, P, F, UF, lf, NAME, S, RULE) {NAME, v##p##F},
#include "vml/tables/real_double.def"
#undef RVN_VML_1
  };
  return all;
}

// The real rows of the two-operand table, by element type.
template <class T, class F> void add_if(std::vector<Named<Two<T>>>& v, const char* name, F f) {
  if constexpr (std::is_same_v<F, Two<T>>) v.push_back({name, f});
}
template <class T> const std::vector<Named<Two<T>>>& two_functions() {
  static const std::vector<Named<Two<T>>> all = [] {
    std::vector<Named<Two<T>>> v;
#define RVN_VML_2(p, P, F, UF, lf, NAME, S, RULE) add_if<T>(v, NAME, &v##p##F);
#include "vml/tables/two_inputs.def"
#undef RVN_VML_2
    return v;
  }();
  return all;
}

template <class T> Powx<T> powx();
template <> Powx<float> powx<float>() { return vsPowx; }
template <> Powx<double> powx<double>() { return vdPowx; }

// The most severe of two statuses: domain, singularity, overflow,
// underflow, in that order, before none.
int32_t worse(int32_t s, int32_t t) {
  if (s == 0) return t;
  if (t == 0) return s;
  return std::min(s, t);
}

template <class T> std::vector<T> specials() {
  using lim = std::numeric_limits<T>;
  return {T(0),           T(-0.0),         lim::infinity(),   -lim::infinity(), lim::quiet_NaN(),
          -lim::quiet_NaN(), lim::signaling_NaN(), lim::denorm_min(), -lim::denorm_min(), lim::min(),
          -lim::min(),    lim::max(),      -lim::max(),       T(1),             T(-1),
          T(0.5),         T(-0.5),         T(2),              T(-2),            T(3),
          T(0.75),        T(-7.25),        T(100),            T(-100),          T(710),
          T(-745),        T(1e30),         T(-1e30),          T(1) + lim::epsilon(), T(1) - lim::epsilon() / 2,
          // zeros, ones and poles of the tangents in half turns and degrees
          T(0.25),        T(-1.5),         T(45),             T(90),            T(-270),
          T(180),
          // the exponential integral's ranges: the logarithm's worst, the
          // forms' meeting points, the last argument of the vector form
          T(0.3),         T(16),           T(700),            T(701.5),
          // the ends of the inverse circular forms' regions and ranges
          T(0.41421356237309503), T(-2.414213562373095), T(0x1p-960), T(-0x1p960), T(0x1p-450), T(0x1p450),
          // where the error functions' forms hold their argument or end
          T(6.5), T(26.5), T(-37.5),
          // the ends of the circular functions' reductions (float lanes,
          // degrees, half turns) and operands below the smallest they take
          T(131073.5),    T(-0x1p17),      T(0x1p45),       T(-0x1p50),       T(1e-31),
          T(1.5e-290),
          // the ends of the single inverse circular forms' ranges in float
          // lanes, and beyond them
          T(0x1p-60),     T(-0x1p60),      T(0x1p-100),     T(-0x1.2p60),     T(0x1.8p-101),
          // where the hyperbolic functions' and e^x - 1's forms meet their
          // series, hold their argument or end
          T(0.49999999999999994), T(-0.25), T(-40), T(709.75), T(-709.76), T(710.4), T(88.7), T(-89), T(-9.5),
          // where the error functions' float forms hand over, hold their
          // argument or leave the normal range
          T(1.25),        T(-0.70710677),  T(4),            T(9.2),           T(9.3),
          T(-13),         T(-13.1),        T(5.5)};
}

// ulps: how far apart two normal results each within the mode's accuracy
// may be.
struct Mode {
  const char* name;
  int32_t mode;
  int64_t ulps;
} const kModes[] = {{"HA", RVN_VML_HA, 2}, {"LA", RVN_VML_LA, 8}, {"EP", RVN_VML_EP, 8}};

template <class T> bool normal(T v) { return std::isnormal(v); }

// The same, or both normal and at most ulps apart.
template <class T> bool agree(T got, T want, int64_t ulps) {
  if (normal(got) && normal(want)) return std::llabs(ordered(got) - ordered(want)) <= ulps;
  return same(got, want);
}

// Complex elements part by part.
using vml_functions::same;
bool same(const RVN_Complex8& a, const RVN_Complex8& b) { return same(a.real, b.real) && same(a.imag, b.imag); }
bool same(const RVN_Complex16& a, const RVN_Complex16& b) { return same(a.real, b.real) && same(a.imag, b.imag); }
// Two normal complex results within the mode's accuracy are close
// norm-wise, and a part's error is relative to the larger part: each part
// within 4 ulps of the larger for each ulp of a real result.
template <class E>
bool agree_complex(const E& got, const E& want, int64_t ulps) {
  using T = decltype(got.real);
  if (!normal(got.real) || !normal(got.imag) || !normal(want.real) || !normal(want.imag)) return same(got, want);
  const T bound = T(4 * ulps) * std::numeric_limits<T>::epsilon() * std::max(std::fabs(want.real), std::fabs(want.imag));
  return std::fabs(got.real - want.real) <= bound && std::fabs(got.imag - want.imag) <= bound;
}
bool agree(const RVN_Complex8& a, const RVN_Complex8& b, int64_t ulps) { return agree_complex(a, b, ulps); }
bool agree(const RVN_Complex16& a, const RVN_Complex16& b, int64_t ulps) { return agree_complex(a, b, ulps); }

// y = f(x) over the whole vector against each element alone: the results
// the same, the status the most severe of the elements', in place alike
// (unless in_place is null: an input of another type than the output).
template <class T, class Whole, class Alone>
void check_against_elements(const std::string& at, int64_t ulps, size_t n, const T* in_place, Whole&& whole,
                            Alone&& alone) {
  int32_t want_status = 0;
  std::vector<T> one(n);
  for (size_t i = 0; i < n; ++i) {
    vmlSetErrStatus(0);
    alone(i, &one[i]);
    want_status = worse(want_status, vmlGetErrStatus());
  }
  vmlSetErrStatus(55);
  std::vector<T> y(n, T(12345));
  whole(y.data());
  EXPECT_EQ(vmlGetErrStatus(), want_status == 0 ? 55 : want_status) << at;
  for (size_t i = 0; i < n; ++i) {
    EXPECT_TRUE(agree(y[i], one[i], ulps)) << at << " element " << i << ": " << y[i] << ", alone " << one[i];
    if (in_place != nullptr) {
      EXPECT_TRUE(same(in_place[i], y[i])) << at << " in place, element " << i << ": " << in_place[i];
    }
  }
}

template <class T>
void check_every_function() {
  const std::vector<T> s = specials<T>();
  const size_t k = s.size();
  // One operand: each special at every lane of a 16-wide register and
  // in the short rest, between ordinary values.
  std::vector<T> a;
  for (size_t i = 0; i < 3 * k + 5; ++i) a.push_back(i % 3 == 1 ? T(0.3) + T(i) / 64 : s[(i * 7) % k]);
  // Two operands: every pair of specials, and a short rest.
  std::vector<T> x, z;
  for (size_t i = 0; i < k * k + 5; ++i) x.push_back(s[i % k]), z.push_back(s[(i / k) % k]);

  for (const Mode& m : kModes) {
    vmlSetMode(m.mode);
    for (const auto& [name, f] : one_functions<T>()) {
      std::vector<T> in_place = a;
      f(static_cast<rvn_int>(a.size()), in_place.data(), in_place.data());
      check_against_elements<T>(
          std::string(name) + " " + m.name, m.ulps, a.size(), in_place.data(),
          [&](T* y) { f(static_cast<rvn_int>(a.size()), a.data(), y); },
          [&](size_t i, T* y) { f(1, &a[i], y); });
    }
    for (const auto& [name, f] : two_functions<T>()) {
      std::vector<T> in_place = x;
      f(static_cast<rvn_int>(x.size()), in_place.data(), z.data(), in_place.data());
      check_against_elements<T>(
          std::string(name) + " " + m.name, m.ulps, x.size(), in_place.data(),
          [&](T* y) { f(static_cast<rvn_int>(x.size()), x.data(), z.data(), y); },
          [&](size_t i, T* y) { f(1, &x[i], &z[i], y); });
    }
    for (const T b : s) {
      std::vector<T> in_place = a;
      powx<T>()(static_cast<rvn_int>(a.size()), in_place.data(), b, in_place.data());
      check_against_elements<T>(
          std::string("Powx ") + m.name + " exponent " + std::to_string(b), m.ulps, a.size(), in_place.data(),
          [&](T* y) { powx<T>()(static_cast<rvn_int>(a.size()), a.data(), b, y); },
          [&](size_t i, T* y) { powx<T>()(1, &a[i], b, y); });
    }
  }
}

// Sine and cosine, the integral and fractional parts and the linear
// fraction over the same special operands in every lane, in each mode:
// both results of each element as a call of that element alone gives
// them, the status the most severe of the elements', in place alike.
template <class T> using Pair = void (*)(rvn_int, const T*, T*, T*);
template <class T> using LinearFrac = void (*)(rvn_int, const T*, const T*, T, T, T, T, T*);
template <class T> struct Forms;
template <> struct Forms<float> {
  static constexpr Pair<float> sincos = vsSinCos, modf = vsModf;
  static constexpr LinearFrac<float> linearfrac = vsLinearFrac;
};
template <> struct Forms<double> {
  static constexpr Pair<double> sincos = vdSinCos, modf = vdModf;
  static constexpr LinearFrac<double> linearfrac = vdLinearFrac;
};

template <class T>
void check_other_shapes() {
  const std::vector<T> s = specials<T>();
  const size_t k = s.size();
  std::vector<T> a, b;
  for (size_t i = 0; i < 3 * k + 5; ++i) {
    a.push_back(i % 3 == 1 ? T(0.3) + T(i) / 64 : s[(i * 7) % k]);
    b.push_back(i % 2 ? T(-1.25) + T(i) / 32 : s[(i * 5) % k]);
  }
  const size_t n = a.size();
  for (const Mode& m : kModes) {
    vmlSetMode(m.mode);
    for (const auto& [name, f] : {std::pair{"SinCos", Forms<T>::sincos}, std::pair{"Modf", Forms<T>::modf}}) {
      // The first result in place over the argument, then the second.
      std::vector<T> first_in_place = a, second_in_place = a, other(n);
      f(static_cast<rvn_int>(n), first_in_place.data(), first_in_place.data(), other.data());
      f(static_cast<rvn_int>(n), second_in_place.data(), other.data(), second_in_place.data());
      std::vector<T> second(n);
      check_against_elements<T>(
          std::string(name) + " " + m.name + ", first result", m.ulps, n, first_in_place.data(),
          [&](T* y) { f(static_cast<rvn_int>(n), a.data(), y, second.data()); },
          [&](size_t i, T* y) {
            T unused;
            f(1, &a[i], y, &unused);
          });
      std::vector<T> first(n);
      check_against_elements<T>(
          std::string(name) + " " + m.name + ", second result", m.ulps, n, second_in_place.data(),
          [&](T* y) { f(static_cast<rvn_int>(n), a.data(), first.data(), y); },
          [&](size_t i, T* y) {
            T unused;
            f(1, &a[i], &unused, y);
          });
    }
    // The parts are exact: the math library's, zeros' signs included.
    std::vector<T> whole(n), part(n);
    Forms<T>::modf(static_cast<rvn_int>(n), a.data(), whole.data(), part.data());
    for (size_t i = 0; i < n; ++i) {
      T w;
      const T p = std::modf(a[i], &w);
      EXPECT_TRUE(same(whole[i], w) && same(part[i], p)) << "Modf at " << a[i] << ": " << whole[i] << ", " << part[i];
    }
    const T coefficients[][4] = {{T(2), T(-1), T(0.5), T(3)}, {T(1), T(0), T(0), T(1)}, {s[11], s[11], T(1), T(0)},
                                 {T(0), T(0), T(0), T(0)}};
    for (const auto& c : coefficients) {
      const auto f = Forms<T>::linearfrac;
      std::vector<T> in_place = a;
      f(static_cast<rvn_int>(n), in_place.data(), b.data(), c[0], c[1], c[2], c[3], in_place.data());
      check_against_elements<T>(
          std::string("LinearFrac ") + m.name + " (" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " +
              std::to_string(c[2]) + ", " + std::to_string(c[3]) + ")",
          0, n, in_place.data(), [&](T* y) { f(static_cast<rvn_int>(n), a.data(), b.data(), c[0], c[1], c[2], c[3], y); },
          [&](size_t i, T* y) { f(1, &a[i], &b[i], c[0], c[1], c[2], c[3], y); });
    }
  }
}

TEST_F(Vml2, PairsAndLinearFractionOverVectorsAsElementByElement) {
  check_other_shapes<float>();
  check_other_shapes<double>();
}

// Each lane a function of its own operands and mode alone: a pool of
// operands that mixes the ordinary with the huge (beyond each reduction's
// range and at its ends), the special (NaNs, infinities, zeros,
// subnormals) and the ends of the forms' ranges, taken at every rotation
// into vectors of every length from one to past three registers at every
// tier, and some long enough for the kernels' turns, starting at every
// offset from a register's edge: every result bit for bit as the element
// alone gives it, for every real function of one and two operands, power
// with a scalar exponent and both results of the sine and cosine pair, in
// each accuracy mode. Whichever way a kernel takes for a register, a lane
// it can take in the vector form gets that form's bits, and a lane it
// cannot takes the other way alone.
template <class T> std::vector<T> mixed_pool() {
  using lim = std::numeric_limits<T>;
  std::vector<T> p = {T(4194296.25), T(1e300),     T(3.0),          T(5.3193726483265414e+255), T(1e10),
                      T(2.5),        T(7e22),      lim::quiet_NaN(), T(-0.3),  lim::infinity(),
                      T(0x1p22),     T(-0x1p22),   T(14.99),        T(15),     T(16.5),
                      T(124.9),      T(125),       T(38999),        T(39001),  T(1e14),
                      T(-1.01e14),   T(8e6),       T(0x1p14),       T(-16385.5), T(1e5),
                      T(0),          T(-0.0),      lim::denorm_min(), -lim::infinity(), T(0.75),
                      T(-100.25),    T(0x1p-30),   T(1e-300),       T(710),    T(-745),
                      T(0.9999),     T(-2.75),     T(6.5),          T(1e30),   T(-1e30),
                      lim::max(),    T(45),        T(180.5),        T(1.5),    T(-0.5),
                      // ordinary doubles whose results SLEEF's circular
                      // functions round otherwise beside a lane beyond 15
                      // or 10^14 (the reduction of a whole register)
                      T(0.55940031673338486), T(0.50572559245051074), T(0.85911345787658266),
                      T(22.337237320040067),  T(0.52445324961130468), T(14.137166979425972)};
  // And ordinary operands of many magnitudes, each with a full mantissa.
  uint64_t state = 0x9e3779b97f4a7c15u;
  for (int i = 0; i < 160; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const double u = static_cast<double>(state >> 11) * 0x1p-53;
    p.push_back(T((i % 2 ? -1 : 1) * u * std::ldexp(1.0, i % 12 - 2)));
  }
  return p;
}

template <class T> bool same_bits(T a, T b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// f(n, x, y) of the operands at x: against alone(i, &r), each lane's own.
template <class T, class Call, class Alone>
void check_lanes_alone(const std::string& at, const std::vector<T>& pool, Call&& call, Alone&& alone) {
  const size_t k = pool.size();
  std::vector<T> own(k);
  for (size_t i = 0; i < k; ++i) alone(i, &own[i]);
  // Room for the longest vector at every offset from a register's edge
  // (64 bytes), the operands' indices in the pool beside it.
  constexpr size_t kLongest = 3 * 16 + 5, kLong[] = {64 + 3, 4 * 64 + 17};
  std::vector<T> x(kLong[1] + 16), y(kLong[1] + 16);
  std::vector<size_t> index(kLong[1]);
  int failures = 0;
  auto run = [&](size_t n, size_t rotation, size_t offset) {
    for (size_t j = 0; j < n; ++j) index[j] = (rotation + j * 7) % k, x[offset + j] = pool[index[j]];
    call(static_cast<rvn_int>(n), x.data() + offset, index.data(), y.data() + offset);
    for (size_t j = 0; j < n && failures < 5; ++j) {
      if (!same_bits(y[offset + j], own[index[j]])) {
        ++failures;
        ADD_FAILURE() << at << " n = " << n << " from " << offset << ", lane " << j << " at " << pool[index[j]]
                      << ": " << y[offset + j] << ", alone " << own[index[j]];
      }
    }
  };
  for (size_t n = 1; n <= kLongest && failures == 0; ++n)
    for (size_t rotation = 0; rotation < k; ++rotation) run(n, rotation, (n + rotation) % 16);
  for (const size_t n : kLong)
    for (size_t rotation = 0; rotation < k; rotation += 5) run(n, rotation, rotation % 16);
}

template <class T>
void check_each_lane_alone() {
  const std::vector<T> pool = mixed_pool<T>();
  // The second operands: the pool in another order.
  std::vector<T> second(pool.size());
  for (size_t i = 0; i < pool.size(); ++i) second[i] = pool[(i * 11 + 3) % pool.size()];
  const T exponents[] = {T(1.5), T(-2), T(0.3)};
  std::vector<T> z(4 * 64 + 17), unused(4 * 64 + 17);
  for (const Mode& m : kModes) {
    vmlSetMode(m.mode);
    for (const auto& [name, f] : one_functions<T>()) {
      check_lanes_alone<T>(
          std::string(name) + " " + m.name, pool, [&](rvn_int n, const T* x, const size_t*, T* y) { f(n, x, y); },
          [&](size_t i, T* r) { f(1, &pool[i], r); });
    }
    for (const auto& [name, f] : two_functions<T>()) {
      check_lanes_alone<T>(
          std::string(name) + " " + m.name, pool,
          [&](rvn_int n, const T* x, const size_t* index, T* y) {
            for (rvn_int j = 0; j < n; ++j) z[j] = second[index[j]];
            f(n, x, z.data(), y);
          },
          [&](size_t i, T* r) { f(1, &pool[i], &second[i], r); });
    }
    for (const T e : exponents) {
      check_lanes_alone<T>(
          "Powx " + std::string(m.name) + " exponent " + std::to_string(e), pool,
          [&](rvn_int n, const T* x, const size_t*, T* y) { powx<T>()(n, x, e, y); },
          [&](size_t i, T* r) { powx<T>()(1, &pool[i], e, r); });
    }
    const auto sincos = Forms<T>::sincos;
    check_lanes_alone<T>(
        std::string("SinCos ") + m.name + ", sine", pool,
        [&](rvn_int n, const T* x, const size_t*, T* y) { sincos(n, x, y, unused.data()); },
        [&](size_t i, T* r) { sincos(1, &pool[i], r, unused.data()); });
    check_lanes_alone<T>(
        std::string("SinCos ") + m.name + ", cosine", pool,
        [&](rvn_int n, const T* x, const size_t*, T* y) { sincos(n, x, unused.data(), y); },
        [&](size_t i, T* r) { sincos(1, &pool[i], unused.data(), r); });
  }
}

TEST_F(Vml2, EachLaneOverVectorsAsElementByElementBitForBit) {
  check_each_lane_alone<float>();
  check_each_lane_alone<double>();
}

TEST_F(Vml2, EveryRealFunctionOverVectorsAsElementByElement) {
  check_every_function<float>();
  check_every_function<double>();
}

// ------------------------------------------------------------ complex
template <class E> struct PartOf;
template <> struct PartOf<RVN_Complex8> { using type = float; };
template <> struct PartOf<RVN_Complex16> { using type = double; };

template <class In, class Out> using Map = void (*)(rvn_int, const In*, Out*);
template <class In, class Out, class F> void add_map(std::vector<Named<Map<In, Out>>>& v, const char* name, F f) {
  if constexpr (std::is_same_v<F, Map<In, Out>>) v.push_back({name, f});
}
// The rows of the complex one-argument table with input In and output Out.
template <class In, class Out> const std::vector<Named<Map<In, Out>>>& complex_maps() {
  static const std::vector<Named<Map<In, Out>>> all = [] {
    std::vector<Named<Map<In, Out>>> v;
#define RVN_VML_1(p, P, F, UF, lf, NAME, S, RULE) add_map<In, Out>(v, NAME, &v##p##F);
#include "vml/tables/complex.def"
#undef RVN_VML_1
    return v;
  }();
  return all;
}
template <> Powx<RVN_Complex8> powx<RVN_Complex8>() { return vcPowx; }
template <> Powx<RVN_Complex16> powx<RVN_Complex16>() { return vzPowx; }

// A function of In to Out over the vector a, in every mode.
template <class In, class Out>
void check_maps(const std::vector<In>& a, const Mode& m) {
  for (const auto& [name, f] : complex_maps<In, Out>()) {
    std::vector<Out> in_place;
    if constexpr (std::is_same_v<In, Out>) {
      in_place = a;
      f(static_cast<rvn_int>(a.size()), in_place.data(), in_place.data());
    }
    check_against_elements<Out>(
        std::string(name) + " " + m.name, m.ulps, a.size(), in_place.empty() ? nullptr : in_place.data(),
        [&](Out* y) { f(static_cast<rvn_int>(a.size()), a.data(), y); }, [&](size_t i, Out* y) { f(1, &a[i], y); });
  }
}

template <class E>
void check_every_complex_function() {
  using T = typename PartOf<E>::type;
  const std::vector<T> s = specials<T>();
  const size_t k = s.size();
  // Every pair of special parts, each at every lane, between ordinary
  // values; the second operand's pairs in another order.
  std::vector<E> a, b;
  std::vector<T> x;
  for (size_t i = 0; i < k * k + 7; ++i) {
    const bool plain = i % 5 == 2;
    a.push_back(plain ? E{T(0.3) + T(i) / 64, T(-0.7) + T(i) / 128} : E{s[i % k], s[(i / k) % k]});
    b.push_back(plain ? E{T(1.25), T(i) / 256} : E{s[(i * 7) % k], s[(i * 11 / k) % k]});
    x.push_back(plain ? T(0.3) + T(i) / 64 : s[(i * 13) % k]);
  }
  const std::vector<E> exponents = {E{T(2), T(0)}, E{T(0.5), T(-1.5)}, E{T(0), T(0)}, E{T(-1), T(0)},
                                    E{T(0), T(1)}, E{s[2], T(0)},      E{T(1), s[4]}, E{s[7], s[11]}};
  for (const Mode& m : kModes) {
    vmlSetMode(m.mode);
    check_maps<E, E>(a, m);
    check_maps<T, E>(x, m);
    check_maps<E, T>(a, m);
    for (const auto& [name, f] : two_functions<E>()) {
      std::vector<E> in_place = a;
      f(static_cast<rvn_int>(a.size()), in_place.data(), b.data(), in_place.data());
      check_against_elements<E>(
          std::string(name) + " " + m.name, m.ulps, a.size(), in_place.data(),
          [&](E* y) { f(static_cast<rvn_int>(a.size()), a.data(), b.data(), y); },
          [&](size_t i, E* y) { f(1, &a[i], &b[i], y); });
    }
    for (const E& e : exponents) {
      std::vector<E> in_place = a;
      powx<E>()(static_cast<rvn_int>(a.size()), in_place.data(), e, in_place.data());
      check_against_elements<E>(
          std::string("Powx ") + m.name + " exponent " + std::to_string(e.real) + "," + std::to_string(e.imag),
          m.ulps, a.size(), in_place.data(), [&](E* y) { powx<E>()(static_cast<rvn_int>(a.size()), a.data(), e, y); },
          [&](size_t i, E* y) { powx<E>()(1, &a[i], e, y); });
    }
  }
}

TEST_F(Vml2, EveryComplexFunctionOverVectorsAsElementByElement) {
  check_every_complex_function<RVN_Complex8>();
  check_every_complex_function<RVN_Complex16>();
}

// Arrays that end where a page without access begins: a kernel that reads
// or writes one element past the count stops the test.
class GuardedPages {
 public:
  explicit GuardedPages(size_t bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    used_ = (bytes + page - 1) / page * page;
    size_ = used_ + page;
    base_ = static_cast<char*>(mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (base_ == MAP_FAILED) base_ = nullptr;
    if (base_ != nullptr) mprotect(base_ + used_, page, PROT_NONE);
  }
  ~GuardedPages() {
    if (base_ != nullptr) munmap(base_, size_);
  }
  GuardedPages(const GuardedPages&) = delete;
  GuardedPages& operator=(const GuardedPages&) = delete;
  bool ok() const { return base_ != nullptr; }
  // The last n elements before the page without access.
  template <class T> T* last(size_t n) const { return reinterpret_cast<T*>(base_ + used_) - n; }

 private:
  char* base_ = nullptr;
  size_t used_ = 0, size_ = 0;
};

// Every count from 1 to past four whole registers of floats (each length
// of the short last block at every tier, and the turns of four blocks),
// with special operands among them: every result as the element alone
// gives it (a normal one within the accuracy of the mode where a register
// takes another path), apart and in place, with each array ending at a
// page that cannot be read or written.
template <class T>
void check_every_count_at_the_ends() {
  constexpr size_t kMost = 70;
  const std::vector<T> s = specials<T>();
  std::vector<T> a(kMost), b(kMost);
  for (size_t i = 0; i < kMost; ++i) {
    a[i] = i % 5 == 3 ? s[(i * 7) % s.size()] : T(0.375) + T(i) / 16;
    b[i] = i % 7 == 5 ? s[(i * 3) % s.size()] : T(-1.5) + T(i) / 8;
  }
  GuardedPages x_page(kMost * sizeof(T)), z_page(kMost * sizeof(T)), y_page(kMost * sizeof(T)),
      w_page(kMost * sizeof(T));
  ASSERT_TRUE(x_page.ok() && z_page.ok() && y_page.ok() && w_page.ok());
  vmlSetMode(RVN_VML_HA);
  // The whole call (apart, then in place over the first operand) against
  // each element alone.
  auto check = [&](const std::string& name, size_t n, auto&& call, auto&& element) {
    T* const x = x_page.last<T>(n);
    T* const y = y_page.last<T>(n);
    std::copy_n(a.begin(), n, x);
    call(x, y);
    for (size_t i = 0; i < n; ++i) {
      T want;
      element(i, &want);
      EXPECT_TRUE(agree(y[i], want, kModes[0].ulps)) << name << " n = " << n << ", element " << i << ": " << y[i] << " for " << want;
    }
    call(x, x);
    for (size_t i = 0; i < n; ++i) EXPECT_TRUE(same(x[i], y[i])) << name << " in place, n = " << n << ", element " << i;
  };
  for (size_t n = 1; n <= kMost; ++n) {
    T* const z = z_page.last<T>(n);
    std::copy_n(b.begin(), n, z);
    for (const auto& [name, f] : one_functions<T>()) {
      check(name, n, [&](const T* x, T* y) { f(static_cast<rvn_int>(n), x, y); },
            [&](size_t i, T* y) { f(1, &a[i], y); });
    }
    for (const auto& [name, f] : two_functions<T>()) {
      check(name, n, [&](const T* x, T* y) { f(static_cast<rvn_int>(n), x, z, y); },
            [&](size_t i, T* y) { f(1, &a[i], &b[i], y); });
    }
    check("Powx", n, [&](const T* x, T* y) { powx<T>()(static_cast<rvn_int>(n), x, T(1.5), y); },
          [&](size_t i, T* y) { powx<T>()(1, &a[i], T(1.5), y); });
    for (const auto& [name, f] : {std::pair{"SinCos", Forms<T>::sincos}, std::pair{"Modf", Forms<T>::modf}}) {
      T* const w = w_page.last<T>(n);
      check(std::string(name) + ", first result", n, [&](const T* x, T* y) { f(static_cast<rvn_int>(n), x, y, w); },
            [&](size_t i, T* y) {
              T unused;
              f(1, &a[i], y, &unused);
            });
      check(std::string(name) + ", second result", n, [&](const T* x, T* y) { f(static_cast<rvn_int>(n), x, w, y); },
            [&](size_t i, T* y) {
              T unused;
              f(1, &a[i], &unused, y);
            });
    }
  }
}

TEST_F(Vml2, EveryCountReadsAndWritesNothingPastTheEnds) {
  check_every_count_at_the_ends<float>();
  check_every_count_at_the_ends<double>();
}

// Every real function of one and two operands over a vector with the
// special operands (signalling NaNs and subnormals among them) in four-block
// turns, single blocks and the short rest, between ordinary values: MXCSR
// after the call is as the caller left it, flags (the denormal one
// included) and all, whether the caller held none of the flags or every
// one of them, and the x87 word's flags as they were, an error flag or the
// inexact one alone (which any long double arithmetic of the caller's
// leaves); the results and the status are each element's.
template <class T>
void check_the_callers_flags() {
  const std::vector<T> s = specials<T>();
  const size_t n = 4 * 64 + 13;
  std::vector<T> a(n), b(n);
  for (size_t i = 0; i < n; ++i) {
    a[i] = T(0.37) * T(i % 23) - T(2.2);
    b[i] = T(-1.5) + T(i % 11) / 4;
  }
  // One special a turn, one in a later block of a turn, some in the rest.
  for (size_t k = 0; k < s.size(); ++k) {
    const size_t at = (k * 37) % n;
    a[at] = s[k];
    b[(at + 5 * k) % n] = s[(k + 3) % s.size()];
  }
  const unsigned caller = _mm_getcsr();
  // The flags held in MXCSR, and the one the x87 word holds as well (of a
  // long double division by zero, or of an inexact one), which must stay
  // in that word.
  const std::pair<unsigned, int> held_flags[] = {
      {0u, 0}, {0x3fu, 0}, {0u, FE_DIVBYZERO}, {0u, FE_INEXACT}, {0x3fu, FE_INEXACT}};
  for (const auto& [held, x87] : held_flags) {
    const auto whole = [held, x87, caller](const std::string& name, auto call) {
      return [held, x87, caller, name, call](T* y) {
        std::feclearexcept(FE_ALL_EXCEPT);
        if (x87 != 0) {
          volatile long double divisor = x87 == FE_DIVBYZERO ? 0 : 3;
          volatile long double quotient = 1 / divisor;
          (void)quotient;
        }
        _mm_setcsr((caller & ~0x3fu) | held);
        call(y);
        const unsigned after = _mm_getcsr();
        uint16_t word;
        asm volatile("fnstsw %0" : "=am"(word));
        std::feclearexcept(FE_ALL_EXCEPT);
        _mm_setcsr(caller);
        const std::string at = name + " with the flags " + std::to_string(held) + " and x87's " + std::to_string(x87);
        EXPECT_EQ(after, (caller & ~0x3fu) | held) << at;
        EXPECT_EQ(word & 0x3f, x87) << at;
      };
    };
    for (const auto& [name, f] : one_functions<T>()) {
      check_against_elements<T>(
          name, 2, n, nullptr, whole(name, [&](T* y) { f(static_cast<rvn_int>(n), a.data(), y); }),
          [&](size_t i, T* y) { f(1, &a[i], y); });
    }
    for (const auto& [name, f] : two_functions<T>()) {
      check_against_elements<T>(
          name, 2, n, nullptr, whole(name, [&](T* y) { f(static_cast<rvn_int>(n), a.data(), b.data(), y); }),
          [&](size_t i, T* y) { f(1, &a[i], &b[i], y); });
    }
  }
}

// Long vectors of ordinary operands with one special operand (a NaN, an
// infinity, a zero, a subnormal, one whose result overflows or underflows)
// at one position: the first and last lanes of whole registers and of the
// runs of registers a kernel may compute before it looks at their
// results, and in the short rest. Every function of one operand, of two
// (the special one first or second) and power with a scalar exponent,
// into another vector and in place, gives each element as that element
// alone and the status of the special one.
template <class T>
void check_one_special_among_ordinary() {
  using lim = std::numeric_limits<T>;
  const T odd[] = {lim::quiet_NaN(), -lim::infinity(), T(0), lim::denorm_min(), T(710), T(-745)};
  const size_t lengths[] = {256, 256 + 37};
  const size_t positions[] = {0, 7, 15, 63, 64, 127, 128, 191, 255, 256, 292};
  for (const Mode& m : {kModes[0], kModes[1]}) {
    vmlSetMode(m.mode);
    for (const size_t n : lengths) {
      std::vector<T> ordinary(n);
      for (size_t i = 0; i < n; ++i) ordinary[i] = T(1.125) + T(i % 61) / 256;
      for (const size_t at : positions) {
        if (at >= n) continue;
        // A first operand below zero among positive ones, of a square: a
        // power of positive bases alone has no result for it.
        std::vector<T> x = ordinary;
        x[at] = T(-2);
        const std::vector<T> two(n, T(2));
        for (const auto& [name, f] : two_functions<T>()) {
          check_against_elements<T>(
              std::string(name) + " " + m.name + ", n " + std::to_string(n) + ", -2 squared at " + std::to_string(at),
              m.ulps, n, nullptr, [&](T* y) { f(static_cast<rvn_int>(n), x.data(), two.data(), y); },
              [&](size_t i, T* y) { f(1, &x[i], &two[i], y); });
        }
        for (const T v : odd) {
          std::vector<T> a = ordinary;
          a[at] = v;
          const std::string where = std::string(m.name) + ", n " + std::to_string(n) + ", " + std::to_string(v) +
                                    " at " + std::to_string(at);
          for (const auto& [name, f] : one_functions<T>()) {
            std::vector<T> in_place = a;
            f(static_cast<rvn_int>(n), in_place.data(), in_place.data());
            check_against_elements<T>(
                std::string(name) + " " + where, m.ulps, n, in_place.data(),
                [&](T* y) { f(static_cast<rvn_int>(n), a.data(), y); }, [&](size_t i, T* y) { f(1, &a[i], y); });
          }
          // The special one as the first operand and as the second.
          const std::vector<T> b = ordinary;
          for (const auto& [name, f] : two_functions<T>()) {
            using Operands = std::pair<const std::vector<T>*, const std::vector<T>*>;
            for (const auto& [x, z] : {Operands{&a, &b}, Operands{&b, &a}}) {
              std::vector<T> in_place = *x;
              f(static_cast<rvn_int>(n), in_place.data(), z->data(), in_place.data());
              check_against_elements<T>(
                  std::string(name) + " " + where + (x == &a ? " of the first" : " of the second"), m.ulps, n,
                  in_place.data(), [&](T* y) { f(static_cast<rvn_int>(n), x->data(), z->data(), y); },
                  [&](size_t i, T* y) { f(1, &(*x)[i], &(*z)[i], y); });
            }
          }
          std::vector<T> in_place = a;
          powx<T>()(static_cast<rvn_int>(n), in_place.data(), T(1.5), in_place.data());
          check_against_elements<T>(
              std::string("Powx ") + where, m.ulps, n, in_place.data(),
              [&](T* y) { powx<T>()(static_cast<rvn_int>(n), a.data(), T(1.5), y); },
              [&](size_t i, T* y) { powx<T>()(1, &a[i], T(1.5), y); });
        }
      }
    }
  }
}

// A special operand far into a long vector (past what a kernel may compute
// in place before it looks at the flags), of one operand, and of two with
// the output over the first or the second: in place the same results and
// the same status as into another vector.
template <class T>
void check_in_place_past_the_first_pieces() {
  using lim = std::numeric_limits<T>;
  const T odd[] = {lim::quiet_NaN(), -lim::infinity(), T(0), lim::denorm_min()};
  const size_t n = 4096 + 37;
  std::vector<T> ordinary(n);
  for (size_t i = 0; i < n; ++i) ordinary[i] = T(1.125) + T(i % 61) / 256;
  // The status of f(in_place) after 55, and the results, against f into y.
  const auto check = [](const std::string& at, std::vector<T>& in_place, auto&& into, auto&& over) {
    std::vector<T> y(in_place.size(), T(12345));
    vmlSetErrStatus(55);
    into(y.data());
    const int32_t want = vmlGetErrStatus();
    vmlSetErrStatus(55);
    over(in_place.data());
    EXPECT_EQ(vmlGetErrStatus(), want) << at;
    for (size_t i = 0; i < y.size(); ++i)
      if (!same(in_place[i], y[i])) {
        ADD_FAILURE() << at << " in place, element " << i << ": " << in_place[i] << ", into another " << y[i];
        break;
      }
  };
  vmlSetMode(RVN_VML_HA);
  for (const size_t at : {size_t{1030}, size_t{2050}, n - 1}) {
    for (const T v : odd) {
      std::vector<T> a = ordinary;
      a[at] = v;
      const std::string where = std::to_string(v) + " at " + std::to_string(at);
      for (const auto& [name, f] : one_functions<T>()) {
        std::vector<T> in_place = a;
        check(std::string(name) + " " + where, in_place, [&](T* y) { f(static_cast<rvn_int>(n), a.data(), y); },
              [&](T* p) { f(static_cast<rvn_int>(n), p, p); });
      }
      for (const auto& [name, f] : two_functions<T>()) {
        std::vector<T> first = a, second = ordinary;
        check(std::string(name) + " " + where + ", over the first", first,
              [&](T* y) { f(static_cast<rvn_int>(n), a.data(), ordinary.data(), y); },
              [&](T* p) { f(static_cast<rvn_int>(n), p, ordinary.data(), p); });
        check(std::string(name) + " " + where + ", over the second", second,
              [&](T* y) { f(static_cast<rvn_int>(n), a.data(), ordinary.data(), y); },
              [&](T* p) { f(static_cast<rvn_int>(n), a.data(), p, p); });
      }
    }
  }
}

// Operands on either side of the binades where a square, a reciprocal, a
// root or its reciprocal stops being a normal number (or an operand stops
// being one), each once in a four-block turn, a single block and the short
// rest of a long vector of ordinary values, in place and into another
// vector: MXCSR after the call is the caller's, whether it held no flag,
// the inexact flag alone or every flag, and the results and status are
// each element's.
template <class T>
void check_the_edges_of_normal_results() {
  using lim = std::numeric_limits<T>;
  constexpr int kMaxExp = lim::max_exponent;  // 128 or 1024
  const T half = std::ldexp(T(1), kMaxExp / 2 - 1), big = std::ldexp(T(1), kMaxExp - 2);
  const T edges[] = {half,         std::nextafter(half, T(0)), 2 * half,       std::ldexp(T(1), 1 - kMaxExp / 2),
                     1 / (2 * half), big,                      2 * big,        lim::max(),
                     lim::min(),   -lim::min(),                lim::denorm_min(), T(-0.0),
                     lim::infinity(), T(-1)};
  const size_t n = 4 * 64 + 13;
  std::vector<T> ordinary(n);
  for (size_t i = 0; i < n; ++i) ordinary[i] = T(0.75) + T(i % 29) / 16;
  const unsigned caller = _mm_getcsr();
  for (const Mode& m : {kModes[0], kModes[1]}) {
    vmlSetMode(m.mode);
    for (const unsigned held : {0u, 0x20u, 0x3fu}) {
      for (const size_t at : {size_t{5}, size_t{4 * 64 + 3}, n - 2}) {
        for (const T v : edges) {
          std::vector<T> a = ordinary;
          a[at] = v;
          const std::string where = std::string(m.name) + ", " + std::to_string(v) + " at " + std::to_string(at) +
                                    " with the flags " + std::to_string(held);
          for (const auto& [name, f] : one_functions<T>()) {
            const auto flagged = [&](auto call) {
              std::feclearexcept(FE_ALL_EXCEPT);
              _mm_setcsr((caller & ~0x3fu) | held);
              call();
              const unsigned after = _mm_getcsr();
              _mm_setcsr(caller);
              EXPECT_EQ(after, (caller & ~0x3fu) | held) << name << " " << where;
            };
            std::vector<T> in_place = a;
            flagged([&] { f(static_cast<rvn_int>(n), in_place.data(), in_place.data()); });
            check_against_elements<T>(
                std::string(name) + " " + where, m.ulps, n, in_place.data(),
                [&](T* y) { flagged([&] { f(static_cast<rvn_int>(n), a.data(), y); }); },
                [&](size_t i, T* y) { f(1, &a[i], y); });
          }
        }
      }
    }
  }
}

TEST_F(Vml2, InPlaceOverLongVectorsAsIntoAnotherVector) {
  check_in_place_past_the_first_pieces<float>();
  check_in_place_past_the_first_pieces<double>();
}

TEST_F(Vml2, EveryRealFunctionLeavesTheCallersFlagsAsTheyWere) {
  check_the_callers_flags<float>();
  check_the_callers_flags<double>();
}

TEST_F(Vml2, EveryRealFunctionAtTheEdgesOfNormalResultsLeavesTheCallersFlagsAsTheyWere) {
  check_the_edges_of_normal_results<float>();
  check_the_edges_of_normal_results<double>();
}

TEST_F(Vml2, OneSpecialOperandAmongOrdinaryOnesOverVectorsAsElementByElement) {
  check_one_special_among_ordinary<float>();
  check_one_special_among_ordinary<double>();
}

// The integral and fractional parts of long vectors of ordinary arguments
// with one other (a NaN of either kind, an infinity, a zero of either
// sign, a subnormal, the least normal) at the first and last lanes of
// registers and of runs of them, and in the short rest: each part the math
// library's, the status of the other argument alone, and MXCSR as the
// caller left it, with none of its flags raised and with all of them.
template <class T>
void check_parts_of_one_special_among_ordinary() {
  using lim = std::numeric_limits<T>;
  const T odd[] = {lim::quiet_NaN(), lim::signaling_NaN(), -lim::infinity(), T(0), -T(0),
                   lim::denorm_min(), -lim::denorm_min(), lim::min()};
  const size_t lengths[] = {256, 256 + 37};
  const size_t positions[] = {0, 7, 15, 31, 32, 63, 64, 127, 128, 255, 256, 292};
  const unsigned caller = _mm_getcsr();
  for (const unsigned held : {0u, 0x3fu}) {
    for (const size_t n : lengths) {
      std::vector<T> ordinary(n);
      for (size_t i = 0; i < n; ++i) ordinary[i] = (i % 2 ? T(-3.75) : T(2.5)) + T(i % 61) / 8;
      for (const size_t at : positions) {
        if (at >= n) continue;
        std::vector<T> a = ordinary;
        for (const T v : odd) {
          a[at] = v;
          const std::string where = "Modf, n " + std::to_string(n) + ", " + std::to_string(v) + " at " +
                                    std::to_string(at) + ", flags " + std::to_string(held);
          std::vector<T> other(n);
          const auto call = [&](T* whole, T* part) {
            _mm_setcsr((caller & ~0x3fu) | held);
            Forms<T>::modf(static_cast<rvn_int>(n), a.data(), whole, part);
            const unsigned after = _mm_getcsr();
            _mm_setcsr(caller);
            EXPECT_EQ(after, (caller & ~0x3fu) | held) << where;
          };
          const auto alone = [&](size_t i, T* whole, T* part) { Forms<T>::modf(1, &a[i], whole, part); };
          T unused;
          check_against_elements<T>(where + ", first", 0, n, nullptr, [&](T* y) { call(y, other.data()); },
                                    [&](size_t i, T* y) { alone(i, y, &unused); });
          check_against_elements<T>(where + ", second", 0, n, nullptr, [&](T* y) { call(other.data(), y); },
                                    [&](size_t i, T* y) { alone(i, &unused, y); });
          // The integral parts of the last call, the math library's.
          for (size_t i = 0; i < n; ++i) {
            T w;
            std::modf(a[i], &w);
            EXPECT_TRUE(same(other[i], w)) << where << " element " << i << ": " << other[i];
          }
        }
      }
    }
  }
}

TEST_F(Vml2, PartsOfOneSpecialAmongOrdinaryLeavesTheCallersFlags) {
  check_parts_of_one_special_among_ordinary<float>();
  check_parts_of_one_special_among_ordinary<double>();
}

}  // namespace
}  // namespace vml_functions
