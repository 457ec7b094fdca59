// The core stand-in through the layer, with nothing spied: the verbose mode
// and its trace lines, the default error report, aligned memory and its
// accounting, thread settings, the version record and strings, and a few
// results of the BLAS entries against plain loops.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <complex>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "rvn_blas.h"
#include "rvn_lapack.h"
#include "rvn_service.h"
#include "rvn/core/service.h"
#include "standin/core/rvn_standin.h"

namespace {

// Everything `work` writes to standard output.
std::string capture_stdout(const std::function<void()>& work) {
  std::fflush(stdout);
  FILE* file = std::tmpfile();
  const int saved = dup(1);
  dup2(fileno(file), 1);
  work();
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

// Runs `body` in a freshly started copy of this program, where the core has
// not yet read its verbose mode; `body` returns a description of every
// failure.
void in_fresh_process(const std::function<std::string()>& body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string bad = body();
        std::fputs(bad.c_str(), stderr);
        std::_Exit(bad.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

std::string hex(const void* p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", p);
  return buf;
}

const rvn_int kThree = 3, kOne = 1;
double g_x[3] = {1, 2, 3}, g_y[3] = {4, 5, 6};

// One ddot call and the line it must print, but for the time.
std::string ddot_line() { return "DDOT(3," + hex(g_x) + ",1," + hex(g_y) + ",1)"; }
void call_ddot() { ddot(&kThree, g_x, &kOne, g_y, &kOne); }

std::string expect_lines(const std::string& out, const std::vector<std::string>& lines) {
  std::string bad;
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t end = out.find('\n', at);
    if (end == std::string::npos) return bad + "missing line: " + line + "\n";
    const std::string got = out.substr(at, end - at);
    const std::regex want("RVN_VERBOSE " + std::regex_replace(line, std::regex(R"([()+.])"), R"(\$&)") +
                          R"( -?[0-9]+\.[0-9]{2}us)");
    if (!std::regex_match(got, want)) bad += "got \"" + got + "\", want the line of " + line + "\n";
    at = end + 1;
  }
  if (at != out.size()) bad += "further output: " + out.substr(at) + "\n";
  return bad;
}

TEST(VerboseMode, IsReadFromTheEnvironmentAtFirstUseAndTracesToStandardOutput) {
  in_fresh_process([] {
    setenv("RVN_VERBOSE", "1", 1);
    const std::string out = capture_stdout([] {
      call_ddot();
      setenv("RVN_VERBOSE", "0", 1);  // read once: no effect any more
      call_ddot();
    });
    return expect_lines(out, {ddot_line(), ddot_line()});
  });
}

TEST(VerboseMode, IsZeroWithoutTheVariableAndFollowsRvnVerboseAtTheNextCall) {
  in_fresh_process([] {
    unsetenv("RVN_VERBOSE");
    const std::string out = capture_stdout([] {
      call_ddot();
      const int32_t one = 1, zero = 0;
      rvn_verbose(&one);
      call_ddot();
      RVN_Verbose(zero);
      call_ddot();
    });
    return expect_lines(out, {ddot_line()});
  });
}

// RVN_VERBOSE holds a decimal 32-bit integer; anything else, a value out
// of range included, leaves the mode at 0.
TEST(VerboseMode, TheVariableIsADecimalIntegerInRange) {
  const struct {
    const char* text;
    int32_t mode;
  } cases[] = {{"1", 1},          {" 2 ", 2},       {"-3", -3},         {"+4", 4},
               {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"4294967297", 0}, {"2147483648", 0},
               {"99999999999999999999", 0}, {"1x", 0},  {"", 0},          {"x", 0},
               {"0x10", 0},       {"- 1", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    in_fresh_process([&] {
      setenv("RVN_VERBOSE", c.text, 1);
      const int32_t got = RVN_Verbose(0);  // the mode before the call
      return got == c.mode ? std::string() : "mode " + std::to_string(got) + "\n";
    });
  }
}

TEST(DefaultXerbla, PrintsOneLineNamingTheRoutineAndThePosition) {
  const rvn_int m = 3, n = 2, bad_lda = 2;
  double a[8] = {}, x[3] = {}, y[3] = {};
  const double one = 1.0;
  const std::string out = capture_stdout([&] { dgemv("N", &m, &n, &one, a, &bad_lda, x, &kOne, &one, y, &kOne); });
  EXPECT_EQ(out, "RVN ERROR: Parameter 6 was incorrect on entry to DGEMV.\n");
}

// ------------------------------------------------------------------ memory

TEST(Memory, BlocksAreAlignedAsAskedInEveryVariant) {
  for (int32_t align : {8, 16, 64, 128, 4096}) {
    SCOPED_TRACE(align);
    const uint64_t bytes = 1000;
    void* blocks[] = {RVN_malloc(bytes, align), rvn_malloc(&bytes, &align), RVN_calloc(10, 100, align)};
    for (void* p : blocks) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(align), 0u);
      std::memset(p, 0xab, bytes);
    }
    RVN_free(blocks[0]);
    rvn_free(&blocks[1]);
    RVN_free(blocks[2]);
  }
}

TEST(Memory, CallocZeroesAndReallocKeepsTheContents) {
  auto* p = static_cast<unsigned char*>(RVN_calloc(64, 4, 64));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(p[i], 0) << i;
  for (int i = 0; i < 256; ++i) p[i] = static_cast<unsigned char>(i);
  auto* q = static_cast<unsigned char*>(RVN_realloc(p, 4096));
  ASSERT_NE(q, nullptr);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(q[i], i) << i;
  RVN_free(q);
}

TEST(Memory, AChosenAllocationFailsAndTheOthersSucceed) {
  rvn_standin_fail_allocation(2);
  void* first = RVN_malloc(100, 64);
  void* second = RVN_malloc(100, 64);
  void* third = RVN_malloc(100, 64);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  RVN_free(first);
  RVN_free(third);
  rvn_standin_fail_allocation(0);
}

TEST(Memory, MemStatCountsTheLiveBlocksAndBytes) {
  int32_t blocks0 = -1;
  const int64_t bytes0 = RVN_Mem_Stat(&blocks0);
  void* a = RVN_malloc(100, 64);
  void* b = RVN_malloc(200, 128);
  const uint64_t size = 300;
  const int32_t align = 16;
  void* c = rvn_malloc(&size, &align);
  int32_t blocks = -1;
  EXPECT_EQ(RVN_Mem_Stat(&blocks), bytes0 + 600);
  EXPECT_EQ(blocks, blocks0 + 3);
  EXPECT_EQ(rvn_mem_stat(&blocks), bytes0 + 600);
  RVN_free(a);
  RVN_free(b);
  rvn_free(&c);
  EXPECT_EQ(RVN_Mem_Stat(&blocks), bytes0);
  EXPECT_EQ(blocks, blocks0);
}

// Large blocks released are kept and given to the next allocation of
// about their size; kept blocks count nowhere in the statistics; the
// free-buffers services give them back.
class KeptBlocks : public ::testing::Test {
 protected:
  static constexpr uint64_t kLarge = uint64_t{8} << 20;
  void SetUp() override { RVN_Free_Buffers(); }
  void TearDown() override { RVN_Free_Buffers(); }
  static int32_t kept() {
    int32_t blocks = -1;
    rvn_standin_kept_bytes(&blocks);
    return blocks;
  }
};

TEST_F(KeptBlocks, ALargeBlockReleasedIsUsedAgainAndCountsOnlyWhileInUse) {
  int32_t blocks0 = -1;
  const int64_t bytes0 = RVN_Mem_Stat(&blocks0);
  const int64_t peak0 = RVN_Peak_Mem_Usage(0);
  auto* p = static_cast<unsigned char*>(RVN_malloc(kLarge, 128));
  ASSERT_NE(p, nullptr);
  std::memset(p, 0xab, kLarge);
  RVN_free(p);
  int32_t blocks = -1;
  EXPECT_EQ(RVN_Mem_Stat(&blocks), bytes0);
  EXPECT_EQ(blocks, blocks0);
  EXPECT_EQ(kept(), 1);
  EXPECT_GE(rvn_standin_kept_bytes(nullptr), static_cast<int64_t>(kLarge));

  // The same block again, a little smaller, zeroed by calloc.
  auto* q = static_cast<unsigned char*>(RVN_calloc(kLarge / 2 - 7, 2, 128));
  EXPECT_EQ(q, p);
  EXPECT_EQ(kept(), 0);
  EXPECT_EQ(RVN_Mem_Stat(&blocks), bytes0 + static_cast<int64_t>(kLarge - 14));
  EXPECT_EQ(blocks, blocks0 + 1);
  for (uint64_t i = 0; i < kLarge - 14; i += 4099) ASSERT_EQ(q[i], 0) << i;
  EXPECT_GE(RVN_Peak_Mem_Usage(0), std::max(peak0, bytes0 + static_cast<int64_t>(kLarge)));
  RVN_free(q);

  // Not for a block of less than half its size, nor for small blocks.
  void* small = RVN_malloc(kLarge / 4, 64);
  EXPECT_EQ(kept(), 1);
  void* tiny = RVN_malloc(1000, 64);
  RVN_free(tiny);
  EXPECT_EQ(kept(), 1);
  RVN_free(small);
  EXPECT_EQ(kept(), 2);
  RVN_Free_Buffers();
  EXPECT_EQ(kept(), 0);
  EXPECT_EQ(rvn_standin_kept_bytes(nullptr), 0);
  EXPECT_EQ(RVN_Mem_Stat(&blocks), bytes0);
}

TEST_F(KeptBlocks, ThePoolsAreBounded) {
  std::vector<void*> live;
  for (int i = 0; i < 20; ++i) live.push_back(RVN_malloc(kLarge, 64));
  for (void* p : live) RVN_free(p);
  // Four in the thread's pool, eight in the shared one, 128 and 256 MiB.
  EXPECT_LE(kept(), 12);
  EXPECT_GT(kept(), 0);
  EXPECT_LE(rvn_standin_kept_bytes(nullptr), int64_t{384} << 20);
}

TEST_F(KeptBlocks, EachThreadKeepsItsOwnUntilItEnds) {
  void* p = nullptr;
  std::mutex m;
  std::condition_variable cv;
  int stage = 0;
  // Moves to stage `next` (none when 0), then waits for stage `until`
  // (set by the other thread).
  auto step = [&](int next, int until) {
    std::unique_lock<std::mutex> lock(m);
    if (next != 0) stage = next;
    cv.notify_all();
    cv.wait(lock, [&] { return stage == until; });
  };
  std::thread other([&] {
    p = RVN_malloc(kLarge, 64);
    RVN_free(p);
    step(1, 2);
    // Its own pool's block, taken again and released.
    void* q = RVN_malloc(kLarge, 64);
    EXPECT_EQ(q, p);
    RVN_free(q);
    RVN_Thread_Free_Buffers();
    EXPECT_EQ(kept(), 0);
    RVN_free(RVN_malloc(kLarge, 64));
    step(3, 4);
  });
  step(0, 1);
  // Another thread's kept block is not this thread's to take...
  void* mine = RVN_malloc(kLarge, 64);
  EXPECT_NE(mine, p);
  EXPECT_EQ(kept(), 1);
  RVN_Thread_Free_Buffers();  // ... nor to give back,
  RVN_free(mine);
  EXPECT_EQ(kept(), 2);
  RVN_Thread_Free_Buffers();
  EXPECT_EQ(kept(), 1);
  step(2, 3);
  EXPECT_EQ(kept(), 1);
  RVN_Free_Buffers();  // every thread's
  EXPECT_EQ(kept(), 0);
  {
    std::lock_guard<std::mutex> lock(m);
    stage = 4;
    cv.notify_all();
  }
  other.join();

  // A thread's blocks go to the shared pool when it ends, for any thread.
  std::thread([&] {
    p = RVN_malloc(kLarge, 64);
    RVN_free(p);
  }).join();
  EXPECT_EQ(kept(), 1);
  void* again = RVN_malloc(kLarge, 64);
  EXPECT_EQ(again, p);
  RVN_free(again);
}

TEST(Memory, WithFastMemoryManagementDisabledOrALimitNoBlockIsKept) {
  in_fresh_process([] {
    std::string bad;
    auto kept = [] { return rvn_standin_kept_bytes(nullptr); };
    const uint64_t large = uint64_t{8} << 20;
    RVN_Set_Memory_Limit(0, uint64_t{1} << 40);
    RVN_free(RVN_malloc(large, 64));
    if (kept() != 0) bad += "kept under a memory limit\n";
    RVN_Set_Memory_Limit(0, 0);
    RVN_free(RVN_malloc(large, 64));
    if (kept() == 0) bad += "not kept without a limit\n";
    if (RVN_Disable_Fast_MM() != 1) bad += "disabling did not answer 1\n";
    if (kept() != 0) bad += "the kept block stayed after disabling\n";
    RVN_free(RVN_malloc(large, 64));
    if (kept() != 0) bad += "kept after disabling\n";
    return bad;
  });
}

// ---------------------------------------------------------------- threading

// The settings govern the threads the computation really uses.
TEST(Threads, TheBlasDomainCountReachesTheComputation) {
  in_fresh_process([] {
    std::string bad;
    RVN_Set_Num_Threads(1);
    if (rvn_standin_blas_threads() != 1) bad += "set 1: " + std::to_string(rvn_standin_blas_threads()) + "\n";
    if (RVN_Get_Max_Threads() != 1) bad += "reported " + std::to_string(RVN_Get_Max_Threads()) + "\n";
    RVN_Set_Num_Threads(3);
    if (rvn_standin_blas_threads() != 3) bad += "set 3: " + std::to_string(rvn_standin_blas_threads()) + "\n";
    const int32_t two = 2, blas = 1;
    rvn_domain_set_num_threads(&two, &blas);
    if (rvn_standin_blas_threads() != 2) bad += "BLAS domain 2: " + std::to_string(rvn_standin_blas_threads()) + "\n";
    return bad;
  });
}

// The engine's count as a call sees it: dgees calls its selection function
// from inside the computation, which notes the count each time.
thread_local int32_t t_fewest = 0, t_most = 0;
rvn_int note_engine_threads(const double*, const double*) {
  const int32_t n = rvn_standin_blas_threads();
  t_fewest = t_fewest == 0 ? n : std::min(t_fewest, n);
  t_most = std::max(t_most, n);
  return 0;
}

// The fewest and most threads the engine had inside `calls` Schur
// factorisations of a small matrix on the calling thread; "" where one
// failed or selected nothing.
std::string engine_threads_in_calls(int calls, int32_t* fewest, int32_t* most) {
  const rvn_int n = 8, lwork = 64;
  t_fewest = t_most = 0;
  for (int c = 0; c < calls; ++c) {
    double a[64], wr[8], wi[8], vs[64], work[64];
    rvn_int bwork[8], sdim = -1, info = -1;
    for (int i = 0; i < 64; ++i) a[i] = std::sin(1.0 + i * 0.7 + c);
    dgees("V", "S", note_engine_threads, &n, a, &n, &sdim, wr, wi, vs, &n, work, &lwork, bwork, &info);
    if (info != 0) return "dgees info " + std::to_string(info) + "\n";
  }
  *fewest = t_fewest;
  *most = t_most;
  return t_most == 0 ? "the selection function was never called\n" : "";
}

// A thread's local count reaches the engine for that thread's calls only,
// while another thread's calls run at the library-wide count; releasing it
// puts the library-wide count back.
TEST(Threads, ALocalCountReachesTheEngineForThatThreadsCallsOnly) {
  in_fresh_process([] {
    std::string bad;
    RVN_Set_Num_Threads(3);
    std::mutex m;
    std::condition_variable cv;
    bool local_set = false;
    auto report = [&](const std::string& who, int32_t fewest, int32_t most, int32_t want) {
      if (fewest != want || most != want)
        bad += who + ": the engine ran at " + std::to_string(fewest) + " to " + std::to_string(most) +
               " threads, want " + std::to_string(want) + "\n";
    };
    std::thread local([&] {
      int32_t fewest = 0, most = 0;
      RVN_Set_Num_Threads_Local(1);
      {
        std::lock_guard<std::mutex> hold(m);
        local_set = true;
      }
      cv.notify_all();
      const std::string failed = engine_threads_in_calls(300, &fewest, &most);
      std::lock_guard<std::mutex> hold(m);
      bad += failed;
      report("local 1", fewest, most, 1);
      if (RVN_Get_Max_Threads() != 1) bad += "local 1 reported " + std::to_string(RVN_Get_Max_Threads()) + "\n";
      RVN_Set_Num_Threads_Local(0);
    });
    std::thread global([&] {
      int32_t fewest = 0, most = 0;
      {
        std::unique_lock<std::mutex> hold(m);
        cv.wait(hold, [&] { return local_set; });
      }
      const std::string failed = engine_threads_in_calls(300, &fewest, &most);
      std::lock_guard<std::mutex> hold(m);
      bad += failed;
      report("beside it", fewest, most, 3);
      if (RVN_Get_Max_Threads() != 3) bad += "beside it reported " + std::to_string(RVN_Get_Max_Threads()) + "\n";
    });
    local.join();
    global.join();
    int32_t fewest = 0, most = 0;
    bad += engine_threads_in_calls(5, &fewest, &most);
    report("after the release", fewest, most, 3);
    if (rvn_standin_blas_threads() != 3) bad += "between calls: " + std::to_string(rvn_standin_blas_threads()) + "\n";
    RVN_Set_Num_Threads_Local(2);
    bad += engine_threads_in_calls(5, &fewest, &most);
    report("local 2 on the main thread", fewest, most, 2);
    RVN_Set_Num_Threads_Local(0);
    bad += engine_threads_in_calls(5, &fewest, &most);
    report("released again", fewest, most, 3);
    return bad;
  });
}

TEST(Threads, SettingsAreKeptAndReturned) {
  RVN_Set_Num_Threads(3);
  EXPECT_EQ(RVN_Get_Max_Threads(), 3);
  const int32_t five = 5;
  rvn_set_num_threads(&five);
  EXPECT_EQ(rvn_get_max_threads(), 5);

  const int32_t two = 2, blas = 1;
  EXPECT_NE(rvn_domain_set_num_threads(&two, &blas), 0);
  EXPECT_EQ(RVN_Domain_Get_Max_Threads(1), 2);
  EXPECT_EQ(rvn_domain_get_max_threads(&blas), 2);

  EXPECT_EQ(RVN_Set_Num_Threads_Local(7), 0);  // the previous local setting
  EXPECT_EQ(RVN_Get_Max_Threads(), 7);
  EXPECT_EQ(RVN_Set_Num_Threads_Local(0), 7);
  EXPECT_EQ(RVN_Get_Max_Threads(), 5);

  RVN_Set_Dynamic(0);
  EXPECT_EQ(RVN_Get_Dynamic(), 0);
  const int32_t on = 1;
  rvn_set_dynamic(&on);
  EXPECT_EQ(rvn_get_dynamic(), 1);
}

// ------------------------------------------------------------------ version

TEST(Version, TheRecordHoldsTheProcessorDescriptionAtByteOffset32) {
  static_assert(sizeof(RVNVersion) == 56 && offsetof(RVNVersion, Processor) == 32);
  alignas(8) unsigned char record[56];
  std::memset(record, 0, sizeof record);
  RVN_Get_Version(reinterpret_cast<RVNVersion*>(record));
  const char* processor = nullptr;
  std::memcpy(&processor, record + 32, sizeof processor);
  ASSERT_NE(processor, nullptr);
  EXPECT_GT(std::strlen(processor), 0u);

  RVNVersion again{};
  rvn_get_version(&again);
  EXPECT_STREQ(again.Processor, processor);
}

TEST(Version, TheStringIsTerminatedInCAndBlankPaddedInFortran) {
  char c_text[200];
  RVN_Get_Version_String(c_text, sizeof c_text);
  const std::string text = c_text;
  ASSERT_FALSE(text.empty());

  char fortran[200];
  std::memset(fortran, 'x', sizeof fortran);
  rvn_get_version_string(fortran, sizeof fortran);
  const std::string padded(fortran, sizeof fortran);
  EXPECT_EQ(padded.substr(0, text.size()), text);
  EXPECT_EQ(padded.find_first_not_of(' ', text.size()), std::string::npos);

  char small[10];
  RVN_Get_Version_String(small, sizeof small);
  EXPECT_EQ(std::string(small), text.substr(0, 9));
}

// ------------------------------------------------------------------ numbers

double ref_dot(int n, const double* x, int incx, const double* y, int incy) {
  double s = 0;
  int ix = incx < 0 ? (1 - n) * incx : 0, iy = incy < 0 ? (1 - n) * incy : 0;
  for (int i = 0; i < n; ++i, ix += incx, iy += incy) s += x[ix] * y[iy];
  return s;
}

TEST(Numbers, DdotAndDaxpyMatchPlainLoops) {
  const double x[6] = {1, -2, 3, 0.5, -1, 4}, y0[6] = {2, 7, -3, 1, 0.25, 5};
  struct Case {
    rvn_int n, incx, incy;
  };
  for (const Case& c : {Case{6, 1, 1}, Case{3, 2, 2}, Case{3, -2, 1}, Case{2, 3, -2}}) {
    SCOPED_TRACE(std::to_string(c.n) + " " + std::to_string(c.incx) + " " + std::to_string(c.incy));
    EXPECT_DOUBLE_EQ(ddot(&c.n, x, &c.incx, y0, &c.incy), ref_dot(int(c.n), x, int(c.incx), y0, int(c.incy)));

    double y[6], want[6];
    std::memcpy(y, y0, sizeof y);
    std::memcpy(want, y0, sizeof want);
    const double alpha = -1.5;
    daxpy(&c.n, &alpha, x, &c.incx, y, &c.incy);
    int ix = c.incx < 0 ? int((1 - c.n) * c.incx) : 0, iy = c.incy < 0 ? int((1 - c.n) * c.incy) : 0;
    for (int i = 0; i < c.n; ++i, ix += int(c.incx), iy += int(c.incy)) want[iy] += alpha * x[ix];
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(y[i], want[i]) << i;
  }
}

TEST(Numbers, DgemvInBothDirectionsMatchesPlainLoops) {
  const rvn_int m = 3, n = 2, lda = 4;  // one unused row of padding
  const double a[8] = {1, 2, 3, 99, -1, 0.5, 4, 99};
  const double alpha = 2.0, beta = 0.5;
  {
    const double x[2] = {3, -2};
    double y[3] = {1, 1, 1};
    dgemv("N", &m, &n, &alpha, a, &lda, x, &kOne, &beta, y, &kOne);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(y[i], alpha * (a[i] * x[0] + a[4 + i] * x[1]) + beta * 1) << i;
  }
  {
    const double x[3] = {1, -1, 2};
    double y[2] = {4, -4};
    dgemv("t", &m, &n, &alpha, a, &lda, x, &kOne, &beta, y, &kOne);
    for (int j = 0; j < 2; ++j) {
      double s = 0;
      for (int i = 0; i < 3; ++i) s += a[4 * j + i] * x[i];
      EXPECT_DOUBLE_EQ(y[j], alpha * s + beta * (j == 0 ? 4 : -4)) << j;
    }
  }
}

TEST(Numbers, ZgercAddsAlphaXTimesConjugateY) {
  using Z = std::complex<double>;
  const rvn_int m = 2, n = 3, lda = 2;
  const Z x[2] = {{1, 2}, {-1, 0.5}}, y[3] = {{0, 1}, {2, -1}, {0.5, 0.5}}, alpha = {2, -1};
  Z a[6], want[6];
  for (int k = 0; k < 6; ++k) a[k] = want[k] = Z(k, -k);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 2; ++i) want[2 * j + i] += alpha * x[i] * std::conj(y[j]);
  zgerc(&m, &n, reinterpret_cast<const rvn_complex16*>(&alpha), reinterpret_cast<const rvn_complex16*>(x), &kOne,
        reinterpret_cast<const rvn_complex16*>(y), &kOne, reinterpret_cast<rvn_complex16*>(a), &lda);
  for (int k = 0; k < 6; ++k) {
    EXPECT_DOUBLE_EQ(a[k].real(), want[k].real()) << k;
    EXPECT_DOUBLE_EQ(a[k].imag(), want[k].imag()) << k;
  }
}

TEST(Numbers, DtrsvSolvesTheUpperTriangularSystem) {
  const rvn_int n = 3, lda = 3;
  const double a[9] = {2, 0, 0, 1, 4, 0, -1, 3, 5};  // upper triangle by columns
  const double b[3] = {1, 2, 3};
  double x[3] = {b[0], b[1], b[2]};
  dtrsv("U", "N", "N", &n, a, &lda, x, &kOne);
  for (int i = 0; i < 3; ++i) {
    double s = 0;
    for (int j = i; j < 3; ++j) s += a[3 * j + i] * x[j];
    EXPECT_NEAR(s, b[i], 1e-14) << i;
  }
}

TEST(Numbers, CdotcStoresItsValueThroughTheHiddenResultPointer) {
  using C = std::complex<float>;
  const rvn_int n = 3;
  const C x[3] = {{1, 2}, {0, -1}, {3, 0.5f}}, y[3] = {{2, 1}, {1, 1}, {-1, 2}};
  C want = 0;
  for (int i = 0; i < 3; ++i) want += std::conj(x[i]) * y[i];
  rvn_complex8 res = {-7, -7};
  cdotc(&res, &n, reinterpret_cast<const rvn_complex8*>(x), &kOne, reinterpret_cast<const rvn_complex8*>(y), &kOne);
  EXPECT_FLOAT_EQ(res.real, want.real());
  EXPECT_FLOAT_EQ(res.imag, want.imag());
}

}  // namespace

// ------------------------------------------------ trace-line formatting
namespace {

std::string reference_format(size_t bound, const char* fmt, ...) {
  std::vector<char> buf(bound ? bound : 1, '#');
  va_list ap;
  va_start(ap, fmt);
  const int n = std::vsnprintf(buf.data(), bound, fmt, ap);
  va_end(ap);
  return std::to_string(n) + ":" + std::string(buf.data(), bound ? std::strlen(buf.data()) : 0);
}

template <class... A> std::string ours(size_t bound, const char* fmt, A... a) {
  std::vector<char> buf(bound ? bound : 1, '#');
  const int n = rvn_serv_snprintf_s(buf.data(), bound ? bound : 1, bound ? bound - 1 : 0, fmt, a...);
  return std::to_string(n) + ":" + std::string(buf.data(), std::strlen(buf.data()));
}

}  // namespace

// The formatter's own conversions give what printf gives, truncated alike.
TEST(TraceFormat, PlainConversionsAsPrintf) {
  int x = 0;
  const long long big = -9223372036854775807LL - 1;
  for (size_t bound : {200u, 12u, 1u}) {
    SCOPED_TRACE(bound);
    EXPECT_EQ(ours(bound, "DGEMV(%c,%lli,%lli,%p,%p)", 'N', 4LL, big, static_cast<void*>(&x), static_cast<void*>(nullptr)),
              reference_format(bound, "DGEMV(%c,%lli,%lli,%p,%p)", 'N', 4LL, big, static_cast<void*>(&x),
                               static_cast<void*>(nullptr)));
    EXPECT_EQ(ours(bound, "%s|%d|%i|%ld|%%|%lld", "name", -7, 2147483647, -3L, 9223372036854775807LL),
              reference_format(bound, "%s|%d|%i|%ld|%%|%lld", "name", -7, 2147483647, -3L, 9223372036854775807LL));
    // Anything else goes to the C library whole.
    EXPECT_EQ(ours(bound, "%5.2f %e %lli %x", 3.14159, 1e-300, 5LL, 255u),
              reference_format(bound, "%5.2f %e %lli %x", 3.14159, 1e-300, 5LL, 255u));
  }
}

// The record around a line: the time in microseconds with two decimals,
// rounded as printf rounds.
TEST(TraceFormat, RecordTimeAsPrintf) {
  char path[] = "/tmp/rvn_trace_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_EQ(rvn_serv_verbose_output_file(path), 0);
  const double times[] = {0.0, 8.1e-7, 1.2345e-6, 0.0000015, 2.5e-8, 123.456789, -4e-6, 1e300, -0.0, INFINITY, NAN, -NAN};
  std::string expected;
  for (double t : times) {
    rvn_serv_print_verbose_info(2, "DDOT(3,0x1,1,0x2,1)", t);
    char line[512];
    std::snprintf(line, sizeof line, "RVN_VERBOSE DDOT(3,0x1,1,0x2,1) %.2fus\n", t * 1e6);
    expected += line;
  }
  ASSERT_EQ(rvn_serv_verbose_output_file(""), 0);
  FILE* f = std::fopen(path, "r");
  ASSERT_NE(f, nullptr);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  std::fclose(f);
  std::remove(path);
  EXPECT_EQ(text, expected);
}
