// Differential comparison with the reference C LAPACK interface of the
// system (liblapacke64, loaded into a namespace of its own so that its
// names and ours never meet): every utility row of the table on random
// arguments, and the routines whose LAPACK wrappers the library has on
// random well-conditioned, NaN and malformed input, in both layouts.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>
#include <vector>
#include <utility>

#include "lapacke.h"

namespace {

void* peer() {
  static void* h = dlmopen(LM_ID_NEWLM, "liblapacke64.so.3", RTLD_NOW | RTLD_LOCAL);
  return h;
}
template <class F> F* peer_fn(const char* name) { return reinterpret_cast<F*>(dlsym(peer(), name)); }

std::mt19937_64 rng(20261227);

template <class T> T random_value(double scale = 1) {
  std::uniform_real_distribution<double> u(-scale, scale);
  if constexpr (std::is_same_v<T, RVN_Complex8>) return T{static_cast<float>(u(rng)), static_cast<float>(u(rng))};
  else if constexpr (std::is_same_v<T, RVN_Complex16>) return T{u(rng), u(rng)};
  else return static_cast<T>(u(rng));
}
template <class T> T nan_of() {
  if constexpr (std::is_same_v<T, RVN_Complex8>) return T{1.0f, NAN};
  else if constexpr (std::is_same_v<T, RVN_Complex16>) return T{NAN, 1.0};
  else return static_cast<T>(NAN);
}

// Arguments of a utility call, the same for both libraries: orders and
// bands from 0 to 6, leading dimensions of 12 (above every dimension and
// band), valid letters in either case, arrays of random values with a NaN
// in half of the draws; outputs start as the same sentinel bytes.
constexpr int kBuf = 12 * 12 + 8;

struct draw {
  int layout;
  std::vector<rvn_int> ints;
  std::vector<char> letters;
  std::vector<std::vector<unsigned char>> in, out[2];
};

template <class P> P arg(draw& d, size_t k, int lib, bool nan) {
  if constexpr (std::is_same_v<P, int>) {
    return d.layout;
  } else if constexpr (std::is_same_v<P, rvn_int>) {
    return d.ints[k];
  } else if constexpr (std::is_same_v<P, char>) {
    return d.letters[k];
  } else if constexpr (std::is_const_v<std::remove_pointer_t<P>>) {
    using T = std::remove_cv_t<std::remove_pointer_t<P>>;
    auto& b = d.in[k];
    if (b.empty()) {
      b.resize(kBuf * sizeof(T));
      T* v = reinterpret_cast<T*>(b.data());
      for (int i = 0; i < kBuf; ++i) v[i] = random_value<T>();
      if (nan && rng() % 2) v[rng() % kBuf] = nan_of<T>();
    }
    return reinterpret_cast<P>(b.data());
  } else {
    using T = std::remove_pointer_t<P>;
    auto& b = d.out[lib][k];
    if (b.empty()) b.assign(kBuf * sizeof(T), 0xA5);
    return reinterpret_cast<P>(b.data());
  }
}

template <class R, class... A, size_t... I>
void compare(const char* name, R (*ours)(A...), const char* const* names, std::index_sequence<I...>) {
  auto* theirs = peer_fn<R(A...)>(name);
  if (!theirs) GTEST_SKIP() << name << " is not among the peer's names";
  constexpr size_t n = sizeof...(A);
  const std::string routine = name;
  auto has = [&](const char* part) { return routine.find(part) != std::string::npos; };
  // Differences from the peer, where the library keeps the specified
  // behaviour (tested against plain references in checks_test.cpp and
  // conversions_test.cpp):
  //  - the unit-diagonal packed and RFP checks: the peer examines the
  //    diagonal positions of the other storage sequence;
  //  - the Hessenberg conversion: the peer misplaces (row-major input)
  //    or leaves out (column-major input) subdiagonal elements after the
  //    first;
  //  - complex conversions of NaN values: the core's transposition
  //    multiplies by 1 + 0i, which spreads a NaN to both parts, where the
  //    peer copies the bits.
  const bool unit_diag_differs = has("tp_nancheck") || has("tf_nancheck");
  const bool hessenberg_differs = has("hs_trans");
  const bool complex_conversion = std::is_void_v<R> && (name[8] == 'c' || name[8] == 'z');
  for (int trial = 0; trial < 400; ++trial) {
    draw d;
    d.layout = trial % 2 ? 101 : 102;
    d.ints.resize(n), d.letters.resize(n), d.in.resize(n), d.out[0].resize(n), d.out[1].resize(n);
    for (size_t k = 0; k < n; ++k) {
      const std::string p = names[k];
      d.ints[k] = p.rfind("ld", 0) == 0 ? 12 : p == "incx" ? 1 + static_cast<rvn_int>(rng() % 3) : static_cast<rvn_int>(rng() % 7);
      const char* set = p == "uplo" ? "ul" : p == "diag" ? "nu" : "nt";
      d.letters[k] = static_cast<char>(set[rng() % 2] ^ (rng() % 2 ? 0x20 : 0));
    }
    bool unit = false;
    for (size_t k = 0; k < n; ++k)
      if (std::string(names[k]) == "diag") unit = d.letters[k] == 'u' || d.letters[k] == 'U';
    if ((unit_diag_differs && unit) || hessenberg_differs) continue;
    const bool nan = !complex_conversion;
    if constexpr (std::is_void_v<R>) {
      ours(arg<A>(d, I, 0, nan)...);
      theirs(arg<A>(d, I, 1, nan)...);
      for (size_t k = 0; k < n; ++k) ASSERT_TRUE(d.out[0][k] == d.out[1][k]) << name << " output differs, trial " << trial;
    } else {
      const R mine = ours(arg<A>(d, I, 0, nan)...);
      const R peer_result = theirs(arg<A>(d, I, 1, nan)...);
      ASSERT_EQ(mine, peer_result) << name << " trial " << trial;
    }
  }
}

#define P_NAME_(kind, name) #name
#define P_ROW_(p, suffix, R, ...)                                                                        \
  TEST(Peer, p##suffix) {                                                                                \
    if (!peer()) GTEST_SKIP() << "reference LAPACKE not installed";                                      \
    static const char* const names[] = {RVN_PP_FOR_EACH(P_NAME_, RVN_PP_COMMA, __VA_ARGS__)};            \
    compare(RVN_PP_STR_(LAPACKE_##p##suffix), &LAPACKE_##p##suffix, names,                         \
            std::make_index_sequence<sizeof(names) / sizeof(names[0])>{});                       \
  }
#define RVN_PP_STR_(x) RVN_PP_STR__(x)
#define RVN_PP_STR__(x) #x
#define RVN_LKU(suffix, SET, R, ...) SET(P_ROW_, suffix, R, __VA_ARGS__)
#include "lapacke/utilities.def"

// ------------------------------------------------ routines on both sides
template <class T> double distance(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, RVN_Complex8>) return std::hypot(a.real - b.real, a.imag - b.imag);
  else return std::fabs(static_cast<double>(a) - static_cast<double>(b));
}

// LU factors of random diagonally weighted matrices of several shapes, a
// bad layout, a bad row-major leading dimension and a NaN: the same
// statuses, pivots and factors (to rounding) from both libraries.
template <class T, class F> void compare_getrf(const char* name, F* ours) {
  auto* theirs = peer_fn<F>(name);
  ASSERT_NE(theirs, nullptr);
  struct Case { int layout; rvn_int m, n, lda; bool nan; };
  for (Case c : {Case{102, 5, 5, 5, false}, Case{101, 5, 5, 5, false}, Case{102, 7, 4, 9, false},
                 Case{101, 7, 4, 6, false}, Case{101, 3, 8, 8, false}, Case{101, 4, 4, 3, false},
                 Case{103, 4, 4, 4, false}, Case{102, 4, 4, 4, true}, Case{101, 0, 0, 1, false}}) {
    const rvn_int lines = c.layout == 101 ? c.m : c.n;
    std::vector<T> a(std::max<rvn_int>(1, lines * c.lda));
    for (auto& v : a) v = random_value<T>();
    // The diagonal weighted, where it lies inside the array (a bad
    // leading dimension leaves the last of it outside).
    for (rvn_int i = 0; i < std::min(c.m, c.n); ++i) {
      const size_t at = static_cast<size_t>(c.layout == 101 ? i * c.lda + i : i + i * c.lda);
      if (at < a.size()) a[at] = random_value<T>(4);
    }
    if (c.nan) a[1] = nan_of<T>();
    std::vector<T> b = a;
    std::vector<rvn_int> pa(8, -1), pb(8, -1);
    const rvn_int sa = ours(c.layout, c.m, c.n, a.data(), c.lda, pa.data());
    const rvn_int sb = theirs(c.layout, c.m, c.n, b.data(), c.lda, pb.data());
    EXPECT_EQ(sa, sb) << name << " " << c.layout << " " << c.m << "x" << c.n;
    EXPECT_EQ(pa, pb) << name;
    for (size_t k = 0; k < a.size(); ++k) {
      const double gap = distance(a[k], b[k]);
      EXPECT_TRUE(gap < 1e-4 || (std::isnan(gap) && distance(a[k], a[k]) != 0)) << name << " element " << k;
    }
  }
}

TEST(PeerRoutines, Getrf) {
  if (!peer()) GTEST_SKIP();
  compare_getrf<float>("LAPACKE_sgetrf", &LAPACKE_sgetrf);
  compare_getrf<float>("LAPACKE_sgetrf2", &LAPACKE_sgetrf2);
  compare_getrf<RVN_Complex8>("LAPACKE_cgetrf", &LAPACKE_cgetrf);
  compare_getrf<RVN_Complex8>("LAPACKE_cgetrf2", &LAPACKE_cgetrf2);
}

// Copies and sets of triangles. Row-major copies are held to the sound
// result instead: the peer's row-major copy writes the other triangle.
TEST(PeerRoutines, CopyAndSet) {
  if (!peer()) GTEST_SKIP();
  auto* lacpy = peer_fn<decltype(LAPACKE_slacpy)>("LAPACKE_slacpy");
  auto* laset = peer_fn<decltype(LAPACKE_slaset)>("LAPACKE_slaset");
  for (int layout : {102, 101})
    for (char uplo : {'U', 'l', 'A'}) {
      std::vector<float> src(30), d1(30, -1), d2(30, -1);
      for (auto& v : src) v = random_value<float>();
      EXPECT_EQ(LAPACKE_slacpy(layout, uplo, 4, 5, src.data(), 6, d1.data(), 6), 0);
      if (layout == 102) {
        EXPECT_EQ(lacpy(layout, uplo, 4, 5, src.data(), 6, d2.data(), 6), 0);
        EXPECT_EQ(d1, d2) << "column-major copy " << uplo;
      } else {
        for (int i = 0; i < 4; ++i)
          for (int j = 0; j < 5; ++j) {
            const bool in = uplo == 'U' ? i <= j : uplo == 'l' ? i >= j : true;
            EXPECT_EQ(d1[i * 6 + j], in ? src[i * 6 + j] : -1.0f) << "row-major copy " << uplo << " " << i << "," << j;
          }
      }
      std::vector<float> s1(30, 2), s2(30, 2);
      EXPECT_EQ(LAPACKE_slaset(layout, uplo, 4, 5, 7.5f, -1.25f, s1.data(), 6), 0);
      EXPECT_EQ(laset(layout, uplo, 4, 5, 7.5f, -1.25f, s2.data(), 6), 0);
      EXPECT_EQ(s1, s2) << "set " << layout << " " << uplo;
    }
}

// Selected singular values of bidiagonal matrices: values, counts and
// statuses, also for a bad row-major leading dimension and a NaN.
TEST(PeerRoutines, BidiagonalSingularValues) {
  if (!peer()) GTEST_SKIP();
  auto* theirs = peer_fn<decltype(LAPACKE_sbdsvdx)>("LAPACKE_sbdsvdx");
  struct Case { int layout; char jobz; rvn_int n, ldz; bool nan; };
  for (Case c : {Case{102, 'N', 5, 10, false}, Case{101, 'N', 5, 1, false}, Case{102, 'V', 4, 8, false},
                 Case{101, 'V', 4, 5, false}, Case{101, 'V', 4, 4, false}, Case{102, 'N', 3, 6, true}}) {
    std::vector<float> d(c.n), e(c.n);
    for (auto& v : d) v = 1 + std::fabs(random_value<float>());
    for (auto& v : e) v = random_value<float>();
    if (c.nan) d[1] = NAN;
    std::vector<float> s1(c.n), s2(c.n), z1(2 * c.n * (c.n + 1) + 8), z2(z1.size());
    std::vector<rvn_int> sb1(12 * c.n), sb2(12 * c.n);
    rvn_int ns1 = -1, ns2 = -1;
    const rvn_int r1 = LAPACKE_sbdsvdx(c.layout, 'U', c.jobz, 'A', c.n, d.data(), e.data(), 0, 0, 0, 0, &ns1,
                                       s1.data(), z1.data(), c.ldz, sb1.data());
    const rvn_int r2 = theirs(c.layout, 'U', c.jobz, 'A', c.n, d.data(), e.data(), 0, 0, 0, 0, &ns2, s2.data(),
                              z2.data(), c.ldz, sb2.data());
    if (c.layout == 101 && c.jobz == 'V' && c.ldz < c.n + 1) {
      // A row-major Z narrower than its n + 1 columns: -15 (the position
      // of ldz), where the peer answers -3.
      EXPECT_EQ(r1, -15);
      continue;
    }
    EXPECT_EQ(r1, r2) << c.layout << " " << c.jobz << " ldz " << c.ldz;
    if (r1 == 0) {
      EXPECT_EQ(ns1, ns2);
      for (rvn_int k = 0; k < ns1; ++k) EXPECT_NEAR(s1[k], s2[k], 1e-4);
    }
  }
}

// Positive-definite, band and tridiagonal solvers on random diagonally
// dominant input, with a NaN and a row-major leading dimension too small:
// the same statuses and results (to rounding) from both libraries. Each
// case runs the call twice, once through each library's entry, on equal
// copies of the input.
template <class F, class Call> void compare_solver(const char* name, F* ours, Call call) {
  auto* theirs = peer_fn<F>(name);
  ASSERT_NE(theirs, nullptr) << name;
  struct Case { int layout; bool nan; bool short_ld; };
  for (Case c : {Case{102, false, false}, Case{101, false, false}, Case{102, true, false}, Case{101, true, false},
                 Case{101, false, true}}) {
    std::vector<std::vector<double>> a, b;
    const rvn_int sa = call(ours, c.layout, c.nan, c.short_ld, a);
    const rvn_int sb = call(theirs, c.layout, c.nan, c.short_ld, b);
    EXPECT_EQ(sa, sb) << name << " " << c.layout << (c.nan ? " NaN" : "") << (c.short_ld ? " short ld" : "");
    if (sa != 0 || sb != 0) continue;
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k)
      for (size_t i = 0; i < a[k].size(); ++i)
        EXPECT_NEAR(a[k][i], b[k][i], 1e-9) << name << " " << c.layout << " output " << k << " element " << i;
  }
}

std::vector<double> dominant(size_t count, size_t stride, size_t diag_every) {
  std::vector<double> v(count);
  std::mt19937_64 local(count * 31 + stride);
  std::uniform_real_distribution<double> u(-1, 1);
  for (size_t k = 0; k < count; ++k) v[k] = u(local);
  for (size_t k = 0; k < count; k += diag_every) v[k] = 20 + std::fabs(v[k]);
  (void)stride;
  return v;
}

// Double complex drivers whose results are unique (singular values, the
// least-squares solution of a full-rank system, the eigenvalues in
// ascending order) on random input, with a NaN and a row-major leading
// dimension too small: the same statuses and results from both
// libraries.
std::vector<double> flat(const std::vector<RVN_Complex16>& z) {
  std::vector<double> out;
  for (const auto& v : z) out.push_back(v.real), out.push_back(v.imag);
  return out;
}
std::vector<RVN_Complex16> zrandom(size_t count, unsigned seed) {
  std::mt19937_64 local(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<RVN_Complex16> z(count);
  for (auto& v : z) v = {u(local), u(local)};
  return z;
}

TEST(PeerRoutines, DoubleComplexDrivers) {
  if (!peer()) GTEST_SKIP();
  const rvn_int m = 6, n = 4, nrhs = 2;
  compare_solver("LAPACKE_zgesvd", &LAPACKE_zgesvd,
                 [&](auto* f, int layout, bool nan, bool short_ld, std::vector<std::vector<double>>& out) {
                   std::vector<RVN_Complex16> a = zrandom(m * n, 1), u(m * m), vt(n * n);
                   if (nan) a[3].imag = NAN;
                   std::vector<double> s(n), superb(n);
                   const rvn_int lda = layout == 101 ? n : m, ldu = layout == 101 ? m - short_ld : m;
                   const rvn_int st = f(layout, 'A', 'N', m, n, a.data(), lda, s.data(), u.data(), ldu, vt.data(), 1,
                                        superb.data());
                   out = {s};
                   return st;
                 });
  compare_solver("LAPACKE_zgelsd", &LAPACKE_zgelsd,
                 [&](auto* f, int layout, bool nan, bool short_ld, std::vector<std::vector<double>>& out) {
                   std::vector<RVN_Complex16> a = zrandom(m * n, 2), b = zrandom(m * nrhs, 3);
                   for (rvn_int i = 0; i < n; ++i) a[layout == 101 ? i * n + i : i + i * m].real += 4;
                   if (nan) b[5].real = NAN;
                   std::vector<double> s(n);
                   rvn_int rank = -1;
                   const rvn_int lda = layout == 101 ? n : m, ldb = layout == 101 ? nrhs - short_ld : m;
                   const rvn_int st = f(layout, m, n, nrhs, a.data(), lda, b.data(), ldb, s.data(), -1.0, &rank);
                   std::vector<RVN_Complex16> x;
                   for (rvn_int i = 0; i < n; ++i)
                     for (rvn_int r = 0; r < nrhs; ++r) x.push_back(b[layout == 101 ? i * nrhs + r : i + r * m]);
                   out = {s, flat(x), {static_cast<double>(rank)}};
                   return st;
                 });
  compare_solver("LAPACKE_zgees", &LAPACKE_zgees,
                 [&](auto* f, int layout, bool nan, bool short_ld, std::vector<std::vector<double>>& out) {
                   std::vector<RVN_Complex16> a = zrandom(n * n, 4), w(n), vs(n * n);
                   if (nan) a[2].real = NAN;
                   rvn_int sdim = -1;
                   const rvn_int st = f(layout, 'V', 'N', nullptr, n, a.data(), n, &sdim, w.data(), vs.data(),
                                        layout == 101 ? n - short_ld : n);
                   std::sort(w.begin(), w.end(), [](const RVN_Complex16& x, const RVN_Complex16& y) {
                     return x.real != y.real ? x.real < y.real : x.imag < y.imag;
                   });
                   out = {flat(w), {static_cast<double>(sdim)}};
                   return st;
                 });
}

TEST(PeerRoutines, PositiveDefiniteBandAndTridiagonalSolvers) {
  if (!peer()) GTEST_SKIP();
  const rvn_int n = 5, nrhs = 3;
  // Full storage: A symmetric with a heavy diagonal (stored whole), B.
  compare_solver("LAPACKE_dposv", &LAPACKE_dposv,
                 [&](auto* f, int layout, bool nan, bool short_ld, std::vector<std::vector<double>>& out) {
                   std::vector<double> a(n * n, 0.5), b = dominant(n * nrhs, 1, 7);
                   for (rvn_int i = 0; i < n; ++i) a[i * n + i] = 10 + i;
                   if (nan) a[0] = NAN;
                   const rvn_int ldb = layout == 101 ? nrhs - short_ld : n;
                   const rvn_int st = f(layout, 'U', n, nrhs, a.data(), n, b.data(), ldb);
                   out = {a, b};
                   return st;
                 });
  // Packed upper triangle.
  compare_solver("LAPACKE_dppsv", &LAPACKE_dppsv,
                 [&](auto* f, int layout, bool nan, bool short_ld, std::vector<std::vector<double>>& out) {
                   std::vector<double> ap(n * (n + 1) / 2, 0.25), b = dominant(n * nrhs, 2, 5);
                   for (rvn_int i = 0; i < n; ++i) ap[layout == 102 ? i + i * (i + 1) / 2 : i * (2 * n - i + 1) / 2] = 9;
                   if (nan) ap[1] = NAN;
                   const rvn_int ldb = layout == 101 ? nrhs - short_ld : n;
                   const rvn_int st = f(layout, 'U', n, nrhs, ap.data(), b.data(), ldb);
                   out = {ap, b};
                   return st;
                 });
  // Positive-definite band, kd = 2, lower.
  compare_solver("LAPACKE_dpbsv", &LAPACKE_dpbsv,
                 [&](auto* f, int layout, bool nan, bool short_ld, std::vector<std::vector<double>>& out) {
                   const rvn_int kd = 2, ldab = layout == 101 ? n - short_ld : kd + 1;
                   std::vector<double> ab(3 * n + 8, 0.3), b = dominant(n * nrhs, 3, 4);
                   for (rvn_int j = 0; j < n; ++j) ab[layout == 102 ? j * ldab : j] = 12;
                   if (nan) ab[1] = NAN;
                   const rvn_int st = f(layout, 'L', n, kd, nrhs, ab.data(), ldab, b.data(), layout == 101 ? nrhs : n);
                   out = {ab, b};
                   return st;
                 });
  // General band LU, kl = 1, ku = 1 (factored band of 4 band rows).
  compare_solver("LAPACKE_dgbsv", &LAPACKE_dgbsv,
                 [&](auto* f, int layout, bool nan, bool short_ld, std::vector<std::vector<double>>& out) {
                   const rvn_int kl = 1, ku = 1, ldab = layout == 101 ? n - short_ld : 2 * kl + ku + 1;
                   std::vector<double> ab = dominant(4 * n + 8, 4, 1000), b = dominant(n * nrhs, 5, 3);
                   for (rvn_int j = 0; j < n; ++j) ab[layout == 102 ? 2 + j * ldab : 2 * ldab + j] = 15;
                   if (nan) ab[layout == 102 ? 2 : 2 * ldab] = NAN;
                   std::vector<rvn_int> ipiv(n);
                   const rvn_int st = f(layout, n, kl, ku, nrhs, ab.data(), ldab, ipiv.data(), b.data(),
                                        layout == 101 ? nrhs : n);
                   out = {ab, b, std::vector<double>(ipiv.begin(), ipiv.end())};
                   return st;
                 });
  // General and positive-definite tridiagonal.
  compare_solver("LAPACKE_dgtsv", &LAPACKE_dgtsv,
                 [&](auto* f, int layout, bool nan, bool short_ld, std::vector<std::vector<double>>& out) {
                   std::vector<double> dl = dominant(n - 1, 6, 1000), d = dominant(n, 7, 1), du = dominant(n - 1, 8, 1000),
                                       b = dominant(n * nrhs, 9, 4);
                   if (nan) d[2] = NAN;
                   const rvn_int ldb = layout == 101 ? nrhs - short_ld : n;
                   const rvn_int st = f(layout, n, nrhs, dl.data(), d.data(), du.data(), b.data(), ldb);
                   out = {dl, d, du, b};
                   return st;
                 });
  compare_solver("LAPACKE_dptsv", &LAPACKE_dptsv,
                 [&](auto* f, int layout, bool nan, bool short_ld, std::vector<std::vector<double>>& out) {
                   std::vector<double> d = dominant(n, 10, 1), e = dominant(n - 1, 11, 1000), b = dominant(n * nrhs, 12, 4);
                   if (nan) e[1] = NAN;
                   const rvn_int ldb = layout == 101 ? nrhs - short_ld : n;
                   const rvn_int st = f(layout, n, nrhs, d.data(), e.data(), b.data(), ldb);
                   out = {d, e, b};
                   return st;
                 });
  // Expert drivers with equilibration: what each library writes back
  // into A, its factor, B, X, the scale factors and the letter.
  compare_solver("LAPACKE_dposvx", &LAPACKE_dposvx,
                 [&](auto* f, int layout, bool nan, bool short_ld, std::vector<std::vector<double>>& out) {
                   std::vector<double> a(n * n, 0.01), af(n * n), b = dominant(n * nrhs, 13, 4), x(n * nrhs), s(n),
                                       ferr(nrhs), berr(nrhs), rc(1);
                   for (rvn_int i = 0; i < n; ++i) a[i * n + i] = 1 + std::pow(10.0, 2 * i);  // scaled: equed Y
                   if (nan) a[0] = NAN;
                   char equed = 'N';
                   const rvn_int ldb = layout == 101 ? nrhs - short_ld : n;
                   const rvn_int st = f(layout, 'E', 'L', n, nrhs, a.data(), n, af.data(), n, &equed, s.data(), b.data(),
                                        ldb, x.data(), layout == 101 ? nrhs : n, rc.data(), ferr.data(), berr.data());
                   out = {a, af, b, x, s, rc, {static_cast<double>(equed)}};
                   return st;
                 });
  compare_solver("LAPACKE_dppsvx", &LAPACKE_dppsvx,
                 [&](auto* f, int layout, bool nan, bool short_ld, std::vector<std::vector<double>>& out) {
                   std::vector<double> ap(n * (n + 1) / 2, 0.01), afp(ap.size()), b = dominant(n * nrhs, 14, 4),
                                       x(n * nrhs), s(n), ferr(nrhs), berr(nrhs), rc(1);
                   for (rvn_int i = 0; i < n; ++i)
                     ap[layout == 102 ? i + i * (i + 1) / 2 : i * (2 * n - i + 1) / 2] = 1 + std::pow(10.0, 2 * i);
                   if (nan) ap[2] = NAN;
                   char equed = 'N';
                   const rvn_int ldb = layout == 101 ? nrhs - short_ld : n;
                   const rvn_int st = f(layout, 'E', 'U', n, nrhs, ap.data(), afp.data(), &equed, s.data(), b.data(), ldb,
                                        x.data(), layout == 101 ? nrhs : n, rc.data(), ferr.data(), berr.data());
                   out = {ap, afp, b, x, s, rc, {static_cast<double>(equed)}};
                   return st;
                 });
  compare_solver("LAPACKE_dgbsvx", &LAPACKE_dgbsvx,
                 [&](auto* f, int layout, bool nan, bool short_ld, std::vector<std::vector<double>>& out) {
                   const rvn_int kl = 1, ku = 1, ldab = layout == 101 ? n - short_ld : kl + ku + 1,
                                 ldafb = layout == 101 ? n : 2 * kl + ku + 1;
                   std::vector<double> ab = dominant(3 * n + 8, 15, 1000), afb(4 * n + 8), b = dominant(n * nrhs, 16, 4),
                                       x(n * nrhs), r(n), c(n), ferr(nrhs), berr(nrhs), rc(1), rpivot(1);
                   for (rvn_int j = 0; j < n; ++j) ab[layout == 102 ? 1 + j * ldab : ldab + j] = 30.0 * (j + 1) * (j + 1);
                   if (nan) ab[layout == 102 ? 1 : ldab] = NAN;
                   std::vector<rvn_int> ipiv(n);
                   char equed = 'N';
                   const rvn_int st = f(layout, 'E', 'N', n, kl, ku, nrhs, ab.data(), ldab, afb.data(), ldafb, ipiv.data(),
                                        &equed, r.data(), c.data(), b.data(), layout == 101 ? nrhs : n, x.data(),
                                        layout == 101 ? nrhs : n, rc.data(), ferr.data(), berr.data(), rpivot.data());
                   out = {ab, afb, b, x, r, c, rc, rpivot, {static_cast<double>(equed)}};
                   return st;
                 });
}


// The double complex expert LU driver on rows scaled far apart (so that
// it equilibrates), with a NaN and with a short row-major ldx: the same
// statuses, factor, scale factors, letter, solution and pivot growth.
// Complex arrays travel as pairs of doubles.
TEST(PeerRoutines, ComplexExpertLuDriver) {
  if (!peer()) GTEST_SKIP();
  const rvn_int n = 4, nrhs = 2;
  auto z = [](std::vector<double>& v) { return reinterpret_cast<RVN_Complex16*>(v.data()); };
  compare_solver("LAPACKE_zgesvx", &LAPACKE_zgesvx,
                 [&](auto* f, int layout, bool nan, bool short_ld, std::vector<std::vector<double>>& out) {
                   std::vector<double> a = dominant(2 * n * n, 17, 2 * n + 2), af(2 * n * n), b = dominant(2 * n * nrhs, 18, 3),
                                       x(2 * n * nrhs), r(n), c(n), ferr(nrhs), berr(nrhs), rc(1), rpivot(1);
                   for (rvn_int i = 0; i < n; ++i)
                     for (rvn_int j = 0; j < n; ++j) {
                       const rvn_int at = 2 * (layout == 102 ? i + j * n : i * n + j);
                       a[at] *= std::pow(10.0, 2 * i), a[at + 1] *= std::pow(10.0, 2 * i);
                     }
                   if (nan) a[3] = NAN;
                   std::vector<rvn_int> ipiv(n);
                   char equed = 'N';
                   const rvn_int ldb = layout == 101 ? nrhs : n, ldx = layout == 101 ? nrhs - short_ld : n;
                   const rvn_int st = f(layout, 'E', 'N', n, nrhs, z(a), n, z(af), n, ipiv.data(), &equed, r.data(),
                                        c.data(), z(b), ldb, z(x), ldx, rc.data(), ferr.data(), berr.data(),
                                        rpivot.data());
                   out = {a, af, b, x, r, c, rc, rpivot, {static_cast<double>(equed)},
                          std::vector<double>(ipiv.begin(), ipiv.end())};
                   return st;
                 });
}

// Triangular solves and inverses in rectangular full packed storage, and
// eigenvectors and condition numbers of a real Schur form: the same
// statuses and results from both libraries, for well-conditioned input, a
// NaN and a row-major leading dimension too small. The RFP arrays are
// made from one full triangle by the library's own conversion, the same
// for both sides.
TEST(PeerRoutines, RfpTriangularAndSchurForm) {
  if (!peer()) GTEST_SKIP();
  const rvn_int m = 5, n = 3, k = 4;
  auto rfp_of = [](int layout, char transr, char uplo, rvn_int order) {
    std::vector<double> a = dominant(order * order, 17, order + 1), arf(order * (order + 1) / 2);
    EXPECT_EQ(LAPACKE_dtrttf(layout, transr, uplo, order, a.data(), order, arf.data()), 0);
    return arf;
  };
  // From the left A has order m: the peer's row-major copy of A has order
  // n whatever the side, so from the left only square right-hand sides are
  // compared (the library's solve with m != n is held to the full
  // triangle's in triangular_forms_test.cpp).
  for (char transr : {'N', 'T'})
    for (char side : {'L', 'R'})
      compare_solver("LAPACKE_dtfsm", &LAPACKE_dtfsm,
                     [&](auto* f, int layout, bool nan, bool short_ld, std::vector<std::vector<double>>& out) {
                       const rvn_int rows = side == 'L' ? n : m;
                       std::vector<double> arf = rfp_of(layout, transr, 'L', side == 'L' ? rows : n),
                                           b = dominant(rows * n, 18, 1000);
                       if (nan) arf[1] = NAN;
                       const rvn_int ldb = layout == 101 ? n - short_ld : rows;
                       const rvn_int st = f(layout, transr, side, 'L', 'T', 'N', rows, n, -0.75, arf.data(), b.data(), ldb);
                       out = {b};
                       return st;
                     });
  // Where the library differs: a NaN alpha is not zero, so a NaN in A is
  // found first (-10), where the peer takes the NaN alpha for zero, skips
  // A and reports alpha (-9).
  {
    auto* theirs = peer_fn<decltype(LAPACKE_dtfsm)>("LAPACKE_dtfsm");
    for (int layout : {102, 101}) {
      std::vector<double> arf = rfp_of(layout, 'N', 'L', m), b = dominant(m * n, 19, 1000), b2 = b;
      arf[0] = NAN;
      const rvn_int ldb = layout == 101 ? n : m;
      EXPECT_EQ(LAPACKE_dtfsm(layout, 'N', 'L', 'L', 'N', 'N', m, n, NAN, arf.data(), b.data(), ldb), -10);
      EXPECT_EQ(theirs(layout, 'N', 'L', 'L', 'N', 'N', m, n, NAN, arf.data(), b2.data(), ldb), -9);
    }
  }
  for (char transr : {'N', 'T'})
    compare_solver("LAPACKE_dtftri", &LAPACKE_dtftri,
                   [&](auto* f, int layout, bool nan, bool, std::vector<std::vector<double>>& out) {
                     std::vector<double> arf = rfp_of(layout, transr, 'U', k);
                     if (nan) arf[2] = NAN;
                     const rvn_int st = f(layout, transr, 'U', 'N', k, arf.data());
                     out = {arf};
                     return st;
                   });
  // A real Schur form of order 4 with one 2 x 2 block, held with a
  // leading dimension of 4 in either layout.
  auto schur = [](int layout) {
    const double t[16] = {3, 0.5, 0.2, -0.4, 0, 1, 2, 0.7, 0, -1.5, 1, 0.3, 0, 0, 0, -2};
    std::vector<double> h(16);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) h[layout == 101 ? i * 4 + j : i + j * 4] = t[i * 4 + j];
    return h;
  };
  compare_solver("LAPACKE_dtrevc", &LAPACKE_dtrevc,
                 [&](auto* f, int layout, bool nan, bool short_ld, std::vector<std::vector<double>>& out) {
                   std::vector<double> t = schur(layout), vl(16), vr(16);
                   if (nan) t[5] = NAN;
                   std::vector<rvn_int> select(k, 0);
                   rvn_int used = 0;
                   const rvn_int ldv = layout == 101 ? k - short_ld : k;
                   const rvn_int st = f(layout, 'B', 'A', select.data(), k, t.data(), k, vl.data(), ldv, vr.data(), ldv, k, &used);
                   out = {vl, vr, {static_cast<double>(used)}};
                   return st;
                 });
  for (char job : {'B', 'E', 'V'})
    compare_solver("LAPACKE_dtrsna", &LAPACKE_dtrsna,
                   [&](auto* f, int layout, bool nan, bool short_ld, std::vector<std::vector<double>>& out) {
                     std::vector<double> t = schur(layout), vl(16), vr(16), s(k, -1), sep(k, -1);
                     std::vector<rvn_int> select(k, 1);
                     rvn_int used = 0;
                     EXPECT_EQ(LAPACKE_dtrevc(layout, 'B', 'A', select.data(), k, t.data(), k, vl.data(), k, vr.data(), k, k, &used), 0);
                     if (nan) t[0] = NAN;
                     const rvn_int ldt = layout == 101 ? k - short_ld : k;
                     const rvn_int st = f(layout, job, 'A', select.data(), k, t.data(), ldt, vl.data(), k, vr.data(), k,
                                          s.data(), sep.data(), k, &used);
                     out = {s, sep, {static_cast<double>(used)}};
                     return st;
                   });
}

}  // namespace

