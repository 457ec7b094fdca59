// The BLAS interface tables seen from a test: one Row per table row, with
// its arguments' trace classes and names, and every name variant callable
// on an Args store. Generated from include/rvn/blas.def, so a row added to
// the tables is covered by every test that walks rows().
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "rvn/kinds.h"

namespace rvt {

// One value per argument, by 1-based position: an API integer, an
// option-letter text, or a distinct zero-filled block whose address stands
// for every other argument; any of them may be a null address instead.
struct Args {
  static constexpr int kMax = 32;                 // the longest LAPACK rows take 31
  std::string cls = std::string(kMax + 1, '\0');  // trace class per position
  rvn_int ints[kMax + 1] = {};
  bool null[kMax + 1] = {};
  std::string letters[kMax + 1];
  alignas(64) unsigned char blob[kMax + 1][256] = {};
  // Where set, the argument's address instead of the store's own cell (a
  // cell just below an inaccessible page, for the fuzz tests).
  void* where[kMax + 1] = {};
  char result[8] = {};  // a character function's result buffer

  void* at(int pos);
  rvn_int value(int pos) const { return null[pos] ? 0 : ints[pos]; }
};

// Int32: an API integer widened from the core's 32-bit value; Chr: a
// character function, its result in a buffer.
enum class Res { Void, Float, Double, Int, Addr, Hrp, Int32, Chr };

// What a call handed back: the result kind and its bits.
struct Outcome {
  Res kind = Res::Void;
  uint64_t bits = 0;
};

// Makes the call and keeps what it returned as an Outcome of kind; T is
// its result type.
template <class T, class F>
Outcome outcome(Res kind, F&& call) {
  Outcome o;
  o.kind = kind;
  if constexpr (std::is_void_v<T>) {
    call();
  } else {
    T v = call();
    std::memcpy(&o.bits, &v, sizeof v);
  }
  return o;
}

// The Res of a row's result kind: RVT_RES_##R.
#define RVT_RES_void rvt::Res::Void
#define RVT_RES_float rvt::Res::Float
#define RVT_RES_double rvt::Res::Double
#define RVT_RES_rvn_int rvt::Res::Int
#define RVT_RES_int32 rvt::Res::Int32
#define RVT_RES_ADDR rvt::Res::Addr
#define RVT_RES_HRP rvt::Res::Hrp
#define RVT_RES_I32S rvt::Res::Int32
#define RVT_RES_CHR rvt::Res::Chr
// The result buffer a caller passes ahead of the declared arguments.
#define RVT_RESULT_ARGS_void
#define RVT_RESULT_ARGS_float
#define RVT_RESULT_ARGS_double
#define RVT_RESULT_ARGS_rvn_int
#define RVT_RESULT_ARGS_ADDR
#define RVT_RESULT_ARGS_HRP
#define RVT_RESULT_ARGS_I32S
#define RVT_RESULT_ARGS_CHR a.result, static_cast<int32_t>(sizeof a.result),

using Invoke = Outcome (*)(Args&);
using Check = int32_t (*)(Args&);

struct Row {
  enum Shape { NonChecking, Checking, Direct } shape;
  std::string name;   // lower case, e.g. "sgemv"
  std::string upper;  // e.g. "SGEMV"
  std::string format;
  std::string xname;    // checking rows: the name handed to cdecl_xerbla
  std::string classes;  // per argument: 'i' integer, 'c' letter, 'p' address
  std::vector<std::string> args;
  Res result;
  std::string regular, xkernel;  // direct rows: the two core entries as written in the row
  std::vector<std::string> variant_names;
  std::vector<Invoke> variants;  // each passes a caller's hidden length of 7 per letter
  Check checker = nullptr;       // checking rows: rvn_blas_errchk_<name> with hidden lengths 1

  int arity() const { return static_cast<int>(args.size()); }
  int letters() const;
  int position(const std::string& arg) const;  // 1-based; throws if absent
};

const std::vector<Row>& rows();
const Row& row(const std::string& name);
std::vector<std::string> row_names(Row::Shape shape);

// An Args store for a row: letters "N" unless the argument name asks for
// another accepted one (uplo "U", diag "N", side "L", identifier "A"),
// integers from the policy below, zero-filled blocks elsewhere.
enum class Values {
  Distinct,  // every integer different, for trace checks: inc* negative, ld* large
  Valid,     // a small call every checker accepts: counts 3, ld* 3, inc* 1
};
Args make_args(const Row& r, Values v);
// value: "null", a number (an integer argument's value; for an address
// argument the integer stored at the start of its block) or a letter text.
void set(Args& a, const Row& r, const std::string& arg, const std::string& value);

// The verbose trace line the wrappers must print for these arguments,
// built from the row's upper-case name and argument classes alone: API
// integers by value (0 for a null address), letters by their first
// character, everything else as an address; cut at the frame's limit.
std::string expected_line(const Row& r, Args& a, size_t limit = 199);

std::string describe(Res r);

}  // namespace rvt
