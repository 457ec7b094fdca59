// The product of a complex triangular factor with its conjugate transpose
// (U U^H or L^H L) in place, for the core stand-in's ?lauum. The engine's
// own routine forms its diagonal blocks with a vector dot product that
// reads past the last element of the array, so the block that ends the
// array is computed here by plain loops that touch only the triangle: the
// whole matrix for small orders (blocked, with the level-3 BLAS beside
// the diagonal blocks), the last 32 columns after the engine's leading
// block for larger ones.

#include <complex>

#include "rvn/kinds.h"

extern "C" {
// OpenBLAS's level-3 entries, taking no hidden lengths.
void ctrmm_(const char*, const char*, const char*, const char*, const rvn_int*, const rvn_int*, const void*,
            const void*, const rvn_int*, void*, const rvn_int*);
void ztrmm_(const char*, const char*, const char*, const char*, const rvn_int*, const rvn_int*, const void*,
            const void*, const rvn_int*, void*, const rvn_int*);
void cgemm_(const char*, const char*, const rvn_int*, const rvn_int*, const rvn_int*, const void*, const void*,
            const rvn_int*, const void*, const rvn_int*, const void*, void*, const rvn_int*);
void zgemm_(const char*, const char*, const rvn_int*, const rvn_int*, const rvn_int*, const void*, const void*,
            const rvn_int*, const void*, const rvn_int*, const void*, void*, const rvn_int*);
void cherk_(const char*, const char*, const rvn_int*, const rvn_int*, const float*, const void*, const rvn_int*,
            const float*, void*, const rvn_int*);
void zherk_(const char*, const char*, const rvn_int*, const rvn_int*, const double*, const void*, const rvn_int*,
            const double*, void*, const rvn_int*);
void xerbla_(const char* name, const rvn_int* info, int64_t len);
void clauum_(const char*, const rvn_int*, void*, const rvn_int*, rvn_int*);
void zlauum_(const char*, const rvn_int*, void*, const rvn_int*, rvn_int*);
}

namespace {

template <class R> struct level3;
template <> struct level3<float> {
  static constexpr auto trmm = ctrmm_;
  static constexpr auto gemm = cgemm_;
  static constexpr auto herk = cherk_;
};
template <> struct level3<double> {
  static constexpr auto trmm = ztrmm_;
  static constexpr auto gemm = zgemm_;
  static constexpr auto herk = zherk_;
};

// The diagonal block of order n: U U^H column by column (each column
// needs only the columns to its right, not yet overwritten, and its
// diagonal element last), or L^H L row by row.
template <class R> void unblocked(bool upper, rvn_int n, std::complex<R>* a, rvn_int lda) {
  auto at = [a, lda](rvn_int i, rvn_int j) -> std::complex<R>& { return a[i + j * lda]; };
  for (rvn_int p = 0; p < n; ++p) {
    for (rvn_int q = 0; q < p; ++q) {
      std::complex<R> s{};
      if (upper) {
        for (rvn_int k = p; k < n; ++k) s += at(q, k) * std::conj(at(p, k));
        at(q, p) = s;
      } else {
        for (rvn_int k = p; k < n; ++k) s += std::conj(at(k, p)) * at(k, q);
        at(p, q) = s;
      }
    }
    R d = 0;
    for (rvn_int k = p; k < n; ++k) d += std::norm(upper ? at(p, k) : at(k, p));
    at(p, p) = d;
  }
}

// The engine's own routine, for a leading block of a large order: what it
// reads past that block's last element still lies in the array.
template <class R> struct engine;
template <> struct engine<float> {
  static constexpr auto lauum = clauum_;
};
template <> struct engine<double> {
  static constexpr auto lauum = zlauum_;
};

template <class R> void lauum(const char* uplo, const rvn_int* n_, void* a_, const rvn_int* lda_, rvn_int* info,
                              const char* name) {
  using C = std::complex<R>;
  const char u = static_cast<char>(*uplo | 0x20);
  const rvn_int n = *n_, lda = *lda_;
  const bool upper = u == 'u';
  rvn_int pos = 0;
  if (!upper && u != 'l') pos = 1;
  else if (n < 0) pos = 2;
  else if (lda < (n > 1 ? n : 1)) pos = 4;
  *info = pos ? -pos : 0;
  if (pos) {
    xerbla_(name, &pos, static_cast<int64_t>(__builtin_strlen(name)));
    return;
  }
  C* a = static_cast<C*>(a_);
  constexpr rvn_int kBlock = 32;  // the diagonal blocks are plain loops: keep them small
  const C one{1, 0};
  const R rone = 1;
  if (n > 4 * kBlock) {
    // The leading block by the engine, then the trailing kBlock columns
    // (rows): [U1 U12; 0 U2] gives U1 U1^H + U12 U12^H, U12 U2^H and
    // U2 U2^H, each from the factor's own blocks before they change.
    const rvn_int lead = n - kBlock, tail = kBlock;
    C* d = a + lead + lead * lda;
    rvn_int sub = 0;
    engine<R>::lauum(upper ? "U" : "L", &lead, a, &lda, &sub);
    if (upper) {
      level3<R>::herk("U", "N", &lead, &tail, &rone, a + lead * lda, &lda, &rone, a, &lda);
      level3<R>::trmm("R", "U", "C", "N", &lead, &tail, &one, d, &lda, a + lead * lda, &lda);
    } else {
      level3<R>::herk("L", "C", &lead, &tail, &rone, a + lead, &lda, &rone, a, &lda);
      level3<R>::trmm("L", "L", "C", "N", &tail, &lead, &one, d, &lda, a + lead, &lda);
    }
    unblocked(upper, tail, d, lda);
    return;
  }
  for (rvn_int i = 0; i < n; i += kBlock) {
    const rvn_int ib = n - i < kBlock ? n - i : kBlock, rest = n - i - ib;
    C* d = a + i + i * lda;
    if (upper) {
      // Column block i: the rows above times the block's U^H, the block
      // itself, and the product with the columns to the right.
      level3<R>::trmm("R", "U", "C", "N", &i, &ib, &one, d, &lda, a + i * lda, &lda);
      unblocked(true, ib, d, lda);
      if (rest > 0) {
        level3<R>::gemm("N", "C", &i, &ib, &rest, &one, a + (i + ib) * lda, &lda, d + ib * lda, &lda, &one,
                        a + i * lda, &lda);
        level3<R>::herk("U", "N", &ib, &rest, &rone, d + ib * lda, &lda, &rone, d, &lda);
      }
    } else {
      level3<R>::trmm("L", "L", "C", "N", &ib, &i, &one, d, &lda, a + i, &lda);
      unblocked(false, ib, d, lda);
      if (rest > 0) {
        level3<R>::gemm("C", "N", &ib, &i, &rest, &one, d + ib, &lda, a + i + ib, &lda, &one, a + i, &lda);
        level3<R>::herk("L", "C", &ib, &rest, &rone, d + ib, &lda, &rone, d, &lda);
      }
    }
  }
}

}  // namespace

// The entries of the core (lapack_guards.cpp) and of the reference
// inverses from the factors, ?potri and ?pftri, whose calls of ?lauum_
// are redirected here (the records' core c: and core z: guarded ...
// redirect).
extern "C" void rvn_si_clauum_(const char* uplo, const rvn_int* n, void* a, const rvn_int* lda, rvn_int* info,
                               int64_t) {
  lauum<float>(uplo, n, a, lda, info, "CLAUUM");
}
extern "C" void rvn_si_zlauum_(const char* uplo, const rvn_int* n, void* a, const rvn_int* lda, rvn_int* info,
                               int64_t) {
  lauum<double>(uplo, n, a, lda, info, "ZLAUUM");
}
