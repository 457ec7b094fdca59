// Vector functions over threads: the results of a call split over the
// pool are bit for bit those of one thread for every threader shape at
// lengths about the thresholds and the pieces' edges; the error statuses
// of the pieces merge as one call's; the caller's rounding, denormal
// handling and mode hold on the workers; overlapping arrays, several
// calling threads at once and a child of fork get what one thread gets.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <xmmintrin.h>

#include "rvn_service.h"
#include "rvn_vml.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Arguments over several ranges, with a special value now and then, so
// that elements computed again one by one fall in every piece.
double argument(int64_t i, int salt) {
  switch ((i * 7 + salt) % 211) {
    case 0: return kNaN;
    case 1: return kInf;
    case 2: return -kInf;
    case 3: return 0.0;
    case 4: return -1e300;
    case 5: return 4e-310;
    default: break;
  }
  const double r = static_cast<double>((i * 2654435761u + salt) % 100003) / 100003.0;
  return (i % 3 == 0 ? 40.0 : i % 3 == 1 ? 2.0 : 1e4) * (2 * r - 1);
}

template <class T>
std::vector<T> arguments(int64_t n, int salt) {
  std::vector<T> v(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) v[i] = static_cast<T>(argument(i, salt));
    else v[i] = {static_cast<decltype(v[i].real)>(argument(i, salt)),
                 static_cast<decltype(v[i].real)>(argument(i, salt + 1))};
  }
  return v;
}

template <class T>
void append(std::vector<unsigned char>& out, const std::vector<T>& v) {
  const auto* p = reinterpret_cast<const unsigned char*>(v.data());
  out.insert(out.end(), p, p + v.size() * sizeof(T));
}

using C8 = RVN_Complex8;
using C16 = RVN_Complex16;

// One function of a threader shape: its outputs' bytes for n elements of
// the arguments above.
struct Case {
  const char* name;
  std::function<std::vector<unsigned char>(int64_t)> run;
};

template <class In, class Out>
Case one(const char* name, void (*f)(rvn_int, const In*, Out*)) {
  return {name, [f](int64_t n) {
            const auto a = arguments<In>(n, 1);
            std::vector<Out> y(a.size());
            f(n, a.data(), y.data());
            std::vector<unsigned char> out;
            append(out, y);
            return out;
          }};
}
template <class T>
Case two(const char* name, void (*f)(rvn_int, const T*, const T*, T*)) {
  return {name, [f](int64_t n) {
            const auto a = arguments<T>(n, 1), b = arguments<T>(n, 5);
            std::vector<T> y(a.size());
            f(n, a.data(), b.data(), y.data());
            std::vector<unsigned char> out;
            append(out, y);
            return out;
          }};
}
template <class T>
Case powx(const char* name, void (*f)(rvn_int, const T*, T, T*), T b) {
  return {name, [f, b](int64_t n) {
            const auto a = arguments<T>(n, 1);
            std::vector<T> y(a.size());
            f(n, a.data(), b, y.data());
            std::vector<unsigned char> out;
            append(out, y);
            return out;
          }};
}
template <class T>
Case pair(const char* name, void (*f)(rvn_int, const T*, T*, T*)) {
  return {name, [f](int64_t n) {
            const auto a = arguments<T>(n, 1);
            std::vector<T> y1(a.size()), y2(a.size());
            f(n, a.data(), y1.data(), y2.data());
            std::vector<unsigned char> out;
            append(out, y1);
            append(out, y2);
            return out;
          }};
}
template <class T>
Case fraction(const char* name, void (*f)(rvn_int, const T*, const T*, T, T, T, T, T*)) {
  return {name, [f](int64_t n) {
            const auto a = arguments<T>(n, 1), b = arguments<T>(n, 5);
            std::vector<T> y(a.size());
            f(n, a.data(), b.data(), T(1.5), T(-2), T(0.25), T(3), y.data());
            std::vector<unsigned char> out;
            append(out, y);
            return out;
          }};
}

// A function of every threader shape, and the plain arithmetic and the
// functions of the goals.
std::vector<Case> cases() {
  return {one<float, float>("vsExp", vsExp),          one<double, double>("vdExp", vdExp),
          one<double, double>("vdSin", vdSin),        one<double, double>("vdErf", vdErf),
          one<double, double>("vdSqrt", vdSqrt),      one<C8, C8>("vcExp", vcExp),
          one<C16, C16>("vzSqrt", vzSqrt),            one<float, C8>("vcCIS", vcCIS),
          one<double, C16>("vzCIS", vzCIS),           one<C8, float>("vcAbs", vcAbs),
          one<C16, double>("vzAbs", vzAbs),           two<float>("vsPow", vsPow),
          two<double>("vdAdd", vdAdd),                two<double>("vdHypot", vdHypot),
          two<C8>("vcMul", vcMul),                    two<C16>("vzDiv", vzDiv),
          powx<float>("vsPowx", vsPowx, 1.5f),        powx<double>("vdPowx", vdPowx, -0.75),
          powx<C8>("vcPowx", vcPowx, C8{0.5f, 1.0f}), powx<C16>("vzPowx", vzPowx, C16{2.0, -0.5}),
          pair<float>("vsSinCos", vsSinCos),          pair<double>("vdModf", vdModf),
          fraction<float>("vsLinearFrac", vsLinearFrac), fraction<double>("vdLinearFrac", vdLinearFrac)};
}

class Threads : public ::testing::Test {
 protected:
  void SetUp() override {
    vmlClearErrStatus();
    vmlSetMode(RVN_VML_HA);
    RVN_Set_Dynamic(1);
  }
  void TearDown() override { RVN_Set_Num_Threads(1); }

  // f's results at one thread and at four.
  template <class F>
  static auto at_one_and_four(F&& f) {
    RVN_Set_Num_Threads(1);
    auto one = f();
    RVN_Set_Num_Threads(4);
    auto four = f();
    return std::make_pair(one, four);
  }
};

int process_threads() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  return 0;
}

TEST_F(Threads, EveryShapeAsOneThreadBitForBitAboutThresholdsAndPieceEdges) {
  // Counts about each power of two the thresholds may be, and about the
  // edges of pieces of whole blocks (1,024 elements) with a tail.
  std::vector<int64_t> lengths = {1, 1023, 1025};
  for (int64_t p = int64_t{1} << 12; p <= int64_t{1} << 19; p <<= 1) lengths.insert(lengths.end(), {p - 1, p, p + 1});
  lengths.insert(lengths.end(), {16 * 1024 * 4 + 1, 1000003});
  // The light shapes split from 2^21 or 2^22 elements: their functions
  // about those too.
  const std::vector<std::string> wide = {"vsExp", "vsPow", "vdAdd", "vdHypot", "vcMul"};
  std::vector<int64_t> wide_lengths = lengths;
  for (int64_t p : {int64_t{1} << 21, int64_t{1} << 22}) wide_lengths.insert(wide_lengths.end(), {p - 1, p, p + 1});
  for (const Case& c : cases()) {
    const bool is_wide = std::find(wide.begin(), wide.end(), c.name) != wide.end();
    for (int64_t n : is_wide ? wide_lengths : lengths) {
      const auto [one, four] = at_one_and_four([&] { return c.run(n); });
      ASSERT_EQ(one.size(), four.size());
      EXPECT_EQ(std::memcmp(one.data(), four.data(), one.size()), 0) << c.name << " n = " << n;
    }
  }
}

TEST_F(Threads, ALargeCallRunsOnWorkersASmallOneDoesNot) {
  // In a child of fork, whose only thread is its caller's: the pool has
  // no worker there until a call needs one.
  const int64_t n = 1 << 20;
  std::vector<double> a(n, 0.5), y(n);
  RVN_Set_Num_Threads(4);
  vdExp(8, a.data(), y.data());
  const pid_t pid = fork();
  if (pid == 0) {
    const int alone = process_threads();
    vdExp(8, a.data(), y.data());
    const int small = process_threads();
    vdExp(n, a.data(), y.data());
    _exit(small == alone && process_threads() > alone && y[n - 1] == y[0] ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Error elements at the given places of an otherwise clean vector of n,
// each with its value; the status vdLn, vdExp or vdDiv leaves.
struct Errors {
  const char* what;
  void (*f)(rvn_int, const double*, double*);
  std::vector<std::pair<double, int64_t>> at;  // value, place (negative: from the end)
  int32_t status;  // as one call sets it
};

TEST_F(Threads, PiecesStatusesMergeAsOneCall) {
  const int64_t n = 3000017;
  const std::vector<Errors> table = {
      {"domain in the last piece", vdLn, {{-1.0, -3}}, RVN_VML_STATUS_DOMAIN},
      {"singularity in the first, domain in the last", vdLn, {{0.0, 5}, {-2.0, -1}}, RVN_VML_STATUS_DOMAIN},
      {"domain in the first, singularity in the last", vdLn, {{-2.0, 0}, {0.0, -1}}, RVN_VML_STATUS_DOMAIN},
      {"singularities in three pieces", vdLn, {{0.0, 1000}, {0.0, n / 2}, {0.0, -7}}, RVN_VML_STATUS_SING},
      {"underflow early, overflow late", vdExp, {{-1000.0, 3}, {1000.0, -2}}, RVN_VML_STATUS_OVERFLOW},
      {"overflow early, underflow late", vdExp, {{1000.0, 3}, {-1000.0, -2}}, RVN_VML_STATUS_OVERFLOW},
      {"underflow in the middle", vdExp, {{-1000.0, n / 2 + 1}}, RVN_VML_STATUS_UNDERFLOW},
  };
  for (const Errors& e : table) {
    std::vector<double> a(n, 1.5), y(n);
    for (auto [value, place] : e.at) a[place < 0 ? n + place : place] = value;
    const auto [one, four] = at_one_and_four([&] {
      vmlSetErrStatus(0);
      e.f(n, a.data(), y.data());
      return vmlGetErrStatus();
    });
    EXPECT_EQ(one, e.status) << e.what;
    EXPECT_EQ(four, e.status) << e.what;
  }
  // A call without an error leaves the status as it was.
  std::vector<double> a(n, 1.5), y(n);
  RVN_Set_Num_Threads(4);
  vmlSetErrStatus(RVN_VML_STATUS_SING);
  vdLn(n, a.data(), y.data());
  EXPECT_EQ(vmlGetErrStatus(), RVN_VML_STATUS_SING);
}

TEST_F(Threads, TheCallersRoundingDenormalsAndModeHoldOnWorkers) {
  const int64_t n = 3000017;  // above every threshold of the functions called
  std::vector<double> a(n), b(n), y(n);
  for (int64_t i = 0; i < n; ++i) {
    a[i] = 1.0 + static_cast<double>(i) * 1e-7;
    b[i] = i % 2 ? 3e-310 : 1.0 / 3.0;  // subnormal halves
  }
  auto with = [&](auto&& setup, auto&& call) {
    return at_one_and_four([&] {
      const unsigned csr = _mm_getcsr();
      setup();
      call();
      _mm_setcsr(csr);
      return y;
    });
  };
  auto nothing = [] {};
  auto upward = [] { std::fesetround(FE_UPWARD); };
  auto flush = [] { _mm_setcsr(_mm_getcsr() | 0x8040); };  // flush to zero, denormals are zero
  auto add = [&] { vdAdd(n, a.data(), b.data(), y.data()); };
  auto mul = [&] { vdMul(n, a.data(), b.data(), y.data()); };
  auto sqrt = [&] { vdSqrt(n, a.data(), y.data()); };
  auto exp_la = [&] { vmdExp(n, a.data(), y.data(), RVN_VML_LA); };
  const auto nearest = with(nothing, add);
  const auto [up_one, up_four] = with(upward, add);
  EXPECT_EQ(up_one, up_four);
  EXPECT_NE(up_one, nearest.first);
  const auto [sq_one, sq_four] = with(upward, sqrt);
  EXPECT_EQ(sq_one, sq_four);
  const auto gradual = with(nothing, mul);
  const auto [ftz_one, ftz_four] = with(flush, mul);
  EXPECT_EQ(ftz_one, ftz_four);
  EXPECT_NE(ftz_one, gradual.first);
  const auto [la_one, la_four] = with(nothing, exp_la);
  EXPECT_EQ(la_one, la_four);
  EXPECT_EQ(vmlGetMode() & RVN_VML_ACCURACY_MASK, RVN_VML_HA);  // the vm variant's mode given back
  // An error callback installed keeps the call on this thread: the same
  // results and status.
  vmlSetErrorCallBack([](void*) { return 0; });
  const auto [cb_one, cb_four] = with(nothing, add);
  vmlClearErrorCallBack();
  EXPECT_EQ(cb_one, cb_four);
  EXPECT_EQ(cb_one, nearest.first);
}

TEST_F(Threads, OverlappingArraysAsOneThread) {
  const int64_t n = (1 << 21) + 3;  // above the thresholds of the functions called
  for (int64_t shift : {1, 1023, 1024, 4097}) {
    const auto [one, four] = at_one_and_four([&] {
      std::vector<double> v(n + shift);
      for (int64_t i = 0; i < n + shift; ++i) v[i] = argument(i, 3);
      vdAdd(n, v.data() + shift, v.data(), v.data());           // output behind an input
      vdSqrt(n, v.data(), v.data() + shift);                      // output ahead of its input
      vdSinCos(n / 2, v.data(), v.data() + shift, v.data() + shift + n / 4);  // outputs over each other
      return v;
    });
    EXPECT_EQ(std::memcmp(one.data(), four.data(), one.size() * sizeof(double)), 0) << "shift " << shift;
  }
}

// Each calling thread's vectors, its own error and its own status.
void caller(int t, int rounds, bool* ok) {
  const int64_t n = 400000 + 1025 * t;
  std::vector<double> a(n), y(n), expected(n);
  for (int64_t i = 0; i < n; ++i) a[i] = 0.5 + static_cast<double>((i + t) % 1000) / 7;
  a[n - 1 - t] = t % 2 ? -1.0 : 0.0;
  RVN_Set_Num_Threads_Local(1);
  vmlSetErrStatus(0);
  vdLn(n, a.data(), expected.data());
  const int32_t status = vmlGetErrStatus();
  RVN_Set_Num_Threads_Local(0);
  *ok = status == (t % 2 ? RVN_VML_STATUS_DOMAIN : RVN_VML_STATUS_SING);
  for (int r = 0; r < rounds && *ok; ++r) {
    vmlSetErrStatus(0);
    vdLn(n, a.data(), y.data());
    *ok = vmlGetErrStatus() == status && std::memcmp(y.data(), expected.data(), n * sizeof(double)) == 0;
  }
}

TEST_F(Threads, ManyCallersAtOnce) {
  RVN_Set_Num_Threads(4);
  constexpr int kCallers = 6;
  bool ok[kCallers] = {};
  std::vector<std::thread> callers;
  for (int t = 0; t < kCallers; ++t) callers.emplace_back(caller, t, 20, &ok[t]);
  for (std::thread& t : callers) t.join();
  for (int t = 0; t < kCallers; ++t) EXPECT_TRUE(ok[t]) << "caller " << t;
}

TEST_F(Threads, AChildOfForkSplitsAsItsParent) {
  RVN_Set_Num_Threads(4);
  const int64_t n = 1 << 20;
  std::vector<double> a(n), parent(n), child(n);
  for (int64_t i = 0; i < n; ++i) a[i] = argument(i, 9);
  vdSin(n, a.data(), parent.data());  // the pool's workers started
  // A caller busy in another thread at the fork.
  std::thread busy([&] {
    std::vector<double> z(n);
    for (int r = 0; r < 20; ++r) vdSin(n, a.data(), z.data());
  });
  const pid_t pid = fork();
  if (pid == 0) {
    vdSin(n, a.data(), child.data());
    const bool same = std::memcmp(child.data(), parent.data(), n * sizeof(double)) == 0;
    _exit(same && process_threads() > 1 ? 0 : 1);
  }
  busy.join();
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
