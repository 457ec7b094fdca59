// The classic sparse BLAS checkers through every name variant against a
// spied core: tables of bad and good calls with the position each must
// report, the name literal and its length, and what reaches the core.
//
// Reports are caught by this program's own xerbla_, which the error-report
// chain reaches through cdecl_xerbla.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>

#include "rows.hpp"
#include "rvn/core/service.h"

namespace {
struct Report {
  std::string name;
  rvn_int pos;
  int32_t len;
};
std::vector<Report> g_reports;
std::string g_letters;  // the one-letter literals compared, in order
bool g_lengths_one = true;
}  // namespace

extern "C" {
void xerbla_(const char* name, const rvn_int* pos, int32_t len) {
  g_reports.push_back({std::string(name, static_cast<size_t>(len)), *pos, len});
}
rvn_int rvn_serv_lsame(const char* a, const char* b, int32_t la, int32_t lb) {
  g_letters += *b;
  g_lengths_one = g_lengths_one && la == 1 && lb == 1;
  return std::toupper(static_cast<unsigned char>(*a)) == std::toupper(static_cast<unsigned char>(*b));
}
}

namespace {

using spt::Args;
using spt::Row;
using Settings = std::vector<std::pair<std::string, std::string>>;

// A call every checker accepts: sizes, counts and leading dimensions 3, the
// control value 0, block size 1, letters N (L for a triangle), descriptor
// "TLNF", conversion control entries 0.
Args good_call(const Row& r) {
  Args a;
  for (size_t i = 0; i < r.names.size(); ++i) {
    const int p = static_cast<int>(i) + 1;
    const std::string& n = r.names[i];
    a.ints[p] = n == "request" || n == "sort" ? 0 : n == "lb" ? 1 : 3;
    a.text[p] = n == "uplo" ? "L" : n == "matdescra" ? "TLNF" : "N";
  }
  for (int h = 0; h < 4; ++h) a.hidden[h] = 1000 + h;
  return a;
}

// Applies settings by argument name: "null" for an address that must not
// be read, "job5=-1" for a conversion control entry, a number for an API
// integer, text for a letter or descriptor.
void apply(const Row& r, Args& a, const Settings& set) {
  for (const auto& [arg, value] : set) {
    if (arg.rfind("job", 0) == 0 && arg.size() > 3) {
      a.job[1][std::stoi(arg.substr(3)) - 1] = std::stoll(value);
      continue;
    }
    const int p = r.position(arg);
    if (value == "null") {
      a.null[p] = true;
    } else if (r.kinds[static_cast<size_t>(p) - 1] == 'i') {
      a.ints[p] = std::stoll(value);
    } else {
      a.text[p] = value;
    }
  }
}

struct Case {
  std::vector<std::string> routines;  // d members; the others by precision
  Settings set;
  int position;  // 0: accepted
};

std::vector<std::string> all_precisions(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const auto& n : names)
    for (char p : std::string("sdcz")) {
      std::string m = n;
      const size_t at = m.rfind("cspblas_", 0) == 0 ? 8 : 0;
      m[at] = p;
      out.push_back(m);
    }
  return out;
}

const std::vector<std::string> kMulT = {"dcsrmv", "dcscmv", "dcoomv", "dbsrmv", "ddiamv"};
const std::vector<std::string> kMmT = {"dcsrmm", "dcscmm", "dcoomm", "dbsrmm", "ddiamm"};
const std::vector<std::string> kSolveT = {"dcsrsv", "dcscsv", "dcoosv", "dbsrsv", "ddiasv", "dskysv",
                                          "dcsrsm", "dcscsm", "dcoosm", "dbsrsm", "ddiasm", "dskysm"};
const std::vector<std::string> kSimple = {"dcsrgemv", "dcoogemv", "ddiagemv", "cspblas_dcsrgemv", "cspblas_dcoogemv"};
const std::vector<std::string> kSym = {"dcsrsymv", "dcoosymv", "ddiasymv", "cspblas_dcsrsymv", "cspblas_dcoosymv",
                                       "dbsrsymv", "cspblas_dbsrsymv"};
const std::vector<std::string> kTri = {"dcsrtrsv", "dcootrsv", "ddiatrsv", "dbsrtrsv",
                                       "cspblas_dcsrtrsv", "cspblas_dcootrsv", "cspblas_dbsrtrsv"};

const std::vector<Case> kCases = {
    // accepted as they stand; lower-case letters everywhere
    {kMulT, {}, 0},
    {kMmT, {{"transa", "c"}, {"matdescra", "tlnf"}}, 0},
    {kSolveT, {{"transa", "t"}, {"matdescra", "dun"}}, 0},
    {kSimple, {{"transa", "c"}}, 0},
    {kSym, {{"uplo", "u"}}, 0},
    {kTri, {{"uplo", "l"}, {"transa", "c"}, {"diag", "u"}}, 0},
    // the operation letter first, before any integer is read
    {kMulT, {{"transa", "X"}, {"m", "null"}, {"k", "null"}, {"matdescra", "QQQ"}}, 1},
    {kMmT, {{"transa", "X"}, {"n", "-1"}, {"matdescra", "Q"}}, 1},
    {kSolveT, {{"transa", "X"}, {"m", "null"}}, 1},
    {kSimple, {{"transa", "X"}, {"m", "null"}}, 1},
    {kSym, {{"uplo", "N"}, {"mb", "null"}, {"m", "null"}}, 1},
    {kTri, {{"uplo", "N"}, {"transa", "X"}, {"diag", "X"}}, 1},
    {kTri, {{"transa", "X"}, {"diag", "X"}}, 2},
    {kTri, {{"diag", "X"}}, 3},
    // sizes: 0 passes, -1 at its own position
    {{"dcsrmv", "dcscmv", "dcoomv", "dbsrmv", "ddiamv", "dskymv"}, {{"m", "0"}, {"k", "0"}, {"lval", "0"}}, 0},
    {{"dcsrmv", "dcscmv", "dcoomv", "dbsrmv", "ddiamv", "dskymv"}, {{"k", "-1"}, {"matdescra", "Q"}}, 3},
    {{"dcsrmm", "dcscmm", "dcoomm", "dbsrmm", "ddiamm", "dskymm"}, {{"n", "-1"}, {"matdescra", "Q"}}, 3},
    {{"dcsrmm", "dcscmm", "dcoomm", "dbsrmm", "ddiamm", "dskymm"}, {{"m", "-1"}, {"n", "null"}, {"k", "null"}}, 2},
    {kSimple, {{"m", "-1"}}, 2},
    {kTri, {{"m", "-1"}, {"mb", "-1"}, {"nnz", "null"}, {"lval", "null"}}, 4},
    // matrix-descriptor rule of the multiplies
    {kMulT, {{"matdescra", "GQQ"}}, 0},
    {kMulT, {{"matdescra", "DQN"}}, 0},
    {kMulT, {{"matdescra", "ALQ"}}, 0},
    {kMulT, {{"matdescra", "SLU"}}, 0},
    {{"dcsrmv", "dcscmv", "dcoomv", "ddiamv"}, {{"matdescra", "TQN"}}, 5},
    {{"dcsrmv", "dcscmv", "dcoomv", "ddiamv"}, {{"matdescra", "HLQ"}}, 5},
    {{"dcsrmv", "dcscmv", "dcoomv", "ddiamv"}, {{"matdescra", "DQQ"}}, 5},
    {{"dcsrmv", "dcscmv", "dcoomv", "ddiamv"}, {{"matdescra", "AQN"}}, 5},
    {{"dcsrmv", "dcscmv", "dcoomv", "ddiamv"}, {{"matdescra", "XLN"}}, 5},
    {{"dcsrmm", "dcscmm", "dcoomm", "ddiamm", "dbsrmv"}, {{"matdescra", "XLN"}}, 6},
    {{"dbsrmm"}, {{"matdescra", "DLX"}}, 7},
    {{"dbsrmm"}, {{"matdescra", "AXN"}}, 7},
    {{"dbsrmm"}, {{"matdescra", "DXU"}}, 0},
    {{"dbsrmm"}, {{"matdescra", "AUX"}}, 0},
    // triangular-descriptor rule of the solves
    {{"dcsrsv", "dcscsv", "dcoosv", "ddiasv", "dskysv"}, {{"matdescra", "GLN"}}, 4},
    {{"dcsrsv", "dcscsv", "dcoosv", "ddiasv", "dskysv"}, {{"matdescra", "SLN"}}, 4},
    {{"dcsrsv", "dcscsv", "dcoosv", "ddiasv", "dskysv"}, {{"matdescra", "DXN"}}, 4},
    {{"dcsrsv", "dcscsv", "dcoosv", "ddiasv", "dskysv"}, {{"matdescra", "TLX"}}, 4},
    {{"dcsrsm", "dcscsm", "dcoosm", "ddiasm", "dskysm", "dbsrsv"}, {{"matdescra", "ALN"}}, 5},
    {{"dbsrsm"}, {{"matdescra", "DXN"}}, 6},
    {{"dbsrsm", "dbsrsv"}, {{"matdescra", "TUN"}}, 0},
    // a descriptor is read to its third character only
    {kMulT, {{"matdescra", "TLNX"}}, 0},
    {kSolveT, {{"matdescra", "TLN?"}}, 0},
    // element counts of COO
    {{"dcoogemv", "dcoosymv", "cspblas_dcoogemv", "cspblas_dcoosymv"}, {{"nnz", "0"}}, 0},
    {{"dcoogemv", "dcoosymv", "cspblas_dcoogemv", "cspblas_dcoosymv"}, {{"nnz", "-1"}}, 6},
    {{"dcoomv"}, {{"nnz", "-1"}}, 0},
    {{"dcoomm"}, {{"nnz", "-1"}}, 10},
    {{"dcoomm"}, {{"nnz", "0"}}, 0},
    {{"dcoosv"}, {{"nnz", "0"}, {"matdescra", "TLN"}}, 8},
    {{"dcoosv"}, {{"nnz", "0"}, {"matdescra", "TLU"}}, 0},
    {{"dcoosm"}, {{"nnz", "0"}, {"matdescra", "dln"}}, 9},
    {{"dcoosm"}, {{"nnz", "-1"}, {"matdescra", "TLU"}}, 9},
    {{"dcootrsv", "cspblas_dcootrsv"}, {{"nnz", "0"}, {"diag", "n"}}, 8},
    {{"dcootrsv", "cspblas_dcootrsv"}, {{"nnz", "0"}, {"diag", "U"}}, 0},
    {{"dcootrsv", "cspblas_dcootrsv"}, {{"nnz", "-1"}, {"diag", "U"}}, 8},
    // BSR: block size reported at 2; "C" refused by gemv alone
    {{"dbsrgemv", "dbsrsymv", "cspblas_dbsrgemv", "cspblas_dbsrsymv"}, {{"lb", "0"}}, 2},
    {{"dbsrgemv", "dbsrsymv", "cspblas_dbsrgemv", "cspblas_dbsrsymv"}, {{"mb", "-1"}, {"lb", "0"}}, 2},
    {{"dbsrgemv", "dbsrsymv", "cspblas_dbsrgemv", "cspblas_dbsrsymv"}, {{"mb", "0"}, {"lb", "1"}}, 0},
    {{"dbsrgemv", "cspblas_dbsrgemv"}, {{"transa", "c"}}, 1},
    {{"dbsrmv", "dbsrmm", "dbsrsv", "dbsrsm"}, {{"transa", "c"}, {"lb", "-5"}}, 0},
    {{"dbsrtrsv", "cspblas_dbsrtrsv"}, {{"transa", "C"}, {"lb", "-5"}}, 0},
    // DIA bounds
    {{"ddiamv"}, {{"m", "5"}, {"k", "7"}, {"lval", "5"}}, 0},
    {{"ddiamv"}, {{"m", "5"}, {"k", "7"}, {"lval", "4"}}, 7},
    {{"ddiamv"}, {{"m", "6"}, {"k", "6"}, {"lval", "5"}}, 7},
    {{"ddiamv"}, {{"ndiag", "-1"}}, 9},
    {{"ddiamv", "ddiamm", "ddiagemv", "ddiasymv"}, {{"ndiag", "0"}}, 0},
    {{"ddiamm"}, {{"m", "5"}, {"k", "7"}, {"lval", "5"}, {"ldb", "7"}, {"ldc", "5"}}, 0},
    {{"ddiamm"}, {{"m", "5"}, {"k", "7"}, {"lval", "5"}, {"ldb", "6"}, {"ldc", "5"}}, 12},
    {{"ddiamm"}, {{"m", "5"}, {"k", "7"}, {"lval", "5"}, {"ldb", "7"}, {"ldc", "4"}}, 15},
    {{"ddiamm"}, {{"transa", "t"}, {"m", "5"}, {"k", "7"}, {"lval", "5"}, {"ldb", "5"}, {"ldc", "7"}}, 0},
    {{"ddiamm"}, {{"transa", "C"}, {"m", "5"}, {"k", "7"}, {"lval", "5"}, {"ldb", "5"}, {"ldc", "6"}}, 15},
    {{"ddiamm"}, {{"transa", "T"}, {"m", "5"}, {"k", "7"}, {"lval", "5"}, {"ldb", "4"}, {"ldc", "7"}}, 12},
    {{"ddiamm"}, {{"ndiag", "-1"}, {"ldb", "null"}}, 10},
    {{"ddiasm"}, {{"transa", "T"}, {"m", "5"}, {"n", "2"}, {"lval", "5"}, {"ldb", "5"}, {"ldc", "5"}}, 0},
    {{"ddiasm"}, {{"m", "5"}, {"n", "99"}, {"lval", "5"}, {"ldb", "5"}, {"ldc", "4"}}, 13},
    {{"ddiasm"}, {{"m", "5"}, {"lval", "5"}, {"ldb", "4"}, {"ldc", "5"}}, 11},
    {{"ddiasv"}, {{"ndiag", "0"}, {"matdescra", "TLU"}}, 0},
    {{"ddiasv"}, {{"ndiag", "0"}, {"matdescra", "DLN"}}, 8},
    {{"ddiasm"}, {{"ndiag", "0"}, {"matdescra", "DUU"}}, 0},
    {{"ddiasm"}, {{"ndiag", "0"}, {"matdescra", "TLN"}}, 9},
    {{"ddiatrsv"}, {{"ndiag", "0"}, {"diag", "U"}}, 0},
    {{"ddiatrsv"}, {{"ndiag", "0"}, {"diag", "N"}}, 8},
    {{"ddiatrsv"}, {{"m", "-1"}, {"lval", "null"}, {"ndiag", "null"}}, 4},
    {{"ddiagemv", "ddiasymv"}, {{"lval", "2"}}, 4},
    {{"ddiagemv", "ddiasymv", "ddiatrsv"}, {{"m", "0"}, {"lval", "0"}}, 0},
    // skyline descriptors and sizes
    {{"dskymv"}, {{"matdescra", "GLN"}}, 5},
    {{"dskymm"}, {{"matdescra", "GLN"}}, 6},
    {{"dskymv", "dskymm"}, {{"matdescra", "SLX"}}, 0},
    {{"dskymv", "dskymm"}, {{"matdescra", "HUN"}}, 0},
    {{"dskymm"}, {{"matdescra", "AXN"}}, 0},
    {{"dskymv"}, {{"matdescra", "AXN"}}, 5},
    {{"dskymm"}, {{"matdescra", "TXN"}, {"ldb", "2"}}, 10},
    {{"dskymm"}, {{"matdescra", "TXN"}, {"ldc", "2"}}, 13},
    {{"dskymm"}, {{"matdescra", "TXN"}}, 6},
    {{"dskymm"}, {{"matdescra", "GLN"}, {"ldb", "2"}}, 6},
    {{"dskymv"}, {{"matdescra", "TLN"}, {"m", "3"}, {"k", "2"}}, 5},
    {{"dskymm"}, {{"matdescra", "TLN"}, {"m", "3"}, {"k", "2"}, {"ldb", "3"}}, 6},
    {{"dskymv", "dskymm"}, {{"matdescra", "TUN"}, {"m", "3"}, {"k", "2"}}, 0},
    {{"dskymv"}, {{"matdescra", "TUN"}, {"m", "2"}, {"k", "3"}}, 5},
    {{"dskymv", "dskymm"}, {{"matdescra", "SLN"}, {"m", "3"}, {"k", "2"}}, 0},
    {{"dskymm"}, {{"transa", "T"}, {"m", "5"}, {"k", "7"}, {"matdescra", "TLN"}, {"ldb", "5"}, {"ldc", "7"}}, 0},
    {{"dskymm"}, {{"transa", "N"}, {"m", "5"}, {"k", "7"}, {"matdescra", "TLN"}, {"ldb", "5"}, {"ldc", "7"}}, 10},
    {{"dskysm"}, {{"transa", "T"}, {"m", "5"}, {"n", "2"}, {"ldb", "5"}, {"ldc", "5"}}, 0},
    {{"dskysm"}, {{"transa", "T"}, {"m", "5"}, {"n", "2"}, {"ldb", "5"}, {"ldc", "4"}}, 11},
    {{"dskysm"}, {{"m", "5"}, {"ldb", "4"}}, 9},
    {{"dskymv", "dskymm", "dskysv", "dskysm"}, {{"m", "0"}, {"n", "0"}, {"k", "0"}, {"ldb", "0"}, {"ldc", "0"}}, 0},
    // CSR sparse-matrix operations
    {{"dcsradd", "dcsrmultcsr"}, {{"request", "1"}, {"nzmax", "-1"}}, 0},
    {{"dcsradd", "dcsrmultcsr"}, {{"request", "2"}, {"nzmax", "null"}}, 0},
    {{"dcsradd", "dcsrmultcsr"}, {{"request", "0"}, {"nzmax", "-1"}}, 16},
    {{"dcsradd", "dcsrmultcsr"}, {{"request", "3"}}, 2},
    {{"dcsradd", "dcsrmultcsr"}, {{"request", "-1"}, {"nzmax", "-1"}}, 2},
    {{"dcsradd", "dcsrmultcsr"}, {{"request", "-9223372036854775807"}}, 2},
    {{"dcsradd", "dcsrmultcsr"}, {{"trans", "X"}, {"request", "3"}, {"m", "-1"}}, 1},
    {{"dcsradd", "dcsrmultcsr"}, {{"sort", "-7"}, {"trans", "c"}}, 0},
    {{"dcsradd", "dcsrmultcsr"}, {{"n", "-1"}}, 5},
    {{"dcsrmultcsr"}, {{"k", "-1"}}, 6},
    {{"dcsrmultd"}, {{"ldc", "-1"}}, 12},
    {{"dcsrmultd"}, {{"ldc", "0"}, {"trans", "C"}}, 0},
    {{"dcsrmultd"}, {{"k", "-1"}}, 4},
    // converters: the control array first, then the sizes
    {{"dcsrbsr", "dcsrcoo", "dcsrcsc", "dcsrdia", "dcsrsky", "ddnscsr"}, {{"job1", "-1"}, {"m", "-1"}, {"n", "-1"}}, 1},
    {{"dcsrbsr", "dcsrcsc", "dcsrdia", "dcsrsky", "ddnscsr"}, {{"job1", "2"}}, 1},
    {{"dcsrcoo"}, {{"job1", "2"}}, 0},
    {{"dcsrcoo"}, {{"job1", "3"}}, 1},
    {{"dcsrbsr", "dcsrcoo", "dcsrcsc", "dcsrdia", "dcsrsky", "ddnscsr"}, {{"job2", "2"}}, 1},
    {{"dcsrbsr", "dcsrcoo", "dcsrcsc", "dcsrdia", "dcsrsky", "ddnscsr"}, {{"job3", "-1"}}, 1},
    {{"dcsrbsr"}, {{"job6", "-1"}}, 0},
    {{"dcsrbsr"}, {{"job1", "1"}, {"job6", "-1"}}, 1},
    {{"dcsrbsr"}, {{"job1", "1"}, {"job6", "-2"}}, 1},
    {{"dcsrbsr"}, {{"job6", "-2"}}, 1},
    {{"dcsrdia"}, {{"job1", "1"}, {"job6", "5"}}, 0},
    {{"dcsrdia"}, {{"job6", "5"}}, 1},
    {{"dcsrdia"}, {{"job6", "12"}}, 1},
    {{"dcsrdia"}, {{"job6", "10"}}, 0},
    {{"dcsrdia"}, {{"job6", "11"}}, 0},
    {{"dcsrcoo"}, {{"job4", "-9"}}, 0},
    {{"dcsrcoo", "dcsrsky", "ddnscsr"}, {{"job5", "-1"}}, 1},
    {{"dcsrcoo"}, {{"job6", "4"}}, 1},
    {{"dcsrcoo"}, {{"job6", "3"}}, 0},
    {{"ddnscsr"}, {{"job4", "2"}}, 0},
    {{"ddnscsr"}, {{"job4", "3"}}, 1},
    {{"ddnscsr"}, {{"job6", "-1"}}, 1},
    {{"dcsrcsc", "dcsrbsr", "dcsrdia"}, {{"job4", "-9"}, {"job5", "-9"}}, 0},
    {{"dcsrsky", "dcsrcoo"}, {{"job4", "-9"}, {"job6", "1"}}, 0},
    {{"dcsrcsc"}, {{"job6", "-9"}}, 0},
    {{"dcsrbsr"}, {{"mblk", "-1"}, {"ldabsr", "-1"}}, 3},
    {{"dcsrdia"}, {{"ndiag", "-1"}, {"idiag", "-1"}}, 7},
    {{"dcsrdia"}, {{"idiag", "-1"}}, 9},
    {{"ddnscsr"}, {{"n", "-1"}, {"lda", "-1"}}, 3},
    {{"ddnscsr"}, {{"lda", "-1"}}, 5},
    {{"dcsrbsr", "dcsrcoo", "dcsrcsc", "dcsrdia", "dcsrsky", "ddnscsr"},
     {{"m", "0"}, {"n", "0"}, {"mblk", "0"}, {"ldabsr", "0"}, {"ndiag", "0"}, {"idiag", "0"}, {"lda", "0"}}, 0},
};

// Settings naming arguments a routine does not have are dropped for it.
Settings for_row(const Row& r, const Settings& set) {
  Settings out;
  for (const auto& s : set) {
    const bool job = s.first.rfind("job", 0) == 0 && s.first.size() > 3;
    if (job || std::find(r.names.begin(), r.names.end(), s.first) != r.names.end()) out.push_back(s);
  }
  return out;
}

TEST(SparseCheckers, CasesThroughEveryVariantAndTheChecker) {
  for (const Case& c : kCases) {
    for (const std::string& name : all_precisions(c.routines)) {
      const Row& r = spt::row(name);
      for (int v = 0; v < 4; ++v) {
        SCOPED_TRACE(name + " variant " + std::to_string(v) + " case position " + std::to_string(c.position));
        Args a = good_call(r);
        apply(r, a, for_row(r, c.set));
        g_reports.clear();
        spt::g_core_calls.clear();
        int32_t result = 0;
        if (v < 3)
          r.variants[v](a);
        else
          result = r.checker(a);
        if (c.position == 0) {
          EXPECT_TRUE(g_reports.empty());
          EXPECT_EQ(result, 0);
          EXPECT_EQ(spt::g_core_calls.size(), v < 3 ? 1u : 0u);
        } else {
          ASSERT_EQ(g_reports.size(), 1u);
          EXPECT_EQ(g_reports[0].pos, c.position);
          EXPECT_EQ(g_reports[0].name, r.literal);
          EXPECT_EQ(g_reports[0].len, static_cast<int32_t>(r.literal.size()));
          EXPECT_EQ(result, v < 3 ? 0 : 1);
          EXPECT_TRUE(spt::g_core_calls.empty());
        }
      }
    }
  }
}

// The literal every checker reports, with its length: upper-case "RVN_"
// names, ten lower-case ones, and the muted checkers reporting like their
// precision twins.
TEST(SparseCheckers, NameLiterals) {
  const std::map<std::string, std::string> lower = {
      {"cbsrgemv", "rvn_cbsrgemv"},
      {"dbsrgemv", "rvn_dbsrgemv"},
      {"cspblas_dbsrgemv", "rvn_cspblas_dbsrgemv"},
      {"cspblas_cbsrsymv", "rvn_cspblas_cbsrsymv"},
      {"cspblas_zcsrsymv", "rvn_cspblas_zcsrsymv"},
      {"cspblas_dbsrsymv", "rvn_cspblas_dbsrsymv"},  // muted before, reports like its c and s twins
      {"cspblas_scsrsymv", "rvn_cspblas_scsrsymv"},
  };
  int muted = 0, lowered = 0;
  for (const Row& r : spt::rows()) {
    muted += r.muted;
    lowered += r.literal.rfind("rvn_", 0) == 0;
    const auto it = lower.find(r.name);
    if (it != lower.end())
      EXPECT_EQ(r.literal, it->second);
    else if (r.literal.rfind("rvn_", 0) != 0)
      EXPECT_EQ(r.literal, "RVN_" + r.upper) << r.name;
  }
  EXPECT_EQ(muted, 12);
  EXPECT_EQ(lowered, 14);  // ten lower-case names and four mended ones
  EXPECT_EQ(spt::row("dcsrmv").literal.size(), 10u);
  EXPECT_EQ(spt::row("cspblas_dcsrgemv").literal, "RVN_CSPBLAS_DCSRGEMV");
  EXPECT_EQ(spt::row("zcsrmultcsr").literal.size(), 15u);
  EXPECT_EQ(spt::row("dbsrmv").literal, "RVN_DBSRMV");
}

// A muted routine refused a bad call without a word; now the report comes,
// and the core is still not called.
TEST(SparseCheckers, MutedCheckersReport) {
  for (const Row& r : spt::rows()) {
    if (!r.muted) continue;
    Args a = good_call(r);
    a.text[1] = "X";
    g_reports.clear();
    spt::g_core_calls.clear();
    r.variants[0](a);
    ASSERT_EQ(g_reports.size(), 1u) << r.name;
    EXPECT_EQ(g_reports[0].pos, 1);
    EXPECT_TRUE(spt::g_core_calls.empty());
  }
}

// An accepted call hands every address and hidden length to its own core
// entry unchanged, whatever the hidden lengths hold.
TEST(SparseCheckers, AcceptedCallsReachTheCoreUnchanged) {
  for (const Row& r : spt::rows()) {
    for (int v = 0; v < 3; ++v) {
      Args a = good_call(r);
      for (int h = 0; h < 4; ++h) a.hidden[h] = h == 1 ? -7 : 77 + h;
      spt::g_core_calls.clear();
      r.variants[v](a);
      ASSERT_EQ(spt::g_core_calls.size(), 1u) << r.name;
      const auto& got = spt::g_core_calls[0];
      EXPECT_EQ(got.name, r.name);
      ASSERT_EQ(got.args.size(), r.names.size());
      for (size_t i = 0; i < r.names.size(); ++i)
        EXPECT_EQ(got.args[i], a.at(static_cast<int>(i) + 1, r.kinds[i])) << r.name << " argument " << i + 1;
      ASSERT_EQ(got.hidden.size(), static_cast<size_t>(r.hidden));
      for (int h = 0; h < r.hidden; ++h) EXPECT_EQ(got.hidden[static_cast<size_t>(h)], a.hidden[h]);
    }
  }
}

// Every letter and descriptor comparison comes first, against one-letter
// literals of length 1; the skyline multiplies read the triangle only when
// its test is reached.
TEST(SparseCheckers, ComparisonOrder) {
  const std::vector<std::pair<std::string, std::string>> expect = {
      {"dcsrmm", "NTCGTSHDALUNU"},    // matrix-descriptor rule on "TLN"
      {"dcoosm", "NTCTDLUNU"},        // triangular-descriptor rule
      {"dcsrtrsv", "LUNTCNU"},        // three letters
      {"dskymm", "NTCTSHDALU"},       // kind first, triangle at its test
      {"dcsrcoo", ""},                // converters compare nothing
  };
  for (const auto& [name, letters] : expect) {
    const Row& r = spt::row(name);
    Args a = good_call(r);
    g_letters.clear();
    g_lengths_one = true;
    EXPECT_EQ(r.checker(a), 0);
    EXPECT_EQ(g_letters, letters) << name;
    EXPECT_TRUE(g_lengths_one);
  }
  // A "G" descriptor is read no further; a bad letter stops nothing.
  const Row& mv = spt::row("dcsrmv");
  Args a = good_call(mv);
  a.text[1] = "X";
  a.text[5] = "G";
  a.null[2] = true;
  g_letters.clear();
  g_reports.clear();
  EXPECT_EQ(mv.checker(a), 1);
  EXPECT_EQ(g_letters, "NTCGTSHDA");
  // The skyline multiply with a bad size never compares the triangle.
  const Row& sky = spt::row("dskymm");
  Args b = good_call(sky);
  b.ints[10] = 0;
  g_letters.clear();
  EXPECT_EQ(sky.checker(b), 1);
  EXPECT_EQ(g_letters, "NTCTSHDA");
}

}  // namespace

namespace {

// The checkers read no value, index or output array and no untested
// scalar: every such address may be null, on accepted and refused calls.
TEST(SparseCheckers, UntestedArgumentsAreNeverRead) {
  for (const Row& r : spt::rows()) {
    for (bool refuse : {false, true}) {
      Args a = good_call(r);
      for (size_t i = 0; i < r.kinds.size(); ++i)
        if (r.kinds[i] == 'p') a.null[i + 1] = true;
      // every routine tests an integer at 2, or its size at 4 after three letters
      if (refuse) a.ints[r.kinds[1] == 'i' ? 2 : 4] = -1;
      g_reports.clear();
      EXPECT_EQ(r.checker(a), refuse ? 1 : 0) << r.name;
      EXPECT_EQ(g_reports.size(), refuse ? 1u : 0u) << r.name;
    }
  }
}

}  // namespace

#include "tests/support/blas_spies.hpp"

namespace {

// Every call of every variant installs the xerbla hook first, refused
// calls too; the checker called alone installs nothing.
TEST(SparseCheckers, EveryCallInstallsTheHook) {
  for (const Row& r : spt::rows()) {
    for (bool refuse : {false, true}) {
      for (int v = 0; v < 3; ++v) {
        Args a = good_call(r);
        if (refuse) a.ints[r.kinds[1] == 'i' ? 2 : 4] = -1;
        spy::state.hooks = 0;
        spy::state.adapter = nullptr;
        r.variants[v](a);
        EXPECT_EQ(spy::state.hooks, 1) << r.name;
        EXPECT_EQ(spy::state.adapter, reinterpret_cast<const void*>(&cdecl_xerbla)) << r.name;
      }
    }
    Args a = good_call(r);
    spy::state.hooks = 0;
    r.checker(a);
    EXPECT_EQ(spy::state.hooks, 0) << r.name;
  }
}

}  // namespace
