// What every C-convention BLAS routine shares: the option-letter tables;
// error reporting; the by-value to by-address rule. The Fortran-convention
// routines it calls, the internal name variants rvn_blas__<routine> (every
// argument by address, no hidden length), are declared by rvn_blas.h.
//
// The routines themselves are generated from cblas/routines.rows, one
// ordinary definition each:
//   extern "C" result name(C parameters) {
//     return rvn::cblas::shape<callees>("name", [tests,] typed arguments);
//   }
// where the typed arguments are the C arguments with untyped complex
// addresses turned into typed ones and enumeration values into 32-bit
// integers, and the tests, where the record lists checks, chains of First
// below (of Groups, cblas/batch.hpp, for a batch): tests(row) after the
// shape's own tests of the layout and options, or pre() and post(row)
// around the layout test of the list (first_failure). Each table's header
// (cblas/<table>.hpp) defines the shape templates of its routines.
#pragma once

#include <cstdint>
#include <type_traits>

#include "rvn/core/blas.h"
#include "rvn/core/service.h"
#include "rvn/dims.hpp"
#include "rvn/export.h"
#include "rvn_blas.h"  // rvn_blas__<routine>
#include "rvn_cblas.h"

namespace rvn::cblas {

inline constexpr int32_t kRowMajor = 101;
inline constexpr int32_t kColMajor = 102;
inline constexpr int32_t kNoTrans = 111;
inline constexpr int32_t kPacked = 151;

template <class T>
inline constexpr bool kComplex = std::is_same_v<T, RVN_Complex8> || std::is_same_v<T, RVN_Complex16>;

// Option-letter tables, indexed by the enumeration value less its base.
inline constexpr const char* kTrans[] = {"N", "T", "C"};   // 111
inline constexpr const char* kTransR[] = {"T", "N", "N"};  // 111, row-major symmetric updates
inline constexpr const char* kTransC[] = {"C", "N", "N"};  // 111, row-major Hermitian updates
inline constexpr const char* kUplo[] = {"U", "L"};         // 121
inline constexpr const char* kDiag[] = {"N", "U"};         // 131
inline constexpr const char* kSide[] = {"L", "R"};         // 141
inline constexpr const char* kLayout[] = {"R", "C"};       // 101
inline constexpr const char* kIdent[] = {"A", "B"};        // 161
inline constexpr const char* kOffset[] = {"R", "C", "F"};  // 171

inline bool in_range(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }
inline bool trans_ok(int32_t t) { return in_range(t, 111, 113); }
inline bool uplo_ok(int32_t u) { return u == 121 || u == 122; }
inline bool diag_ok(int32_t d) { return d == 131 || d == 132; }
inline bool side_ok(int32_t s) { return s == 141 || s == 142; }
inline bool layout_ok(int32_t l) { return l == kRowMajor || l == kColMajor; }
constexpr rvn_int max1(rvn_int v) { return v > 1 ? v : 1; }
// |v| without signed overflow (INT64_MIN included).
constexpr uint64_t magnitude(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

// The least leading dimension (before max1) of an operand X stored in the
// given layout, where op(X) is r by c under the transpose value trans.
template <class Trans>
constexpr rvn_int stored_ld(bool row, Trans trans, rvn_int r, rvn_int c) {
  // c when the layout and the transposition agree: row-major and not
  // transposed, or column-major and transposed
  return row == (trans == kNoTrans) ? c : r;
}

// The first failing test of a chain: First{}(bad, position)(bad, position)...
struct First {
  int32_t pos = 0;
  constexpr First& operator()(bool bad, int32_t p) {
    if (pos == 0 && bad) pos = p;
    return *this;
  }
};

// Reports through the exported entry, which an application may replace.
inline void report(const char* name, int32_t pos) { cblas_xerbla(name, pos); }

// The first failing test of a routine whose list tests the layout: pre(),
// the tests before it, the layout value (position 1), then post(row) on
// the layout's path; 0 when all pass.
template <class Pre, class Post>
int32_t first_failure(Pre pre, Post post, int32_t layout) {
  if (const int32_t pos = pre()) return pos;
  return !layout_ok(layout) ? 1 : post(layout == kRowMajor);
}

// The routines whose row-major call only exchanges arguments and maps
// letters: the generator writes the call, call(row), with each argument
// the paths pass differently chosen by row. The tests first: pre(), the
// layout, post(row) where the list tests the layout; otherwise the layout,
// then tests(row), as the Level 2 shapes test.
template <class Pre, class Post, class Call>
void exchanged(const char* name, Pre pre, Post post, int32_t layout, Call call) {
  if (const int32_t pos = first_failure(pre, post, layout)) return report(name, pos);
  call(layout == kRowMajor);
}
template <class Tests, class Call>
void exchanged(const char* name, Tests tests, int32_t layout, Call call) {
  if (!layout_ok(layout)) return report(name, 1);
  const bool row = layout == kRowMajor;
  if (const int32_t pos = tests(row)) return report(name, pos);
  call(row);
}

// The Fortran-convention callee takes every argument by address: a value
// the routine received is passed as the address of its copy, an address
// as it came.
template <class T>
  requires std::is_arithmetic_v<T>
const T* pass(const T& v) {
  return &v;
}
template <class T>
T* pass(T* p) {
  return p;
}

// The shape of the plain adapters: F with every value replaced by its
// address, its result returned.
template <auto F, class... A>
auto adapt(const char*, A... args) {
  return F(pass(args)...);
}

template <class T>
T conj(T v) {
  v.imag = -v.imag;
  return v;
}

}  // namespace rvn::cblas
