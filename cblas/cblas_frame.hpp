// What every C-convention BLAS routine shares: the Fortran-convention
// routines it calls, declared from the BLAS tables; the option-letter
// tables; error reporting; the by-value to by-address rule; and the
// expansion of a CBLAS table row into its exported function.
//
// A row RVN_CBLAS(name, (callees), result, shape, (kind, argument)...)
// becomes
//   extern "C" result name(C parameters) {
//     return rvn::cblas::shape<callees>("name", typed arguments);
//   }
// where the typed arguments are the C arguments with untyped complex
// addresses turned into typed ones and enumeration values into 32-bit
// integers. Each family's source file defines the shape templates of its
// rows and includes its table.
#pragma once

#include <cstdint>
#include <type_traits>

#include "blas/core_decls.hpp"
#include "rvn/core.h"
#include "rvn/export.h"
#include "rvn_blas.h"
#include "rvn_cblas.h"

// The internal name variants rvn_blas__<routine> of the Fortran-convention
// wrappers: every argument by address, no hidden length.
extern "C" {
#define RVN_BLAS_NC(l, U, R, FMT, ...) RVN_RESULT(R) rvn_blas__##l(RVN_PARAMS(__VA_ARGS__));
#define RVN_BLAS_CK(l, U, R, FMT, XN, TESTS, ...) RVN_RESULT(R) rvn_blas__##l(RVN_PARAMS(__VA_ARGS__));
#define RVN_BLAS_BATCH(l, U, R, FMT, XN, COUNT, TESTS, ...) RVN_RESULT(R) rvn_blas__##l(RVN_PARAMS(__VA_ARGS__));
#include "rvn/blas.def"
#undef RVN_BLAS_NC
#undef RVN_BLAS_CK
#undef RVN_BLAS_BATCH
}

// Typed value of a C argument, by kind.
#define RVN_CBT_IV(x) x
#define RVN_CBT_IA(x) x
#define RVN_CBT_CBFV(x) x
#define RVN_CBT_CBDV(x) x
#define RVN_CBT_CBS8V(x) x
#define RVN_CBT_CBS16V(x) x
#define RVN_CBT_CBTRANS64(x) x
#define RVN_CBT_F(x) x
#define RVN_CBT_D(x) x
#define RVN_CBT_FW(x) x
#define RVN_CBT_DW(x) x
#define RVN_CBT_V(x) x
#define RVN_CBT_S16(x) x
#define RVN_CBT_S32(x) x
#define RVN_CBT_S32W(x) x
#define RVN_CBT_CXV(x) static_cast<const RVN_Complex8*>(x)
#define RVN_CBT_CXVW(x) static_cast<RVN_Complex8*>(x)
#define RVN_CBT_ZV(x) static_cast<const RVN_Complex16*>(x)
#define RVN_CBT_ZVW(x) static_cast<RVN_Complex16*>(x)
#define RVN_CBT_CBLAYOUT(x) static_cast<int32_t>(x)
#define RVN_CBT_CBTRANS(x) static_cast<int32_t>(x)
#define RVN_CBT_CBUPLO(x) static_cast<int32_t>(x)
#define RVN_CBT_CBDIAG(x) static_cast<int32_t>(x)
#define RVN_CBT_CBSIDE(x) static_cast<int32_t>(x)
#define RVN_CBT_CBIDENT(x) static_cast<int32_t>(x)
#define RVN_CBT_CBOFFSET(x) static_cast<int32_t>(x)
#define RVN_CBT_CBFORMAT(x) static_cast<int32_t>(x)
#define RVN_CBT_CBTRANSA(x) reinterpret_cast<const int32_t*>(x)
#define RVN_CBT_CBUPLOA(x) reinterpret_cast<const int32_t*>(x)
#define RVN_CBT_CBDIAGA(x) reinterpret_cast<const int32_t*>(x)
#define RVN_CBT_CBSIDEA(x) reinterpret_cast<const int32_t*>(x)
#define RVN_CBT_PFA(x) x
#define RVN_CBT_PDA(x) x
#define RVN_CBT_PVA(x) x
#define RVN_CBT_PFAW(x) x
#define RVN_CBT_PDAW(x) x
#define RVN_CBT_PVAW(x) x
#define RVN_CBT_PFC(x) x
#define RVN_CBT_PDC(x) x
#define RVN_CBT_PVC(x) x
#define RVN_CBT_PFCW(x) x
#define RVN_CBT_PDCW(x) x
#define RVN_CBT_PVCW(x) x
#define RVN_CBT_(k, n) RVN_CBT_##k(n)
#define RVN_CBT_ARGS(...) RVN_PP_FOR_EACH(RVN_CBT_, RVN_PP_COMMA, __VA_ARGS__)

#define RVN_CBLAS(name, CALLEES, R, SHAPE, ...)                                       \
  extern "C" RVN_EXPORT RVN_RESULT(R) name(RVN_PARAMS(__VA_ARGS__)) {                 \
    return rvn::cblas::SHAPE<RVN_PP_UNPACK CALLEES>(#name, RVN_CBT_ARGS(__VA_ARGS__)); \
  }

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
