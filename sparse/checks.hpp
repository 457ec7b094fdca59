// The classic sparse BLAS checks: the letter and descriptor comparisons
// and the helpers of the tests that the generated checkers
// (build/gen/sparse/classic.cpp, from sparse/routines.rows) make, and what
// the generated routines enter (the one step sequence of
// service/frame.hpp).
//
// Every call, untraced: install the xerbla hook; call the routine's
// exported checker with every argument and the caller's hidden lengths; on
// a refusal return at once, else call the core entry with the same
// arguments.
//
// Checker: every letter and descriptor comparison first (through
// rvn_serv_lsame), then the tests in the record's order, each API integer
// read when its test is reached; the first failing test is reported once
// through cdecl_xerbla with the member's name literal and its length.
#pragma once

#include <cstdint>

#include "rvn/core/service.h"
#include "rvn/core/sparse.h"
#include "rvn/export.h"
#include "rvn/kinds.h"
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
