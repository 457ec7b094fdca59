// What the matrix-multiply wrappers hand to the core, observed by spies.
//
// The shared spies (tests/support) take the place of every plain and
// checking core entry, the verbose mode, the timer and the printer; this
// program adds the batched entries, which take a 64-bit value between
// their arguments and their hidden lengths (recorded as one more
// argument), the x-kernels of the direct dispatchers, and xerbla_, the end
// of the error chain as a Fortran program replaces it. The shared frame
// test walks the plain and checking rows; here the batched and direct rows
// are walked, and the checkers of the family get their tables of calls.
//
// Calls pass valid arguments by name and a caller's own hidden lengths of
// 77, which must not come through.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "rvn_blas.h"
#include "service/frame.hpp"
#include "tests/support/blas_spies.hpp"
#include "tests/support/row_macros.hpp"

extern "C" void xerbla_(const char* name, const rvn_int* pos, int32_t len) { spy::reported(name, pos, len); }

// The batched entries and the Level 3 x-kernels are spied by
// tests/support/batch_spies.cpp, linked beside this program.

// ------------------------------------------------------------ the row table
namespace {

enum class Shape { Traced, Batch, Direct };

struct Row {
  const char* lower;
  const char* upper;
  Shape shape;
  bool addr;
  std::vector<const char*> names;
  char classes[24];  // per argument: i integer, c letter, p address
  const char* entry;
  const char* regular;  // direct dispatchers: the regular entry
};

#define GEMM_IS_ADDR_void false
#define GEMM_IS_ADDR_ADDR true
#define RVN_BLAS_NC(l, U, R, TM, FMT, ...) \
  {#l, #U, Shape::Traced, GEMM_IS_ADDR_##R, RVN_ARGNAMES(__VA_ARGS__), RVN_KINDCHARS(__VA_ARGS__), "rvn_blas_" #l, nullptr},
#define RVN_BLAS_CK(l, U, R, TM, FMT, XN, TESTS, ...) RVN_BLAS_NC(l, U, R, TM, FMT, __VA_ARGS__)
#define RVN_BLAS_BATCH(l, U, R, TM, FMT, XN, COUNT, TESTS, ...) \
  {#l, #U, Shape::Batch, false, RVN_ARGNAMES(__VA_ARGS__), RVN_KINDCHARS(__VA_ARGS__), "rvn_blas_" #l, nullptr},
#define RVN_BLAS_DIRECT3(l, U, R, REG, XK, WHEN, ...) \
  {#l, #U, Shape::Direct, false, RVN_ARGNAMES(__VA_ARGS__), RVN_KINDCHARS(__VA_ARGS__), #XK, #REG},
const std::vector<Row> kRows = {
#include "blas/gemm.def"
};
#undef RVN_BLAS_NC
#undef RVN_BLAS_CK
#undef RVN_BLAS_BATCH
#undef RVN_BLAS_DIRECT3

const Row& row(const std::string& lower) {
  for (const Row& r : kRows) {
    if (lower == r.lower) return r;
  }
  ADD_FAILURE() << "no row " << lower;
  return kRows.front();
}

std::vector<std::string> variants(const Row& r) {
  std::vector<std::string> v = {r.lower, std::string(r.lower) + "_", r.upper};
  if (r.shape != Shape::Direct) v.push_back(std::string("rvn_blas__") + r.lower);
  return v;
}

// Calls fn with the words as its arguments (every argument a pointer or a
// word-sized integer, so the calling convention is the same).
template <size_t... I>
uintptr_t call_n(void* fn, const uintptr_t* w, std::index_sequence<I...>) {
  using F = uintptr_t (*)(decltype(static_cast<void>(I), uintptr_t{})...);
  return reinterpret_cast<F>(fn)(w[I]...);
}
template <size_t N>
uintptr_t call_fixed(void* fn, const uintptr_t* w) {
  return call_n(fn, w, std::make_index_sequence<N>{});
}
template <size_t... N>
uintptr_t call_words(void* fn, const std::vector<uintptr_t>& w, std::index_sequence<N...>) {
  using C = uintptr_t (*)(void*, const uintptr_t*);
  static constexpr C table[] = {&call_fixed<N>...};
  return table[w.size()](fn, w.data());
}
constexpr size_t kMaxWords = 32;
uintptr_t call_words(const std::string& name, const std::vector<uintptr_t>& w) {
  void* fn = dlsym(RTLD_DEFAULT, name.c_str());
  EXPECT_NE(fn, nullptr) << name;
  EXPECT_LE(w.size(), kMaxWords);
  if (!fn || w.size() > kMaxWords) return 0;
  return call_words(fn, w, std::make_index_sequence<kMaxWords + 1>{});
}

// Fills the stack below this frame with a pattern, so that a 32-bit store
// where a 64-bit argument belongs would leave its upper half visible.
__attribute__((noinline)) void dirty_stack() {
  volatile unsigned char pattern[8192];
  for (auto& b : pattern) b = 0xA5;
}

char valid_letter(const std::string& name) {
  if (name == "uplo") return 'U';
  if (name == "identifier") return 'A';
  if (name == "offsetc") return 'F';
  if (name == "layout") return 'C';
  return 'N';  // the transpose letters
}

// Valid arguments of a row by name: every integer 2 (per-group arrays of
// four), every letter its first accepted value, every other argument a
// buffer of its own; a direct dispatcher's flag last.
struct Args {
  const Row& r;
  std::vector<std::array<rvn_int, 4>> ints;
  std::vector<std::array<char, 16>> letters;
  std::vector<std::array<double, 4>> data;
  std::array<rvn_int, 1> flag{0};

  explicit Args(const Row& row) : r(row), ints(row.names.size()), letters(row.names.size()), data(row.names.size()) {
    for (size_t i = 0; i < r.names.size(); ++i) {
      ints[i].fill(2);
      letters[i].fill(valid_letter(r.names[i]));
      letters[i].back() = '\0';
    }
  }
  size_t index(const std::string& name) const {
    for (size_t i = 0; i < r.names.size(); ++i) {
      if (name == r.names[i]) return i;
    }
    ADD_FAILURE() << r.lower << " has no argument " << name;
    return 0;
  }
  // "m" = "-1", "m_array[1]" = "5", "transa" = "X", "transa" = "Trans".
  Args& set(const std::string& field, const std::string& value) {
    std::string name = field;
    size_t at = 0;
    if (auto b = field.find('['); b != std::string::npos) {
      name = field.substr(0, b);
      at = std::stoul(field.substr(b + 1));
    }
    const size_t i = index(name);
    if (r.classes[i] == 'c') {
      EXPECT_LT(at + value.size(), letters[i].size()) << field;
      if (at + value.size() >= letters[i].size()) return *this;
      for (size_t j = 0; j < value.size(); ++j) letters[i][at + j] = value[j];
    } else {
      ints[i][at] = std::stoll(value);
    }
    return *this;
  }
  uintptr_t word(size_t i) const {
    switch (r.classes[i]) {
      case 'i': return reinterpret_cast<uintptr_t>(ints[i].data());
      case 'c': return reinterpret_cast<uintptr_t>(letters[i].data());
      default: return reinterpret_cast<uintptr_t>(data[i].data());
    }
  }
  size_t letter_count() const { return static_cast<size_t>(std::count(r.classes, r.classes + r.names.size(), 'c')); }
  // The declared arguments (and the flag).
  std::vector<uintptr_t> declared() const {
    std::vector<uintptr_t> w;
    for (size_t i = 0; i < r.names.size(); ++i) w.push_back(word(i));
    if (r.shape == Shape::Direct) w.push_back(reinterpret_cast<uintptr_t>(flag.data()));
    return w;
  }
  // As a Fortran caller passes them: with hidden lengths of its own.
  std::vector<uintptr_t> call_words() const {
    std::vector<uintptr_t> w = declared();
    w.insert(w.end(), letter_count(), 77);
    return w;
  }
  // The trace line of these arguments: the first group of every per-group
  // array, letters by their first byte, everything else by address.
  std::string expected_line() const {
    std::string line = std::string(r.upper) + "(";
    for (size_t i = 0; i < r.names.size(); ++i) {
      char buf[40];
      if (r.classes[i] == 'i') std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(ints[i][0]));
      else if (r.classes[i] == 'c') std::snprintf(buf, sizeof buf, "%c", letters[i][0]);
      else std::snprintf(buf, sizeof buf, "%p", reinterpret_cast<const void*>(word(i)));
      line += (i ? "," : "") + std::string(buf);
    }
    return line + ")";
  }
  std::vector<uintptr_t> core_words() const {
    std::vector<uintptr_t> w;
    for (size_t i = 0; i < r.names.size(); ++i) w.push_back(word(i));
    return w;
  }
};

uintptr_t call(const std::string& name, const Args& a) {
  dirty_stack();
  return call_words(name, a.call_words());
}

// One core call, to entry, with the row's arguments unchanged, the
// reserved 64-bit zero after them where the row has one, and hidden
// lengths of 1.
void expect_forwarded(const Args& a, const char* entry, const std::string& context) {
  SCOPED_TRACE(context);
  ASSERT_EQ(spy::state.core.size(), 1u);
  const spy::Call& c = spy::state.core[0];
  EXPECT_EQ(c.entry, entry);
  std::vector<const void*> want;
  for (uintptr_t w : a.core_words()) want.push_back(reinterpret_cast<const void*>(w));
  if (a.r.shape == Shape::Batch) want.push_back(nullptr);
  EXPECT_EQ(c.args, want);
  EXPECT_EQ(c.hidden, std::vector<int32_t>(a.letter_count(), 1));
}

void reset(int32_t mode = 0) {
  spy::reset();
  spy::mode = mode;
}

class GemmSpy : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
};

// ------------------------------------------- batched and direct variants
// (The plain and checking rows are walked by the shared frame test.)
TEST_F(GemmSpy, EveryBatchedAndDirectVariantForwardsItsArgumentsUnchanged) {
  size_t routines = 0;
  for (const Row& r : kRows) {
    if (r.shape == Shape::Traced) continue;
    ++routines;
    for (const std::string& name : variants(r)) {
      for (int32_t mode : {0, 2}) {
        reset(mode);
        Args a(r);
        if (r.shape == Shape::Direct) a.flag[0] = 1;
        call(name, a);
        expect_forwarded(a, r.entry, name + " mode " + std::to_string(mode));
        EXPECT_TRUE(spy::state.reports.empty()) << name;
        // The batched rows write one line in a nonzero mode, under their
        // own name; the direct dispatchers never trace.
        const bool traced = mode != 0 && r.shape == Shape::Batch;
        ASSERT_EQ(spy::state.traces.size(), traced ? 1u : 0u) << name;
        if (traced) EXPECT_EQ(spy::state.traces[0].line, a.expected_line()) << name;
      }
    }
  }
  EXPECT_EQ(routines, 12u);
}

// ----------------------------------------------------------------- checkers
struct BadCall {
  const char* routine;
  std::vector<std::pair<const char*, const char*>> set;
  rvn_int pos;
  const char* literal;
};

const std::vector<BadCall> kBadCalls = {
    // general products: letters, then m, n, k, then the leading dimensions
    {"sgemm", {{"transa", "X"}, {"m", "-1"}}, 1, "SGEMM "},
    {"dgemm", {{"transb", "Q"}, {"k", "-5"}}, 2, "DGEMM "},
    {"cgemm", {{"m", "-1"}, {"n", "-1"}}, 3, "CGEMM "},
    {"zgemm", {{"n", "-1"}, {"k", "-1"}}, 4, "ZGEMM "},
    {"sgemm", {{"k", "-1"}, {"lda", "0"}}, 5, "SGEMM "},
    {"dgemm", {{"m", "5"}, {"k", "3"}, {"lda", "3"}, {"ldb", "3"}, {"ldc", "5"}}, 8, "DGEMM "},
    {"sgemm", {{"transb", "T"}, {"k", "4"}, {"n", "7"}, {"ldb", "4"}, {"lda", "4"}}, 10, "SGEMM "},
    {"sgemm", {{"transb", "c"}, {"k", "4"}, {"n", "7"}, {"ldb", "4"}, {"lda", "4"}}, 10, "SGEMM "},
    {"dgemm", {{"m", "0"}, {"lda", "0"}}, 8, "DGEMM "},
    {"zgemm", {{"n", "0"}, {"ldc", "0"}}, 13, "ZGEMM "},
    {"sgemm", {{"m", "3"}, {"n", "0"}, {"lda", "3"}}, 13, "SGEMM "},
    {"cgemm3m", {{"transa", "R"}}, 1, "CGEMM3M "},
    {"zgemm3m", {{"ldb", "1"}}, 10, "ZGEMM3M "},
    {"scgemm", {{"transa", "X"}}, 1, "SCGEMM "},
    {"dzgemm", {{"ldc", "1"}}, 13, "DZGEMM "},
    // triangular update: uplo first, no m, unpadded names
    {"sgemmt", {{"uplo", "X"}, {"n", "-1"}}, 1, "SGEMMT"},
    {"dgemmt", {{"uplo", "L"}, {"transa", "Q"}, {"transb", "Q"}}, 2, "DGEMMT"},
    {"cgemmt", {{"transb", "Q"}, {"k", "-1"}}, 3, "CGEMMT"},
    {"zgemmt", {{"n", "-1"}}, 4, "ZGEMMT"},
    {"sgemmt", {{"k", "-1"}}, 5, "SGEMMT"},
    {"dgemmt", {{"n", "5"}, {"k", "3"}, {"lda", "3"}, {"ldb", "3"}, {"ldc", "5"}}, 8, "DGEMMT"},
    {"cgemmt", {{"transb", "T"}, {"n", "7"}, {"k", "4"}, {"ldb", "4"}, {"lda", "7"}, {"ldc", "7"}}, 10, "CGEMMT"},
    {"zgemmt", {{"n", "3"}, {"lda", "3"}, {"ldb", "3"}, {"ldc", "2"}}, 13, "ZGEMMT"},
    {"sgemmt", {{"n", "0"}, {"ldc", "0"}}, 13, "SGEMMT"},
    // batched: the group count first, one rule over all groups at a time,
    // the group sizes last
    {"sgemm_batch", {{"transa_array[1]", "X"}, {"m_array[0]", "-1"}}, 1, "SGEMM_BATCH "},
    {"dgemm_batch", {{"group_count", "-1"}, {"transa_array", "XX"}, {"transb_array", "XX"}}, 14, "DGEMM_BATCH "},
    {"cgemm_batch", {{"transb_array[1]", "Q"}, {"m_array[0]", "-1"}}, 2, "CGEMM_BATCH "},
    {"zgemm_batch", {{"n_array[1]", "-1"}, {"m_array[1]", "-1"}}, 3, "ZGEMM_BATCH "},
    {"sgemm_batch", {{"k_array[1]", "-1"}, {"n_array[1]", "-1"}}, 4, "SGEMM_BATCH "},
    {"dgemm_batch", {{"k_array[1]", "-1"}, {"lda_array[0]", "0"}}, 5, "DGEMM_BATCH "},
    {"sgemm_batch",
     {{"group_size[0]", "-1"}, {"m_array[1]", "5"}, {"lda_array[1]", "5"}, {"ldc_array[1]", "4"}},
     13,
     "SGEMM_BATCH "},
    {"cgemm3m_batch", {{"m_array[0]", "0"}, {"lda_array[0]", "0"}}, 8, "CGEMM3M_BATCH "},
    {"zgemm3m_batch",
     {{"transa_array[1]", "T"}, {"k_array[1]", "5"}, {"m_array[1]", "3"}, {"lda_array[1]", "4"}},
     8,
     "ZGEMM3M_BATCH "},
    {"sgemm_batch", {{"k_array[1]", "5"}, {"lda_array[1]", "5"}, {"ldb_array[1]", "4"}}, 10, "SGEMM_BATCH "},
    {"dgemm_batch", {{"transb_array[0]", "C"}, {"n_array[0]", "6"}, {"ldb_array[0]", "5"}}, 10, "DGEMM_BATCH "},
    {"zgemm_batch", {{"group_size[1]", "-1"}}, 15, "ZGEMM_BATCH "},
    // integer products: T and N only, then the offset kind
    {"gemm_s16s16s32", {{"transa", "C"}}, 1, "GEMM_S16S16S32 "},
    {"gemm_s8u8s32", {{"transb", "C"}}, 2, "GEMM_S8U8S32 "},
    {"gemm_s8u8s32", {{"offsetc", "X"}, {"m", "-1"}}, 3, "GEMM_S8U8S32 "},
    {"gemm_s16s16s32", {{"m", "-1"}}, 4, "GEMM_S16S16S32 "},
    {"gemm_s16s16s32", {{"n", "-1"}}, 5, "GEMM_S16S16S32 "},
    {"gemm_s8u8s32", {{"k", "-1"}}, 6, "GEMM_S8U8S32 "},
    {"gemm_s8u8s32", {{"transa", "T"}, {"k", "7"}, {"m", "2"}, {"lda", "5"}, {"ldb", "7"}}, 9, "GEMM_S8U8S32 "},
    {"gemm_s16s16s32", {{"transb", "T"}, {"n", "7"}, {"ldb", "5"}, {"ldc", "2"}}, 12, "GEMM_S16S16S32 "},
    {"gemm_s16s16s32", {{"m", "3"}, {"lda", "3"}, {"ldc", "2"}}, 16, "GEMM_S16S16S32 "},
    {"gemm_s8u8s32", {{"m", "0"}, {"ldc", "0"}}, 16, "GEMM_S8U8S32 "},
    // packed products
    {"sgemm_alloc", {{"identifier", "C"}}, 1, "SGEMM_ALLOC "},
    {"dgemm_alloc", {{"identifier", "B"}, {"k", "-1"}}, 4, "DGEMM_ALLOC "},
    {"dgemm_alloc", {{"identifier", "X"}, {"m", "-1"}}, 1, "DGEMM_ALLOC "},
    {"sgemm_alloc", {{"n", "-1"}}, 3, "SGEMM_ALLOC "},
    {"sgemm_pack", {{"trans", "P"}}, 2, "SGEMM_PACK "},
    {"dgemm_pack", {{"identifier", "Q"}, {"trans", "Q"}}, 1, "DGEMM_PACK "},
    {"sgemm_pack", {{"m", "-1"}}, 3, "SGEMM_PACK "},
    {"sgemm_pack", {{"identifier", "A"}, {"m", "5"}, {"k", "3"}, {"ld", "4"}}, 8, "SGEMM_PACK "},
    {"dgemm_pack", {{"identifier", "B"}, {"trans", "C"}, {"k", "4"}, {"n", "7"}, {"ld", "4"}}, 8, "DGEMM_PACK "},
    {"sgemm_pack", {{"m", "0"}, {"ld", "0"}}, 8, "SGEMM_PACK "},
    {"sgemm_compute", {{"transa", "X"}, {"m", "-1"}}, 1, "SGEMM_COMPUTE "},
    {"dgemm_compute", {{"transb", "Q"}}, 2, "DGEMM_COMPUTE "},
    {"sgemm_compute", {{"m", "3"}, {"lda", "2"}, {"ldc", "3"}}, 7, "SGEMM_COMPUTE "},
    {"dgemm_compute", {{"transa", "T"}, {"k", "9"}, {"lda", "8"}, {"ldb", "9"}}, 7, "DGEMM_COMPUTE "},
    {"dgemm_compute", {{"k", "5"}, {"lda", "2"}, {"ldb", "4"}}, 9, "DGEMM_COMPUTE "},
    {"sgemm_compute", {{"transa", "P"}, {"m", "0"}, {"ldc", "0"}}, 12, "SGEMM_COMPUTE "},
};

TEST_F(GemmSpy, BadCallsAreReportedAndSkipTheCore) {
  for (const BadCall& bad : kBadCalls) {
    reset();
    Args a(row(bad.routine));
    std::string context = bad.routine;
    for (const auto& [name, value] : bad.set) {
      a.set(name, value);
      context += std::string(" ") + name + "=" + value;
    }
    SCOPED_TRACE(context);
    const uintptr_t result = call(std::string(bad.routine) + "_", a);
    EXPECT_TRUE(spy::state.core.empty());
    ASSERT_EQ(spy::state.reports.size(), 1u);
    EXPECT_EQ(spy::state.reports[0].name, bad.literal);
    EXPECT_EQ(spy::state.reports[0].len, static_cast<int32_t>(std::strlen(bad.literal)));
    EXPECT_EQ(spy::state.reports[0].position, bad.pos);
    if (a.r.addr) EXPECT_EQ(result, 0u);
  }
}

// Calls that the checkers must let through, unchanged, to the core.
const std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>> kPassingCalls = {
    {"sgemm", {{"transa", "t"}, {"transb", "c"}}},
    {"dgemm", {{"transa", "Transposed"}, {"transb", "Conjugate"}}},
    {"sgemm", {{"transa", "T"}, {"m", "5"}, {"k", "3"}, {"lda", "3"}, {"ldc", "5"}, {"ldb", "3"}}},
    {"dgemm", {{"k", "4"}, {"n", "7"}, {"ldb", "4"}, {"lda", "4"}}},
    {"zgemm3m", {{"m", "0"}, {"n", "0"}, {"k", "0"}, {"lda", "1"}, {"ldb", "1"}, {"ldc", "1"}}},
    {"dgemmt", {{"uplo", "lower"}, {"transa", "C"}, {"transb", "c"}}},
    {"sgemmt", {{"transa", "T"}, {"n", "5"}, {"k", "3"}, {"lda", "3"}, {"ldb", "3"}, {"ldc", "5"}}},
    {"cgemmt", {{"n", "0"}, {"k", "0"}, {"lda", "1"}, {"ldb", "1"}, {"ldc", "1"}}},
    {"sgemm_batch", {{"transa_array", "nt"}, {"transb_array", "cC"}}},
    {"dgemm_batch", {{"group_count", "0"}, {"transa_array", "XX"}, {"m_array[0]", "-1"}, {"group_size", "-1"}}},
    {"gemm_s8u8s32", {{"transa", "n"}, {"transb", "t"}, {"offsetc", "r"}, {"ldb", "2"}}},
    {"gemm_s16s16s32", {{"offsetc", "c"}, {"m", "0"}, {"ldc", "1"}, {"lda", "1"}}},
    {"gemm_s16s16s32", {{"m", "0"}, {"n", "0"}, {"k", "0"}, {"lda", "1"}, {"ldb", "1"}, {"ldc", "1"}}},
    {"sgemm_alloc", {{"identifier", "a"}, {"m", "0"}, {"n", "0"}, {"k", "0"}}},
    {"sgemm_pack", {{"identifier", "A"}, {"trans", "T"}, {"m", "5"}, {"k", "3"}, {"ld", "3"}}},
    {"dgemm_pack", {{"identifier", "B"}, {"trans", "N"}, {"k", "4"}, {"n", "7"}, {"ld", "4"}}},
    {"sgemm_compute", {{"transa", "P"}, {"lda", "0"}}},
    {"sgemm_compute", {{"transb", "p"}, {"ldb", "0"}}},
    {"dgemm_compute", {{"transa", "c"}, {"transb", "P"}, {"k", "9"}, {"lda", "9"}, {"ldb", "-4"}}},
    // the compact routines and the free entries test nothing
    {"sgemm_compact", {{"layout", "X"}, {"transa", "Q"}, {"m", "-1"}}},
    {"zgepack_compact", {{"nmat", "0"}}},
    {"dgeunpack_compact", {{"format", "7"}, {"lda", "-3"}}},
};

TEST_F(GemmSpy, ValidCallsReachTheCoreUnchanged) {
  for (const auto& [routine, set] : kPassingCalls) {
    reset();
    Args a(row(routine));
    std::string context = routine;
    for (const auto& [name, value] : set) {
      a.set(name, value);
      context += std::string(" ") + name + "=" + value;
    }
    call(std::string(routine) + "_", a);
    expect_forwarded(a, a.r.entry, context);
    EXPECT_TRUE(spy::state.reports.empty()) << context;
  }
}

TEST_F(GemmSpy, FreeHandsANullBufferToTheCoreAndTracesIt) {
  spy::mode = 2;
  sgemm_free(nullptr);
  ASSERT_EQ(spy::state.core.size(), 1u);
  EXPECT_EQ(spy::state.core[0].entry, "rvn_blas_sgemm_free");
  EXPECT_EQ(spy::state.core[0].args, std::vector<const void*>{nullptr});
  EXPECT_TRUE(spy::state.reports.empty());
  ASSERT_EQ(spy::state.traces.size(), 1u);
  EXPECT_EQ(spy::state.traces[0].line, "SGEMM_FREE((nil))");
}

// ------------------------------------------------------ direct dispatchers
struct DirectCase {
  const char* routine;
  rvn_int m, n, k, flag;
  bool x_kernel;
};

const std::vector<DirectCase> kDirectCases = {
    {"sgemm_direct", 34, 34, 34, 0, true},     {"sgemm_direct", 35, 34, 34, 0, false},
    {"sgemm_direct", 34, 35, 34, 0, false},    {"sgemm_direct", 34, 34, 35, 0, false},
    {"sgemm_direct", 35, 35, 35, 1, true},     {"sgemm_direct", 35, 35, 35, 2, false},
    {"sgemm_direct", -5, 34, 34, 0, true},     {"cgemm_direct", 34, 34, 34, 0, true},
    {"cgemm_direct", 34, 34, 35, 0, false},    {"zgemm_direct", 34, 34, 34, 0, true},
    {"zgemm_direct", 100, 1, 1, 0, false},     {"zgemm_direct", 100, 1, 1, 3, true},
    {"dgemm_direct", 34, 34, 34, 0, true},     {"dgemm_direct", 60, 10, 10, 0, true},
    {"dgemm_direct", 61, 10, 10, 0, false},    {"dgemm_direct", 40, 1, 10, 0, false},
    {"dgemm_direct", 40, 10, -3, 0, true},     {"dgemm_direct", 40, 11, 10, 0, false},
    {"dgemm_direct", 40, 10, 11, 0, false},    {"dgemm_direct", 1, 10, 40, 0, false},
    {"dgemm_direct", 35, 2, -3, 0, true},     {"dgemm_direct", 61, 10, 10, 1, true},
    {"cgemm3m_direct", 8, 8, 1000, 0, true},   {"cgemm3m_direct", 9, 8, 8, 0, true},
    {"cgemm3m_direct", 9, 8, 9, 0, false},     {"cgemm3m_direct", 34, 34, 8, 0, true},
    {"cgemm3m_direct", 35, 34, 8, 0, false},   {"zgemm3m_direct", 8, 9, 1000, 0, false},
    {"zgemm3m_direct", -1, -1, 1000, 0, true}, {"zgemm3m_direct", 9, 8, 9, 1, true},
};

TEST_F(GemmSpy, DirectDispatchersChooseByFlagAndThresholds) {
  for (const DirectCase& d : kDirectCases) {
    reset();
    spy::mode = 1;  // the dispatchers never trace
    const Row& r = row(d.routine);
    Args a(r);
    a.set("m", std::to_string(d.m)).set("n", std::to_string(d.n)).set("k", std::to_string(d.k));
    a.flag[0] = d.flag;
    call(std::string(d.routine) + "_", a);
    expect_forwarded(a, d.x_kernel ? r.entry : r.regular,
                     std::string(d.routine) + " m=" + std::to_string(d.m) + " n=" + std::to_string(d.n) +
                         " k=" + std::to_string(d.k) + " flag=" + std::to_string(d.flag));
    EXPECT_TRUE(spy::state.traces.empty());
    EXPECT_TRUE(spy::state.reports.empty());
  }
}

// ------------------------------------------------------------ trace lines
std::string ptr(const void* p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", p);
  return buf;
}

TEST_F(GemmSpy, TraceOfAPassingGeneralProduct) {
  spy::mode = 2;
  const rvn_int m = 2, n = 3, k = 4, lda = 5, ldb = 6, ldc = 7;
  double alpha = 1, beta = 0, a[40], b[40], c[40];
  dgemm("n", "T", &m, &n, &k, &alpha, a, &lda, b, &ldb, &beta, c, &ldc);
  ASSERT_EQ(spy::state.traces.size(), 1u);
  EXPECT_EQ(spy::state.traces[0].line, "DGEMM(n,T,2,3,4," + ptr(&alpha) + "," + ptr(a) + ",5," + ptr(b) + ",6," + ptr(&beta) +
                            "," + ptr(c) + ",7)");
}

TEST_F(GemmSpy, TraceOfARejectedTriangularUpdate) {
  spy::mode = 2;
  const rvn_int n = 3, k = 1, lda = 3, ldb = 1, ldc = 2;
  float alpha = 1, beta = 0, a[9], b[9], c[9];
  sgemmt("L", "N", "N", &n, &k, &alpha, a, &lda, b, &ldb, &beta, c, &ldc);
  EXPECT_TRUE(spy::state.core.empty());
  ASSERT_EQ(spy::state.reports.size(), 1u);
  EXPECT_EQ(spy::state.reports[0].position, 13);
  ASSERT_EQ(spy::state.traces.size(), 1u);
  EXPECT_EQ(spy::state.traces[0].line, "SGEMMT(L,N,N,3,1," + ptr(&alpha) + "," + ptr(a) + ",3," + ptr(b) + ",1," + ptr(&beta) +
                            "," + ptr(c) + ",2)");
}

TEST_F(GemmSpy, BatchTraceShowsTheFirstGroup) {
  spy::mode = 2;
  const char ta[] = {'T', 'N', 'N'}, tb[] = {'N', 'C', 'N'};
  const rvn_int m[] = {3, 1, 1}, n[] = {4, 1, 1}, k[] = {5, 1, 1}, lda[] = {5, 1, 1}, ldb[] = {5, 1, 1},
                ldc[] = {3, 1, 1}, count = 3, size[] = {2, 1, 1};
  double alpha[3], beta[3];
  const double* ap[4] = {};
  const double* bp[4] = {};
  double* cp[4] = {};
  dgemm_batch(ta, tb, m, n, k, alpha, ap, lda, bp, ldb, beta, cp, ldc, &count, size);
  ASSERT_EQ(spy::state.core.size(), 1u);
  ASSERT_EQ(spy::state.traces.size(), 1u);
  EXPECT_EQ(spy::state.traces[0].line, "DGEMM_BATCH(T,N,3,4,5," + ptr(alpha) + "," + ptr(ap) + ",5," + ptr(bp) + ",5," +
                            ptr(beta) + "," + ptr(cp) + ",3,3,2)");
}

TEST_F(GemmSpy, BatchWithNoGroupsReadsNoArrayWhileTracing) {
  spy::mode = 2;
  const rvn_int count = 0;
  sgemm_batch(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr, nullptr, &count, nullptr);
  ASSERT_EQ(spy::state.core.size(), 1u);
  EXPECT_TRUE(spy::state.reports.empty());
  ASSERT_EQ(spy::state.traces.size(), 1u);
  EXPECT_EQ(spy::state.traces[0].line, "SGEMM_BATCH( , ,0,0,0,(nil),(nil),0,(nil),0,(nil),(nil),0,0,0)");
}

TEST_F(GemmSpy, TraceOfIntegerAndCompactRows) {
  spy::mode = 2;
  {
    const rvn_int m = 2, n = 3, k = 4, lda = 2, ldb = 4, ldc = 2;
    float alpha = 1, beta = 0;
    int8_t a[8], ao = 0, bo = 0;
    uint8_t b[12];
    int32_t c[6], co = 0;
    gemm_s8u8s32("N", "N", "F", &m, &n, &k, &alpha, a, &lda, &ao, b, &ldb, &bo, &beta, c, &ldc, &co);
    ASSERT_EQ(spy::state.traces.size(), 1u);
    EXPECT_EQ(spy::state.traces[0].line, "GEMM_S8U8S32(N,N,F,2,3,4," + ptr(&alpha) + "," + ptr(a) + ",2," + ptr(&ao) + "," +
                              ptr(b) + ",4," + ptr(&bo) + "," + ptr(&beta) + "," + ptr(c) + ",2," + ptr(&co) + ")");
  }
  spy::state.traces.clear();
  {
    const rvn_int m = 2, n = 2, k = 2, ld = 2, format = 1, nmat = 9;
    double alpha = 1, beta = 0, a[64], b[64], c[64];
    dgemm_compact("C", "N", "T", &m, &n, &k, &alpha, a, &ld, b, &ld, &beta, c, &ld, &format, &nmat);
    ASSERT_EQ(spy::state.traces.size(), 1u);
    EXPECT_EQ(spy::state.traces[0].line, "DGEMM_COMPACT(C,N,T,2,2,2," + ptr(&alpha) + "," + ptr(a) + ",2," + ptr(b) + ",2," +
                              ptr(&beta) + "," + ptr(c) + ",2,1,9)");
  }
}

TEST_F(GemmSpy, AllocTracesAndReturnsNullAfterAFailedCheck) {
  spy::mode = 2;
  const rvn_int m = -1, n = 2, k = 3;
  EXPECT_EQ(sgemm_alloc("A", &m, &n, &k), nullptr);
  EXPECT_TRUE(spy::state.core.empty());
  ASSERT_EQ(spy::state.traces.size(), 1u);
  EXPECT_EQ(spy::state.traces[0].line, "SGEMM_ALLOC(A,-1,2,3)");
  spy::mode = 0;
  const rvn_int ok = 1;
  EXPECT_EQ(dgemm_alloc("b", &ok, &n, &k), spy::kAddr);
  EXPECT_EQ(spy::state.traces.size(), 1u);
}

}  // namespace
