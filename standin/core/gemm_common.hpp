// Pieces shared by the stand-in's own matrix products: operands seen
// through their option letter, the reference triple loop, and the report
// of an argument error through the installed error handler.
#pragma once

#include <cstdint>
#include <cstring>

#include "elem.hpp"
#include "rvn_types.h"

// The error path of the stand-in (services.cpp): the adapter the layer
// installed, or the default handler.
extern "C" void xerbla_(const char* name, const rvn_int* info, int64_t len);

namespace rvn_standin {

inline char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// N, T or C from an option letter; anything else counts as N.
inline char op_letter(const char* letter) {
  const char c = upper(*letter);
  return c == 'T' || c == 'C' ? c : 'N';
}

inline void report(const char* name, rvn_int position) {
  xerbla_(name, &position, static_cast<int64_t>(std::strlen(name)));
}

// op(X) for X stored by columns with leading dimension ld.
template <class T>
struct Op {
  const T* p;
  rvn_int ld;
  char op;
  T operator()(rvn_int i, rvn_int j) const {
    if (op == 'N') return p[i + j * ld];
    return conj_if(p[j + i * ld], op == 'C');
  }
};

enum class Triangle { Full, Upper, Lower };

// C := alpha op(A) op(B) + beta C over the chosen part of the m by n C; a
// beta of zero sets C without reading it.
template <class TA, class TB, class T>
void product(const Op<TA>& a, const Op<TB>& b, rvn_int m, rvn_int n, rvn_int k, T alpha, T beta, T* c,
             rvn_int ldc, Triangle part) {
  const T zero{};
  for (rvn_int j = 0; j < n; ++j) {
    const rvn_int lo = part == Triangle::Lower ? j : 0;
    const rvn_int hi = part == Triangle::Upper ? (j + 1 < m ? j + 1 : m) : m;
    for (rvn_int i = lo; i < hi; ++i) {
      T sum = zero;
      if (alpha != zero) {
        for (rvn_int l = 0; l < k; ++l) sum += T(a(i, l)) * T(b(l, j));
      }
      T& cij = c[i + j * ldc];
      cij = alpha * sum + (beta == zero ? zero : beta * cij);
    }
  }
}

}  // namespace rvn_standin
