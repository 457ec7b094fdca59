// The distribution and stream frames against spy kernels: the checks in
// their order with the position and status each reports, what reaches the
// kernel, and the count chunks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "rvn_vsl.h"
#include "spies.hpp"

namespace {

// Two handles stand for every stream here: the checks let the first through, and the second is
// refused with status -1006 at the position of its argument.
void* good() { return &spy::good_stream; }
void* bad() { return &spy::bad_stream; }
// Ordered comparisons with NaN are false, so a range check of the form sigma <= 0 does not catch
// it; the rows that use it expect a kernel call and no report.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row of a check table, used for accepted calls as well as refused ones. The lambdas capture
// the test's buffers by reference and run later in the loop, so those buffers must outlive the
// table.
struct BadCall {
  const char* what;
  std::function<int32_t()> call;
  // The spelling the report must carry, which can differ from the name called: viRngNegBinomial
  // reports as viRngNegbinomial, and a Fortran entry reports its C name.
  const char* name;
  rvn_int position;  // 0: no report
  // In the tables, -5 goes with a null stream or handle address, -1006 with the invalid stream and
  // -3 with any other refused argument.
  int32_t status;
  bool reaches_kernel;
};

// The spies record into variables shared by the whole process, so each test starts from a reset;
// otherwise calls, reports or queued statuses of an earlier test would be counted in this one.
class Frames : public ::testing::Test {
 protected:
  void SetUp() override { spy::reset(); }
};

// Rows with several bad arguments fix the order of the checks, since only the first failure is
// reported. The method is looked at twice: a negative one before all else, an unknown one only
// after the count, so method 7 with count 0 returns 0 while method 3 with count 4 reports position
// 1.
TEST_F(Frames, DistributionChecksInOrder) {
  double r[4];
  int32_t ir[4];
  const double mean[2] = {0, 0}, t[4] = {1, 0, 0, 1};
  const BadCall cases[] = {
      {"negative method first", [&] { return vdRngGaussian(-1, nullptr, -1, nullptr, 0, 0); }, "vdRngGaussian", 1, -3, false},
      {"null stream", [&] { return vdRngGaussian(0, nullptr, 4, r, 0, 1); }, "vdRngGaussian", 2, -5, false},
      {"invalid stream", [&] { return vdRngGaussian(0, bad(), 4, r, 0, 1); }, "vdRngGaussian", 2, -1006, false},
      {"negative count", [&] { return vdRngGaussian(0, good(), -1, r, 0, 1); }, "vdRngGaussian", 3, -3, false},
      {"count 0 checks nothing more", [&] { return vdRngGaussian(7, good(), 0, nullptr, 0, 0); }, "", 0, 0, false},
      {"null output", [&] { return vdRngGaussian(0, good(), 4, nullptr, 0, 1); }, "vdRngGaussian", 4, -3, false},
      {"unknown method", [&] { return vdRngGaussian(3, good(), 4, r, 0, 1); }, "vdRngGaussian", 1, -3, false},
      {"sigma 0", [&] { return vdRngGaussian(2, good(), 4, r, 0, 0); }, "vdRngGaussian", 6, -3, false},
      {"sigma NaN reaches the kernel", [&] { return vdRngGaussian(2, good(), 4, r, 0, kNaN); }, "", 0, 0, true},
      {"uniform a = b", [&] { return vdRngUniform(0, good(), 4, r, 1, 1); }, "vdRngUniform", 5, -3, false},
      {"uniform NaN", [&] { return vdRngUniform(0, good(), 4, r, kNaN, 1); }, "", 0, 0, true},
      {"accurate flag", [&] { return vdRngExponential(0x40000000, good(), 4, r, 0, 1); }, "", 0, 0, true},
      {"accurate flag + 1", [&] { return vdRngExponential(0x40000001, good(), 4, r, 0, 1); }, "vdRngExponential", 1, -3, false},
      {"exponential method 1", [&] { return vdRngExponential(1, good(), 4, r, 0, 1); }, "vdRngExponential", 1, -3, false},
      {"hypergeometric P6 first", [&] { return viRngHypergeometric(0, good(), 4, ir, 0, -1, 0); }, "viRngHypergeometric", 6, -3, false},
      {"hypergeometric lot too small", [&] { return viRngHypergeometric(0, good(), 4, ir, 5, 3, 6); }, "viRngHypergeometric", 5, -3, false},
      {"binomial P5 before P6", [&] { return viRngBinomial(0, good(), 4, ir, 0, 2.0); }, "viRngBinomial", 5, -3, false},
      {"bernoulli 1 accepted", [&] { return viRngBernoulli(0, good(), 4, ir, 0.0) + viRngBernoulli(0, good(), 4, ir, 1.0); }, "", 0, 0, false},
      {"geometric 1 rejected", [&] { return viRngGeometric(0, good(), 4, ir, 1.0); }, "viRngGeometric", 5, -3, false},
      {"gaussianmv storage 3", [&] { return vdRngGaussianMV(0, good(), 4, r, 2, 3, mean, t); }, "vdRngGaussianMV", 6, -3, false},
      {"gaussianmv dimension 0", [&] { return vdRngGaussianMV(0, good(), 4, r, 0, 0, mean, t); }, "vdRngGaussianMV", 5, -3, false},
      {"poissonv null lambdas", [&] { return viRngPoissonV(0, good(), 4, ir, nullptr); }, "viRngPoissonV", 5, -3, false},
      {"negbinomial both names", [&] { return viRngNegBinomial(0, good(), 4, ir, 1, 1); }, "viRngNegbinomial", 6, -3, false},
      {"fortran name reports the C name",
       [&] {
         // Method 5 is the bad argument. The Fortran entry takes everything by address, yet
         // position and name are those of the C routine.
         const rvn_int m = 5, n = 4;
         void* s = good();
         const double a = 0, b = 1;
         return vdrnggaussian_(&m, &s, &n, r, &a, &b);
       },
       "vdRngGaussian", 1, -3, false},
  };
  for (const BadCall& c : cases) {
    // Without a reset per row the reports would add up and the size check of 1 would fail at the
    // second refused row.
    spy::reset();
    EXPECT_EQ(c.call(), c.status) << c.what;
    if (c.position == 0) {
      EXPECT_TRUE(spy::reports.empty()) << c.what;
    } else {
      ASSERT_EQ(spy::reports.size(), 1u) << c.what;
      EXPECT_EQ(spy::reports[0].name, c.name) << c.what;
      EXPECT_EQ(spy::reports[0].position, c.position) << c.what;
      // The name is reported together with its length, 13 for vdRngGaussian.
      EXPECT_EQ(spy::reports[0].length, static_cast<int32_t>(std::string(c.name).size())) << c.what;
    }
    if (c.reaches_kernel) EXPECT_EQ(spy::calls.size(), 1u) << c.what;
    // An accepted row with reaches_kernel false is checked neither way. The Bernoulli row needs
    // this: it makes two calls in one lambda, so a count of exactly 1 would not hold.
    if (!c.reaches_kernel && c.position != 0) EXPECT_TRUE(spy::calls.empty()) << c.what;
  }
}

// Counts above 2^31 - 1 go in chunks of 2,147,483,647; the output address
// (never written by the spy) advances, and a negative status stops.
TEST_F(Frames, ChunksOfTheKernelsCount) {
  // A made-up address that is only compared, never dereferenced; a real buffer for this count
  // would take about 16 GiB. It must not be null, or the output check would refuse the call.
  auto* r = reinterpret_cast<double*>(uintptr_t{0x1000});
  // 2^31 + 5 = 2147483653 splits into 2147483647 and a remainder of 6.
  const rvn_int n = (rvn_int{1} << 31) + 5;
  EXPECT_EQ(vdRngUniform(0, good(), n, r, 0, 1), 0);
  ASSERT_EQ(spy::calls.size(), 2u);
  EXPECT_EQ(spy::calls[0].args[2], 2147483647u);
  EXPECT_EQ(spy::calls[0].args[3], 0x1000u);
  EXPECT_EQ(spy::calls[1].args[2], 6u);
  // The step is in bytes: the first chunk's count times 8 for a double.
  EXPECT_EQ(spy::calls[1].args[3], 0x1000u + 2147483647ull * 8);

  spy::reset();
  // Queued statuses are handed out one per kernel call; the first chunk gets -7, so the chunk of 6
  // is never asked for.
  spy::statuses = {-7};
  EXPECT_EQ(vdRngUniform(0, good(), n, r, 0, 1), -7);
  EXPECT_EQ(spy::calls.size(), 1u);

  // The last status is returned: a warning then 0.
  spy::reset();
  spy::statuses = {3, 0};
  EXPECT_EQ(vdRngUniform(0, good(), n, r, 0, 1), 0);

  // GaussianMV advances by vectors; PoissonV advances its lambdas with the
  // output.
  spy::reset();
  const double mean[3] = {}, t[9] = {};
  EXPECT_EQ(vdRngGaussianMV(1, good(), n, r, 3, 0, mean, t), 0);
  ASSERT_EQ(spy::calls.size(), 2u);
  // Each of the counted items is a vector of 3 doubles, so the address moves 24 bytes per item
  // while the dimension is passed unchanged.
  EXPECT_EQ(spy::calls[1].args[3], 0x1000u + 2147483647ull * 3 * 8);
  EXPECT_EQ(spy::calls[1].args[4], 3u);
  spy::reset();
  auto* lambda = reinterpret_cast<const double*>(uintptr_t{0x8000});
  // Output and lambdas move by the same number of elements but different byte steps, 4 for int32_t
  // and 8 for double.
  EXPECT_EQ(viRngPoissonV(0, good(), n, reinterpret_cast<int32_t*>(r), lambda), 0);
  ASSERT_EQ(spy::calls.size(), 2u);
  EXPECT_EQ(spy::calls[0].args[4], 0x8000u);
  EXPECT_EQ(spy::calls[1].args[3], 0x1000u + 2147483647ull * 4);
  EXPECT_EQ(spy::calls[1].args[4], 0x8000u + 2147483647ull * 8);
}

TEST_F(Frames, KernelResolvedOncePerRoutine) {
  double r[2];
  // Makes sure the kernel is resolved before the reset clears the records, so the test holds
  // whether it runs alone or after others. The Fortran and C names must then share that one
  // lookup.
  vdRngGaussian(0, good(), 2, r, 0, 1);
  spy::reset();
  const rvn_int m = 0, n = 2;
  void* s = good();
  const double a = 0, b = 1;
  VDRNGGAUSSIAN_(&m, &s, &n, r, &a, &b);
  vdRngGaussian(0, good(), 2, r, 0, 1);
  EXPECT_TRUE(spy::lookups.empty());
  EXPECT_EQ(spy::calls.size(), 2u);
}

TEST_F(Frames, NewStreamSeedWordsAndGeneratorNumbers) {
  void* s = nullptr;
  // The third kernel argument is the number of 32-bit seed words: 2^31 - 1 goes as one, and 2^31
  // already as two although it would fit 32 unsigned bits.
  EXPECT_EQ(vslNewStream(&s, 5, 2147483647), 0);
  ASSERT_EQ(spy::calls.size(), 1u);
  EXPECT_EQ(spy::calls[0].args[1], 5u);
  EXPECT_EQ(spy::calls[0].args[2], 1u);
  spy::reset();
  EXPECT_EQ(vslNewStream(&s, 5, 2147483648LL), 0);
  EXPECT_EQ(spy::calls[0].args[2], 2u);
  // The Fortran name hands the caller's own variable.
  spy::reset();
  const rvn_int brng = 5, seed = 7;
  EXPECT_EQ(vslnewstream_(&s, &brng, &seed), 0);
  EXPECT_EQ(spy::calls[0].args[3], reinterpret_cast<uint64_t>(&seed));

  const struct {
    rvn_int brng, n;
    rvn_int position;
  } ex[] = {{rvn_int{1} << 31, rvn_int{1} << 31, 2}, {-1, rvn_int{1} << 31, 3}, {-1, 1, 2}};
  // The rows fix an interleaved order: a generator number of 2^31 is refused before the count, but
  // the count of 2^31 is refused before a generator number of -1.
  for (const auto& c : ex) {
    spy::reset();
    EXPECT_EQ(vslNewStreamEx(&s, c.brng, c.n, nullptr), c.position == 3 ? -3 : -1000);
    ASSERT_EQ(spy::reports.size(), 1u);
    EXPECT_EQ(spy::reports[0].name, "vslNewStreamEx");
    EXPECT_EQ(spy::reports[0].position, c.position);
    EXPECT_TRUE(spy::calls.empty());
  }
  spy::reset();
  EXPECT_EQ(vslNewStream(&s, rvn_int{1} << 31, 1), -1000);
  EXPECT_EQ(vslNewStream(&s, -1, 1), -1000);
  EXPECT_EQ(spy::reports.size(), 2u);
  // Low 32 bits non-negative: they go on.
  spy::reset();
  // -2^32 + 5 has 5 in its low 32 bits, so the sign of the full 64-bit value does not matter.
  EXPECT_EQ(vslNewStream(&s, -(rvn_int{1} << 32) + 5, 1), 0);
  EXPECT_EQ(spy::calls[0].args[1], 5u);
  spy::reset();
  // A count of -1 is passed on to the kernel; only the too large one above is refused by the
  // frame.
  EXPECT_EQ(vslNewStreamEx(&s, 5, -1, nullptr), 0);
  EXPECT_EQ(static_cast<int32_t>(spy::calls[0].args[2]), -1);
}

TEST_F(Frames, StreamChecks) {
  // Its address is valid but the handle in it is null, which must give the same report as a null
  // address.
  void* null_stream = nullptr;
  const BadCall cases[] = {
      {"delete of a null address", [&] { return vslDeleteStream(nullptr); }, "vslDeleteStream", 1, -5, false},
      {"delete of a null handle", [&] { return vslDeleteStream(&null_stream); }, "vslDeleteStream", 1, -5, false},
      {"copy state: destination first", [&] { return vslCopyStreamState(bad(), nullptr); }, "vslCopyStreamState", 1, -1006, false},
      {"copy state: source", [&] { return vslCopyStreamState(good(), nullptr); }, "vslCopyStreamState", 2, -5, false},
      {"save: stream before name", [&] { return vslSaveStreamF(bad(), nullptr); }, "vslSaveStreamF", 1, -1006, false},
      {"save: null name", [&] { return vslSaveStreamF(good(), nullptr); }, "vslSaveStreamF", 2, -3, false},
      {"load: null name", [&] { return vslLoadStreamF(nullptr, nullptr); }, "vslLoadStreamF", 2, -3, false},
      {"load memory: null address", [&] { return vslLoadStreamM(nullptr, nullptr); }, "vslLoadStreamM", 2, -3, false},
      {"size of a null stream", [&] { return vslGetStreamSize(nullptr); }, "vslGetStreamSize", 1, -5, false},
      {"skip ahead", [&] { return vslSkipAheadStream(bad(), 1); }, "vslSkipAheadStream", 1, -1006, false},
  };
  for (const BadCall& c : cases) {
    spy::reset();
    EXPECT_EQ(c.call(), c.status) << c.what;
    ASSERT_EQ(spy::reports.size(), 1u) << c.what;
    EXPECT_EQ(spy::reports[0].name, c.name) << c.what;
    EXPECT_EQ(spy::reports[0].position, c.position) << c.what;
    EXPECT_TRUE(spy::calls.empty()) << c.what;
  }
}

TEST_F(Frames, StreamArgumentsReachTheKernel) {
  // The skip count keeps all 64 bits, unlike the leapfrog integers below, where 2^32 + 3 arrives
  // as 3.
  EXPECT_EQ(vslSkipAheadStream(good(), rvn_int{1} << 40), 0);
  EXPECT_EQ(spy::calls.back().args[1], uint64_t{1} << 40);
  // The Fortran leapfrog reads 32 bits of each integer.
  const rvn_int k = (rvn_int{1} << 32) + 3, n = 9;
  void* s = good();
  EXPECT_EQ(vslleapfrogstream_(&s, &k, &n), 0);
  EXPECT_EQ(spy::calls.back().args[1], 3u);
  EXPECT_EQ(spy::calls.back().args[2], 9u);
  // File names: -1 from the C name, the declared length from Fortran.
  EXPECT_EQ(vslSaveStreamF(good(), "x.img"), 0);
  EXPECT_EQ(static_cast<int32_t>(spy::calls.back().args[2]), -1);
  // The length 8 includes the three padding blanks; the frame does not trim them.
  EXPECT_EQ(vslsavestreamf_(&s, "x.img   ", 8), 0);
  EXPECT_EQ(spy::calls.back().args[2], 8u);
  // The loader takes a null handle address as it comes.
  char image[8] = {};
  EXPECT_EQ(vslLoadStreamM(nullptr, image), 0);
  EXPECT_EQ(spy::calls.back().args[0], 0u);
  void* props = image;
  const rvn_int brng = (rvn_int{7} << 32) + 11;
  EXPECT_EQ(vslgetbrngproperties_(&brng, props), 0);
  EXPECT_EQ(spy::calls.back().args[0], 11u);
}

// A lookup that comes back empty calls nothing; the next call looks again.
TEST_F(Frames, NoKernelNoCall) {
  float r[2];
  rvn_vsl_ss_task_head t{};
  // Resolved kernels persist across tests, so this only works with routines that no other test
  // here has already brought to their kernel.
  spy::empty_lookups = true;
  EXPECT_EQ(vsRngCauchy(0, good(), 2, r, 0.0f, 1.0f), RVN_VSL_NO_KERNEL);
  EXPECT_EQ(vslGetStreamSize(good()), RVN_VSL_NO_KERNEL);
  // The zeroed task head gives -4001 rather than RVN_VSL_NO_KERNEL, and unlike the stream checks
  // it leaves no report.
  EXPECT_EQ(vslsSSCompute(&t, VSL_SS_MEAN, 0), -4001);  // checks still run first
  EXPECT_TRUE(spy::calls.empty());
  EXPECT_TRUE(spy::reports.empty());
  spy::empty_lookups = false;
  EXPECT_EQ(vsRngCauchy(0, good(), 2, r, 0.0f, 1.0f), 0);
  EXPECT_EQ(spy::calls.size(), 1u);
}

}  // namespace
