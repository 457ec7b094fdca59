// The classic sparse BLAS frame: the checker vocabulary and the row of
// every classic routine on the one step sequence (service/frame.hpp).
//
// Every call, untraced: install the xerbla hook; call the routine's
// exported checker with every argument and the caller's hidden lengths; on
// a refusal return at once, else call the core entry with the same
// arguments.
//
// Checker: every letter and descriptor comparison first (through
// rvn_serv_lsame), then the tests in the row's order, each API integer read
// when its test is reached; the first failing test is reported once through
// cdecl_xerbla with the row's name literal and its length.
#pragma once

#include <cstdint>

#include "rvn/core/service.h"
#include "rvn/core/sparse.h"
#include "rvn/export.h"
#include "rvn/kinds.h"
#include "rvn/names.h"
#include "service/checks.hpp"
#include "service/frame.hpp"

namespace rvn::spb {

// An option letter compared with each literal of its set, all of them.
struct Letter {
  char hit = 0;  // the literal matched, 0 if none
  template <class... L>
  Letter(const char* a, L... lits) {
    ((rvn_serv_lsame(a, lits, 1, 1) != 0 && hit == 0 ? void(hit = *lits) : void()), ...);
  }
  bool ok() const { return hit != 0; }
  bool is_n() const { return hit == 'N'; }
};

inline char first_of(const char* c, const char* set) {
  char hit = 0;
  for (const char* s = set; *s; ++s) {
    const char lit[2] = {*s, '\0'};
    if (rvn_serv_lsame(c, lit, 1, 1) != 0 && hit == 0) hit = *s;
  }
  return hit;
}
inline bool in(char c, const char* set) {
  for (; *set; ++set)
    if (*set == c) return c != 0;
  return false;
}

// Matrix-descriptor rule of the multiply routines: G passes as it is; T, S,
// H and A need a triangle; T, S, H and D need a diagonal.
struct MatDesc {
  bool good;
  explicit MatDesc(const char* d) {
    const char kind = first_of(d, "GTSHDA");
    bool tri = true, diag = true;
    if (in(kind, "TSHA")) tri = first_of(d + 1, "LU") != 0;
    if (in(kind, "TSHD")) diag = first_of(d + 2, "NU") != 0;
    good = kind != 0 && tri && diag;
  }
  bool ok() const { return good; }
};

// Triangular-descriptor rule of the solves: T or D, L or U, N or U; all
// three characters read on every call.
struct TriDesc {
  char kind, tri, diag;
  explicit TriDesc(const char* d)
      : kind(first_of(d, "TD")), tri(first_of(d + 1, "LU")), diag(first_of(d + 2, "NU")) {}
  bool ok() const { return kind && tri && diag; }
  bool is_n() const { return diag == 'N'; }
};

// Skyline multiply descriptor: the kind is compared up front; the triangle
// only when its test is reached.
struct SkyDesc {
  const char* d;
  char kind, tri = 0;
  explicit SkyDesc(const char* desc) : d(desc), kind(first_of(desc, "TSHDA")) {}
  bool kind_ok() const { return kind != 0; }
  bool tri_bad(const char* kinds) {
    if (!in(kind, kinds)) return false;
    tri = first_of(d + 1, "LU");
    return tri == 0;
  }
  bool relation_bad(rvn_int m, rvn_int k) const {
    return kind == 'T' && ((tri == 'L' && m > k) || (tri == 'U' && k > m));
  }
};

constexpr rvn_int min2(rvn_int a, rvn_int b) { return a < b ? a : b; }

template <class... V>
bool entry_in(rvn_int e, V... v) {
  return ((e == v) || ...);
}

}  // namespace rvn::spb

// Letter sets.
#define RVN_SPB_SET_NTC "N", "T", "C"
#define RVN_SPB_SET_NT "N", "T"
#define RVN_SPB_SET_LU "L", "U"
#define RVN_SPB_SET_NU "N", "U"

// Compare phase: one object per letter or descriptor test, named after the
// position it reports.
#define RVN_SPC_(t, ...) RVN_PP_CAT(RVN_SPC_, t)(__VA_ARGS__)
#define RVN_SPC_LET(p, a, set) const rvn::spb::Letter cmp_##p(a, RVN_SPB_SET_##set);
#define RVN_SPC_MDESC(p, a) const rvn::spb::MatDesc cmp_##p(a);
#define RVN_SPC_TDESC(p, a) const rvn::spb::TriDesc cmp_##p(a);
#define RVN_SPC_SKKIND(p, a) rvn::spb::SkyDesc cmp_##p(a);
#define RVN_SPC_NEG(...)
#define RVN_SPC_LT1AT(...)
#define RVN_SPC_SKTRI(...)
#define RVN_SPC_SKREL(...)
#define RVN_SPC_GE(...)
#define RVN_SPC_GEMIN(...)
#define RVN_SPC_LDOP(...)
#define RVN_SPC_NEGZN(...)
#define RVN_SPC_UGT2(...)
#define RVN_SPC_NEGIF0(...)
#define RVN_SPC_JIN(...)
#define RVN_SPC_JGE(...)
#define RVN_SPC_JGE1(...)
#define RVN_SPC_JIN1Z(...)

// Test phase: inside a do-while, the first failing test sets the position
// and leaves.
#define RVN_SPT_(t, ...) RVN_PP_CAT(RVN_SPT_, t)(__VA_ARGS__)
#define RVN_SPT_FAIL(p, cond) \
  if (cond) {                 \
    pos = (p);                \
    break;                    \
  }
#define RVN_SPT_AT(p, a, cond) RVN_T_POS(p, a) RVN_SPT_FAIL(p, cond)
#define RVN_SPT_LET(p, a, set) RVN_SPT_AT(p, a, !cmp_##p.ok())
#define RVN_SPT_MDESC(p, a) RVN_SPT_AT(p, a, !cmp_##p.ok())
#define RVN_SPT_TDESC(p, a) RVN_SPT_AT(p, a, !cmp_##p.ok())
#define RVN_SPT_SKKIND(p, a) RVN_SPT_AT(p, a, !cmp_##p.kind_ok())
#define RVN_SPT_SKTRI(p, a, kinds) RVN_SPT_AT(p, a, cmp_##p.tri_bad(#kinds))
#define RVN_SPT_SKREL(p, a, m, k) RVN_SPT_AT(p, a, cmp_##p.relation_bad(*m, *k))
#define RVN_SPT_NEG(p, a) RVN_SPT_AT(p, a, *a < 0)
// A block size below 1 is reported at the position of the size before it.
#define RVN_SPT_LT1AT(p, a)                                                               \
  static_assert(rvn::arg_position(rvn_names, #a) == (p) + 1, "block size position " #a); \
  RVN_SPT_FAIL(p, *a < 1)
#define RVN_SPT_GE(p, a, m) RVN_SPT_AT(p, a, *a < *m)
#define RVN_SPT_GEMIN(p, a, m, k) RVN_SPT_AT(p, a, *a < rvn::spb::min2(*m, *k))
#define RVN_SPT_LDOP(p, a, q, nb, tb) RVN_SPT_AT(p, a, *a < (cmp_##q.is_n() ? *nb : *tb))
#define RVN_SPT_NEGZN(p, a, q) RVN_SPT_AT(p, a, *a < 0 || (*a == 0 && cmp_##q.is_n()))
#define RVN_SPT_UGT2(p, a) RVN_SPT_AT(p, a, static_cast<uint64_t>(*a) > 2u)
#define RVN_SPT_NEGIF0(p, a, c) RVN_SPT_AT(p, a, *c == 0 && *a < 0)
#define RVN_SPT_JIN(p, a, e, ...) RVN_SPT_AT(p, a, !rvn::spb::entry_in(a[(e) - 1], __VA_ARGS__))
#define RVN_SPT_JGE(p, a, e, b) RVN_SPT_AT(p, a, a[(e) - 1] < (b))
#define RVN_SPT_JGE1(p, a, e, b0, b1) RVN_SPT_AT(p, a, a[(e) - 1] < (a[0] == 0 ? (b0) : (b1)))
#define RVN_SPT_JIN1Z(p, a, e, ...) RVN_SPT_AT(p, a, a[0] == 0 && !rvn::spb::entry_in(a[(e) - 1], __VA_ARGS__))

// The name literal is "RVN_" and the upper-case name, or "rvn_" and the
// lower-case one.
#define RVN_SPB_LITERAL_CHECK(l, U, XN)                                                            \
  static_assert(rvn::same_text(XN, "RVN_" #U) || rvn::same_text(XN, "rvn_" #l), "name literal of " #l); \
  static_assert(rvn::is_upper_of(#U, #l), "upper-case name of " #l);

#define RVN_SPB_CHECKER(l, U, XN, TESTS, ...)                                                         \
  RVN_SPB_LITERAL_CHECK(l, U, XN)                                                                     \
  extern "C" RVN_EXPORT int32_t rvn_spblas_errchk_rvn_##l(RVN_PARAMS(__VA_ARGS__)                     \
                                                              RVN_LENS_PARAMS_PASSED(__VA_ARGS__)) {  \
    RVN_CHECKER_PROLOGUE(__VA_ARGS__)                                                                 \
    RVN_PP_FOR_EACH(RVN_SPC_, RVN_PP_NOTHING, RVN_PP_UNPACK TESTS)                                    \
    do {                                                                                              \
      RVN_PP_FOR_EACH(RVN_SPT_, RVN_PP_NOTHING, RVN_PP_UNPACK TESTS)                                  \
    } while (false);                                                                                  \
    if (pos == 0) return 0;                                                                           \
    cdecl_xerbla(XN, &pos, static_cast<int32_t>(sizeof(XN) - 1));                                     \
    return 1;                                                                                         \
  }

// The row of a routine: the checker and the core receive every argument
// and the caller's hidden lengths (one per option letter and descriptor).
#define RVN_SPB_ROW(l, U, ...)                                                                              \
  RVN_UNTRACED_ROW(rvn_spbrow_##l, void, XERBLA, rvn_spblas_errchk_rvn_##l, rvn_spblas_rvn_##l, ())           \
  RVN_NAMES_SPBLAS(RVN_UNTRACED_VARIANT, (rvn_spbrow_##l, void, PASSED, __VA_ARGS__), l, U)
