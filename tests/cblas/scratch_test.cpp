// The conjugated scratch copies of the complex row-major Level 2
// routines: a failed allocation is reported as position 1000 and leaves
// every operand as it was; no path, successful or rejected, leaves a block
// behind; a byte count that does not fit is refused like a failed
// allocation instead of asking for a short block.
#include <functional>

#include "rvn_standin.h"
#include "support.hpp"

namespace {

using namespace ct;

constexpr auto R = CblasRowMajor;

struct Operands {
  std::vector<RVN_Complex16> a = std::vector<RVN_Complex16>(64), x = std::vector<RVN_Complex16>(16),
                             y = std::vector<RVN_Complex16>(16);
  RVN_Complex16 alpha{0.5, 0.25}, beta{0.75, -0.5};
  Operands() {
    for (size_t i = 0; i < a.size(); ++i) a[i] = {0.1 * static_cast<double>(i), 0.05};
    for (size_t i = 0; i < x.size(); ++i) x[i] = {1.0 + static_cast<double>(i), -0.5}, y[i] = {2.0, 0.3 * static_cast<double>(i)};
  }
  std::vector<Z> all() const {
    std::vector<Z> v = raw(a), vx = raw(x), vy = raw(y);
    v.insert(v.end(), vx.begin(), vx.end());
    v.insert(v.end(), vy.begin(), vy.end());
    return v;
  }
};

// The row-major complex routines that copy a vector, with the number of
// blocks each asks for. good: a call that passes every test; bad_late: one
// whose first bad argument is tested after the copies are made.
struct Allocating {
  const char* name;
  int blocks;
  std::function<void(Operands&)> good, bad_late;
};

std::vector<Allocating> allocating() {
  return {
      {"cblas_zgemv", 1,
       [](Operands& o) { cblas_zgemv(R, CblasConjTrans, 3, 2, &o.alpha, o.a.data(), 2, o.x.data(), -1, &o.beta, o.y.data(), 2); },
       nullptr},
      {"cblas_zgbmv", 1,
       [](Operands& o) { cblas_zgbmv(R, CblasConjTrans, 3, 3, 1, 1, &o.alpha, o.a.data(), 3, o.x.data(), 1, &o.beta, o.y.data(), 1); },
       nullptr},
      {"cblas_zhemv", 1,
       [](Operands& o) { cblas_zhemv(R, CblasUpper, 3, &o.alpha, o.a.data(), 3, o.x.data(), 2, &o.beta, o.y.data(), -1); },
       [](Operands& o) { cblas_zhemv(R, CblasUpper, 3, &o.alpha, o.a.data(), 0, o.x.data(), 2, &o.beta, o.y.data(), -1); }},
      {"cblas_zhbmv", 1,
       [](Operands& o) { cblas_zhbmv(R, CblasLower, 3, 1, &o.alpha, o.a.data(), 2, o.x.data(), 1, &o.beta, o.y.data(), 1); },
       [](Operands& o) { cblas_zhbmv(R, CblasLower, 3, 1, &o.alpha, o.a.data(), 2, o.x.data(), 1, &o.beta, o.y.data(), 0); }},
      {"cblas_zhpmv", 1,
       [](Operands& o) { cblas_zhpmv(R, CblasLower, 3, &o.alpha, o.a.data(), o.x.data(), 1, &o.beta, o.y.data(), 3); },
       [](Operands& o) { cblas_zhpmv(R, CblasLower, 3, &o.alpha, o.a.data(), o.x.data(), 0, &o.beta, o.y.data(), 3); }},
      {"cblas_zher", 1, [](Operands& o) { cblas_zher(R, CblasUpper, 3, 0.5, o.x.data(), 1, o.a.data(), 3); },
       [](Operands& o) { cblas_zher(R, CblasUpper, 3, 0.5, o.x.data(), 1, o.a.data(), 2); }},
      {"cblas_zhpr", 1, [](Operands& o) { cblas_zhpr(R, CblasLower, 3, 0.5, o.x.data(), -2, o.a.data()); },
       [](Operands& o) { cblas_zhpr(R, CblasLower, 3, 0.5, o.x.data(), 0, o.a.data()); }},
      {"cblas_zher2", 2,
       [](Operands& o) { cblas_zher2(R, CblasUpper, 3, &o.alpha, o.x.data(), 1, o.y.data(), 2, o.a.data(), 3); },
       [](Operands& o) { cblas_zher2(R, CblasUpper, 3, &o.alpha, o.x.data(), 1, o.y.data(), 2, o.a.data(), 1); }},
      {"cblas_zhpr2", 2,
       [](Operands& o) { cblas_zhpr2(R, CblasUpper, 3, &o.alpha, o.x.data(), -2, o.y.data(), 1, o.a.data()); },
       [](Operands& o) { cblas_zhpr2(R, CblasUpper, 3, &o.alpha, o.x.data(), -2, o.y.data(), 0, o.a.data()); }},
      {"cblas_zgerc", 1,
       [](Operands& o) { cblas_zgerc(R, 2, 3, &o.alpha, o.x.data(), 1, o.y.data(), 1, o.a.data(), 3); },
       [](Operands& o) { cblas_zgerc(R, -1, 5, &o.alpha, o.x.data(), 1, o.y.data(), 1, o.a.data(), 5); }},
  };
}

class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_reports();
    rvn_standin_fail_allocation(0);
  }
  void TearDown() override { rvn_standin_fail_allocation(0); }
};

TEST_F(Scratch, EveryPathReleasesItsBlocks) {
  for (const Allocating& r : allocating()) {
    SCOPED_TRACE(r.name);
    const int32_t before = live_blocks();
    Operands o;
    r.good(o);
    expect_no_report();
    EXPECT_EQ(live_blocks(), before);
    if (r.bad_late) {
      Operands p;
      const std::vector<Z> p0 = p.all();
      clear_reports();
      r.bad_late(p);
      ASSERT_EQ(reports().size(), 1u);
      EXPECT_EQ(reports()[0].name, r.name);
      EXPECT_NE(reports()[0].pos, 1000);
      EXPECT_EQ(live_blocks(), before);
      // The output vector conjugated in place is conjugated back.
      EXPECT_EQ(p.all(), p0);
    }
    clear_reports();
  }
}

// Each allocation of each routine fails in turn: one report of 1000 under
// the routine's name, nothing computed, no block left.
TEST_F(Scratch, FailedAllocationIsReportedAs1000) {
  for (const Allocating& r : allocating())
    for (int nth = 1; nth <= r.blocks; ++nth)
      for (bool late : {false, true}) {
        if (late && !r.bad_late) continue;
        SCOPED_TRACE(testing::Message() << r.name << " allocation " << nth << " late error " << late);
        const int32_t before = live_blocks();
        Operands o;
        const std::vector<Z> o0 = o.all();
        clear_reports();
        rvn_standin_fail_allocation(nth);
        (late ? r.bad_late : r.good)(o);
        rvn_standin_fail_allocation(0);
        // With another bad argument that argument is reported: every test
        // comes before the first allocation.
        if (late) {
          ASSERT_EQ(reports().size(), 1u);
          EXPECT_EQ(reports()[0].name, r.name);
          EXPECT_NE(reports()[0].pos, 1000);
        } else {
          expect_report(r.name, 1000);
        }
        EXPECT_EQ(o.all(), o0);
        EXPECT_EQ(live_blocks(), before);
      }
}

TEST_F(Scratch, ColumnMajorAndRealOnesNeverAllocate) {
  Operands o;
  const int32_t before = live_blocks();
  rvn_standin_fail_allocation(1);
  cblas_zhemv(CblasColMajor, CblasUpper, 3, &o.alpha, o.a.data(), 3, o.x.data(), 1, &o.beta, o.y.data(), 1);
  cblas_zgemv(CblasColMajor, CblasConjTrans, 3, 2, &o.alpha, o.a.data(), 3, o.x.data(), 1, &o.beta, o.y.data(), 1);
  cblas_zgemv(R, CblasTrans, 3, 2, &o.alpha, o.a.data(), 2, o.x.data(), 1, &o.beta, o.y.data(), 1);
  cblas_ztrmv(R, CblasUpper, CblasConjTrans, CblasNonUnit, 3, o.a.data(), 3, o.x.data(), 1);
  std::vector<double> d(16, 1.0);
  cblas_dsymv(R, CblasUpper, 3, 1.0, d.data(), 3, d.data() + 9, 1, 1.0, d.data() + 12, 1);
  expect_no_report();
  // The armed failure is still pending: none of these allocated.
  EXPECT_EQ(RVN_malloc(8, 64), nullptr);
  rvn_standin_fail_allocation(0);
  EXPECT_EQ(live_blocks(), before);
}

// Quick returns come before the copy: alpha 0 and beta 1, or an empty
// vector.
TEST_F(Scratch, NoCopyWithoutWork) {
  Operands o;
  const RVN_Complex16 zero{0, 0}, one{1, 0};
  rvn_standin_fail_allocation(1);
  cblas_zgemv(R, CblasConjTrans, 3, 2, &zero, o.a.data(), 2, o.x.data(), 1, &one, o.y.data(), 1);
  cblas_zgemv(R, CblasConjTrans, 0, 2, &o.alpha, o.a.data(), 2, o.x.data(), 1, &o.beta, o.y.data(), 1);
  cblas_zher(R, CblasUpper, 0, 0.5, o.x.data(), 1, o.a.data(), 1);
  cblas_zgerc(R, 3, 0, &o.alpha, o.x.data(), 1, o.y.data(), 1, o.a.data(), 1);
  rvn_standin_fail_allocation(0);
  expect_no_report();
}

// Counts whose byte size exceeds what an API integer holds: refused
// before any allocation and before the vectors are read (they are far
// shorter than the count).
TEST_F(Scratch, OverflowingByteCountIsRefused) {
  Operands o;
  const int32_t before = live_blocks();
  const rvn_int huge = rvn_int{1} << 59;  // 2^59 double complex elements: 2^63 bytes
  cblas_zgerc(R, 1, huge, &o.alpha, o.x.data(), 1, o.y.data(), 1, o.a.data(), huge);
  expect_report("cblas_zgerc", 1000);
  clear_reports();
  cblas_zhemv(R, CblasUpper, huge, &o.alpha, o.a.data(), huge, o.x.data(), 1, &o.beta, o.y.data(), 1);
  expect_report("cblas_zhemv", 1000);
  clear_reports();
  cblas_zher2(R, CblasLower, rvn_int{1} << 62, &o.alpha, o.x.data(), 1, o.y.data(), 1, o.a.data(), rvn_int{1} << 62);
  expect_report("cblas_zher2", 1000);
  clear_reports();
  std::vector<RVN_Complex8> c(4);
  const RVN_Complex8 ca{1, 0};
  // 2^60 single complex elements: 2^63 bytes.
  cblas_cgemv(R, CblasConjTrans, rvn_int{1} << 60, 1, &ca, c.data(), 1, c.data(), 1, &ca, c.data(), 1);
  expect_report("cblas_cgemv", 1000);
  EXPECT_EQ(live_blocks(), before);
}

}  // namespace
