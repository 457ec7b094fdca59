// The Level 2 BLAS of the core read nothing outside their operands: every
// routine over a table of shapes, strides, transposes and triangles, each
// operand in turn ending where an inaccessible page begins and starting
// where one ends. The engine's kernels differ by processor, so the shapes
// are chosen to meet each kernel's blocks and remainders (up to nine rows
// and columns, bands up to three), not what one processor happens to read.
#include <gtest/gtest.h>

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <complex>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rvn_blas.h"

namespace {

// What the operands of a call describe.
struct Shape {
  // shapes() leaves diag at 'N', so the triangular routines are run with a diagonal that they read
  // from A.
  char trans = 'N', uplo = 'U', diag = 'N';
  // For a general band k is both the lower and the upper bandwidth; elsewhere it counts the
  // off-diagonals of the one stored triangle.
  rvn_int m = 1, n = 1, k = 0, lda = 1, incx = 1, incy = 1;
};
// Routines with the same operands and storage share a kind, which picks both their extents and
// their shapes. The r and p pairs are the rank-one and rank-two updates, on full and on packed
// storage.
enum class Kind { ge, gb, ger, sy, sb, sp, tr, tb, tp, r1, r2, p1, p2 };

// The sign of the increment does not matter, because BLAS takes the lowest address of a vector
// even when it walks it backwards. Nine elements at stride 3 span 1 + 8 * 3 = 25.
rvn_int vec(rvn_int len, rvn_int inc) { return len <= 0 ? 0 : 1 + (len - 1) * std::abs(inc); }
rvn_int packed(rvn_int n) { return n * (n + 1) / 2; }

// Elements of A, x and y (0: the routine has no such operand).
struct Extents {
  rvn_int a, x, y;
};
// Extents end at the last element of an operand, not at a rounded-up size: the guard page starts
// right there, so an extent that is too large would hide an overrun and one that is too small
// would report a fault in a correct routine.
Extents extents(Kind kind, const Shape& s) {
  const bool plain = s.trans == 'N';
  // The last column stops at its last row, without the padding up to lda: m = 3, n = 2, lda = 4
  // gives 4 * 1 + 3 = 7 elements, not 8.
  const rvn_int rect = s.lda * (s.n - 1) + s.m, square = s.lda * (s.n - 1) + s.n;
  // Band storage keeps one column of k + 1 rows per matrix column, or 2k + 1 for a general band: n
  // = 3, k = 1, lda = 4 gives 8 + 2 = 10 and 8 + 3 = 11.
  const rvn_int band = s.lda * (s.n - 1) + s.k + 1, gband = s.lda * (s.n - 1) + 2 * s.k + 1;
  const rvn_int nx = vec(s.n, s.incx), ny = vec(s.n, s.incy);
  switch (kind) {
    // Transposing swaps the vector lengths: x has n elements and y has m for 'N', the other way
    // round for 'T' and 'C'.
    case Kind::ge: return {rect, vec(plain ? s.n : s.m, s.incx), vec(plain ? s.m : s.n, s.incy)};
    case Kind::gb: return {gband, vec(plain ? s.n : s.m, s.incx), vec(plain ? s.m : s.n, s.incy)};
    case Kind::ger: return {rect, vec(s.m, s.incx), ny};
    case Kind::sy: return {square, nx, ny};
    case Kind::sb: return {band, nx, ny};
    case Kind::sp: return {packed(s.n), nx, ny};
    case Kind::tr: return {square, nx, 0};
    case Kind::tb: return {band, nx, 0};
    case Kind::tp: return {packed(s.n), nx, 0};
    case Kind::r1: return {square, nx, 0};
    case Kind::r2: return {square, nx, ny};
    case Kind::p1: return {packed(s.n), nx, 0};
    case Kind::p2: return {packed(s.n), nx, ny};
  }
  return {0, 0, 0};
}

struct Routine {
  const char* name;
  // Size of one element in bytes; it turns the counts of Extents into the byte counts that place()
  // takes.
  size_t element;
  Kind kind;
  // Takes the operands in the fixed order A, x, y, whatever order the routine itself wants. The
  // lambdas capture nothing, so they convert to this plain pointer.
  void (*call)(const Shape&, void* a, void* x, void* y);
};

// Points at a scalar one of any of the four precisions: a real type reads the first number, a
// complex type reads both as 1 + 0i. The arrays are static, so the pointer outlives the call.
template <class T> const T* one() {
  static const double d[2] = {1, 0};
  static const float f[2] = {1, 0};
  // Size alone cannot choose the array, since double and RVN_Complex8 both take 8 bytes; the type
  // decides between them.
  if constexpr (sizeof(T) == 4 || sizeof(T) == 8 && std::is_same_v<T, RVN_Complex8>) return reinterpret_cast<const T*>(f);
  else return reinterpret_cast<const T*>(d);
}

// One row per routine and precision; R is the type of a real scalar.
#define L2_GEMV(p, T, R) {#p "gemv", sizeof(T), Kind::ge, [](const Shape& s, void* a, void* x, void* y) { \
  p##gemv(&s.trans, &s.m, &s.n, one<T>(), (T*)a, &s.lda, (T*)x, &s.incx, one<T>(), (T*)y, &s.incy); }}
// The same k is passed as both bandwidths, which is what the 2k + 1 rows in extents() and shapes()
// rely on.
#define L2_GBMV(p, T, R) {#p "gbmv", sizeof(T), Kind::gb, [](const Shape& s, void* a, void* x, void* y) { \
  p##gbmv(&s.trans, &s.m, &s.n, &s.k, &s.k, one<T>(), (T*)a, &s.lda, (T*)x, &s.incx, one<T>(), (T*)y, &s.incy); }}
#define L2_GER(p, T, r) {#p #r, sizeof(T), Kind::ger, [](const Shape& s, void* a, void* x, void* y) { \
  p##r(&s.m, &s.n, one<T>(), (T*)x, &s.incx, (T*)y, &s.incy, (T*)a, &s.lda); }}
#define L2_SYMV(p, T, r) {#p #r, sizeof(T), Kind::sy, [](const Shape& s, void* a, void* x, void* y) { \
  p##r(&s.uplo, &s.n, one<T>(), (T*)a, &s.lda, (T*)x, &s.incx, one<T>(), (T*)y, &s.incy); }}
#define L2_SBMV(p, T, r) {#p #r, sizeof(T), Kind::sb, [](const Shape& s, void* a, void* x, void* y) { \
  p##r(&s.uplo, &s.n, &s.k, one<T>(), (T*)a, &s.lda, (T*)x, &s.incx, one<T>(), (T*)y, &s.incy); }}
#define L2_SPMV(p, T, r) {#p #r, sizeof(T), Kind::sp, [](const Shape& s, void* a, void* x, void* y) { \
  p##r(&s.uplo, &s.n, one<T>(), (T*)a, (T*)x, &s.incx, one<T>(), (T*)y, &s.incy); }}
#define L2_TR(p, T, r) {#p #r, sizeof(T), Kind::tr, [](const Shape& s, void* a, void* x, void*) { \
  p##r(&s.uplo, &s.trans, &s.diag, &s.n, (T*)a, &s.lda, (T*)x, &s.incx); }}
#define L2_TB(p, T, r) {#p #r, sizeof(T), Kind::tb, [](const Shape& s, void* a, void* x, void*) { \
  p##r(&s.uplo, &s.trans, &s.diag, &s.n, &s.k, (T*)a, &s.lda, (T*)x, &s.incx); }}
#define L2_TP(p, T, r) {#p #r, sizeof(T), Kind::tp, [](const Shape& s, void* a, void* x, void*) { \
  p##r(&s.uplo, &s.trans, &s.diag, &s.n, (T*)a, (T*)x, &s.incx); }}
// A is the type of alpha, apart from T because her takes a real alpha with a complex matrix; hpr
// does the same in L2_P1.
#define L2_R1(p, T, r, A) {#p #r, sizeof(T), Kind::r1, [](const Shape& s, void* a, void* x, void*) { \
  p##r(&s.uplo, &s.n, one<A>(), (T*)x, &s.incx, (T*)a, &s.lda); }}
#define L2_R2(p, T, r) {#p #r, sizeof(T), Kind::r2, [](const Shape& s, void* a, void* x, void* y) { \
  p##r(&s.uplo, &s.n, one<T>(), (T*)x, &s.incx, (T*)y, &s.incy, (T*)a, &s.lda); }}
#define L2_P1(p, T, r, A) {#p #r, sizeof(T), Kind::p1, [](const Shape& s, void* a, void* x, void*) { \
  p##r(&s.uplo, &s.n, one<A>(), (T*)x, &s.incx, (T*)a); }}
#define L2_P2(p, T, r) {#p #r, sizeof(T), Kind::p2, [](const Shape& s, void* a, void* x, void* y) { \
  p##r(&s.uplo, &s.n, one<T>(), (T*)x, &s.incx, (T*)y, &s.incy, (T*)a); }}
#define L2_ALL(p, T, R)                                                                                    \
  L2_GEMV(p, T, R), L2_GBMV(p, T, R), L2_TR(p, T, trmv), L2_TR(p, T, trsv), L2_TB(p, T, tbmv),            \
      L2_TB(p, T, tbsv), L2_TP(p, T, tpmv), L2_TP(p, T, tpsv)
#define L2_REAL(p, T)                                                                                      \
  L2_ALL(p, T, T), L2_GER(p, T, ger), L2_SYMV(p, T, symv), L2_SBMV(p, T, sbmv), L2_SPMV(p, T, spmv),      \
      L2_R1(p, T, syr, T), L2_R2(p, T, syr2), L2_P1(p, T, spr, T), L2_P2(p, T, spr2)
#define L2_COMPLEX(p, T, R)                                                                                \
  L2_ALL(p, T, R), L2_GER(p, T, geru), L2_GER(p, T, gerc), L2_SYMV(p, T, hemv), L2_SBMV(p, T, hbmv),      \
      L2_SPMV(p, T, hpmv), L2_R1(p, T, her, R), L2_R2(p, T, her2), L2_P1(p, T, hpr, R), L2_P2(p, T, hpr2)

// Sixteen rows for each real precision and seventeen for each complex one, where ger splits into
// geru and gerc: 66 routines.
const Routine kRoutines[] = {L2_REAL(s, float), L2_REAL(d, double), L2_COMPLEX(c, RVN_Complex8, float),
                             L2_COMPLEX(z, RVN_Complex16, double)};

sigjmp_buf g_fault;
// Returning normally would run the faulting instruction again, so the handler jumps back into the
// test. The buffer must have been filled by sigsetjmp in a frame that is still active.
void on_fault(int) { siglongjmp(g_fault, 1); }

// Three operand slots, each four readable pages between two inaccessible ones.
class Slots {
 public:
  Slots() : page_(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
    // All slots share one mapping of 18 pages, six to a slot. Everything is cut at multiples of
    // the page size, as mprotect requires.
    base_ = static_cast<unsigned char*>(
        mmap(nullptr, 3 * kPages * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    for (int s = 0; s < 3; ++s) {
      mprotect(slot(s), page_, PROT_NONE);
      mprotect(slot(s) + (kPages - 1) * page_, page_, PROT_NONE);
    }
  }
  ~Slots() { munmap(base_, 3 * kPages * page_); }
  // bytes at the end of slot s's readable pages (edge 0), at their start
  // (edge 1), or in their middle, away from both (edge 2); every byte 0x3f,
  // which makes finite nonzero elements of every precision (the
  // triangular solves stay finite).
  unsigned char* place(int s, size_t bytes, int edge) {
    // With 4096-byte pages, 200 bytes at edge 0 start at offset 20480 - 200, so the byte after
    // them is the first of the closing guard page. Edge 2 leaves one readable page before the
    // operand and three from its start on; the largest operand here, 89 elements of 16 bytes, fits
    // easily.
    unsigned char* p = edge == 0   ? slot(s) + (kPages - 1) * page_ - bytes
                       : edge == 1 ? slot(s) + page_
                                   : slot(s) + 2 * page_;
    // Refilling on each placement matters because the routines overwrite y, x or A, and a call cut
    // short by a fault leaves them half written.
    std::memset(p, 0x3f, bytes);
    return p;
  }

 private:
  static constexpr size_t kPages = 6;
  unsigned char* slot(int s) { return base_ + static_cast<size_t>(s) * kPages * page_; }
  size_t page_;
  unsigned char* base_;
};

std::vector<Shape> shapes(Kind kind) {
  const bool band = kind == Kind::gb || kind == Kind::sb || kind == Kind::tb;
  const bool rect = kind == Kind::ge || kind == Kind::gb || kind == Kind::ger;
  const bool trans = kind == Kind::ge || kind == Kind::gb || kind == Kind::tr || kind == Kind::tb || kind == Kind::tp;
  const bool triangle = !(kind == Kind::ge || kind == Kind::gb || kind == Kind::ger);
  // Over the three pairs x meets strides 1, 2 and -1, and y meets 1, -1 and 3, so each vector sees
  // a unit, a wider and a negative stride without the full product of combinations.
  const std::pair<rvn_int, rvn_int> strides[] = {{1, 1}, {2, -1}, {-1, 3}};
  std::vector<Shape> out;
  for (char t : trans ? std::string("NTC") : std::string("N"))
    for (char u : triangle ? std::string("UL") : std::string("U"))
      for (rvn_int m = 1; m <= (rect ? 9 : 1); ++m)
        for (rvn_int n = 1; n <= 9; ++n)
          for (rvn_int k = 0; k <= (band ? 3 : 0); ++k)
            for (rvn_int pad = 0; pad <= 1; ++pad)
              for (const auto& [incx, incy] : strides) {
                Shape s;
                // Kinds with a square matrix get m = n. k is not capped by n, so bands wider than
                // the matrix occur too, such as n = 1 with k = 3.
                s.trans = t, s.uplo = u, s.m = rect ? m : n, s.n = n, s.k = k, s.incx = incx, s.incy = incy;
                // The smallest leading dimension the storage allows; pad then tries it exactly and
                // with one unused row per column. A smaller lda would be an illegal argument.
                const rvn_int rows = kind == Kind::gb ? 2 * k + 1 : band ? k + 1 : s.m;
                s.lda = rows + pad;
                out.push_back(s);
              }
  return out;
}

TEST(Level2Guards, NoRoutineReadsOrWritesOutsideItsOperands) {
  struct sigaction sa {}, old_segv {}, old_bus {};
  sa.sa_handler = on_fault;
  // The handler is left by a jump rather than a return, so the signal must not stay blocked, or
  // the next fault would end the process.
  sa.sa_flags = SA_NODEFER;
  sigaction(SIGSEGV, &sa, &old_segv);
  // Some systems report an access to a protected page as SIGBUS instead of SIGSEGV.
  sigaction(SIGBUS, &sa, &old_bus);
  Slots slots;
  std::vector<std::string> faults;
  for (const Routine& r : kRoutines) {
    size_t found = 0;
    for (const Shape& s : shapes(r.kind)) {
      const Extents e = extents(r.kind, s);
      const rvn_int counts[3] = {e.a, e.x, e.y};
      // One operand at a time touches a guard page while the others sit in the middle of their
      // slots, so a fault can be charged to operand op.
      for (int op = 0; op < 3; ++op) {
        // The routine has no such operand, so there is no edge to test.
        if (counts[op] == 0) continue;
        for (int edge = 0; edge < 2; ++edge) {
          unsigned char* at[3];
          for (int o = 0; o < 3; ++o)
            at[o] = slots.place(o, static_cast<size_t>(counts[o]) * r.element, o == op ? edge : 2);
          // The direct call returns 0 and runs the routine; a fault returns here a second time
          // with 1 and takes the else branch, which records at most three faults per routine and
          // lets the loops go on.
          if (sigsetjmp(g_fault, 1) == 0) {
            r.call(s, at[0], at[1], at[2]);
          } else if (found++ < 3) {
            faults.push_back(std::string(r.name) + " trans " + s.trans + " uplo " + s.uplo + " m " +
                             std::to_string(s.m) + " n " + std::to_string(s.n) + " k " + std::to_string(s.k) +
                             " lda " + std::to_string(s.lda) + " incx " + std::to_string(s.incx) + " incy " +
                             std::to_string(s.incy) + ": beyond the " + (edge == 0 ? "end" : "start") + " of " +
                             "Axy"[op]);
          }
        }
      }
    }
  }
  // The previous handlers come back before anything is reported, so a later crash is no longer
  // caught by a jump into this test.
  sigaction(SIGSEGV, &old_segv, nullptr);
  sigaction(SIGBUS, &old_bus, nullptr);
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The shapes the core computes itself give what plain loops give: the
// general product at a remainder of two rows with strides of both signs,
// the Hermitian ones in both triangles (the diagonal's imaginary parts
// unread).
TEST(Level2Guards, TheShapesComputedBesideTheEngineMatchPlainLoops) {
  using Z = std::complex<double>;
  // The row sets the real part and the column the imaginary part, so mixed-up indices change the
  // result: elem(0, 1) is 0.25 + 0.375i, elem(1, 0) is 0.5 + 0.5i.
  auto elem = [](rvn_int i, rvn_int j) { return Z(0.25 * static_cast<double>(i + 1), 0.5 - 0.125 * static_cast<double>(j)); };
  const Z alpha(1.5, -0.5), beta(0.25, 1.0);
  for (const rvn_int incy : {2, -2}) {
    const rvn_int m = 6, n = 3, lda = 7, incx = -1, step = std::abs(incy);
    std::vector<Z> a(lda * n), x(n), y(1 + (m - 1) * step), want;
    for (size_t k = 0; k < y.size(); ++k) y[k] = Z(2.0 - static_cast<double>(k), -1);
    // The copy includes the gaps between the strided elements. The final comparison covers all 11
    // entries, so a write into a gap fails as well.
    want = y;
    for (rvn_int j = 0; j < n; ++j)
      for (rvn_int i = 0; i < lda; ++i) a[i + j * lda] = elem(i, j);
    for (rvn_int j = 0; j < n; ++j) x[j] = Z(1.0 - j, 0.5 * j);
    for (rvn_int i = 0; i < m; ++i) {
      Z s = 0;
      for (rvn_int j = 0; j < n; ++j) s += a[i + j * lda] * x[n - 1 - j];  // a negative stride from the far end
      // At incy = -2 row 0 lands on index 10 and row 5 on index 0.
      const rvn_int iy = incy > 0 ? i * step : (m - 1 - i) * step;
      want[iy] = alpha * s + beta * want[iy];
    }
    zgemv("N", &m, &n, reinterpret_cast<const RVN_Complex16*>(&alpha), reinterpret_cast<RVN_Complex16*>(a.data()),
          &lda, reinterpret_cast<RVN_Complex16*>(x.data()), &incx, reinterpret_cast<const RVN_Complex16*>(&beta),
          reinterpret_cast<RVN_Complex16*>(y.data()), &incy);
    for (size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(std::abs(y[i] - want[i]), 0, 1e-12) << incy << " " << i;
  }
  for (const char* uplo : {"U", "L"})
    for (rvn_int n : {5, 6}) {
      const rvn_int lda = n, one = 1;
      std::vector<Z> a(lda * n), x(n), y(n, Z(-1, 2)), want = y;
      // Both triangles are filled, and they are not conjugates of each other, so a routine that
      // read the wrong one would miss the expected result.
      for (rvn_int j = 0; j < n; ++j)
        for (rvn_int i = 0; i < n; ++i) a[i + j * lda] = elem(i, j);
      for (rvn_int j = 0; j < n; ++j) x[j] = Z(0.5 * j, 1.0 - j);
      const bool upper = *uplo == 'U';
      auto h = [&](rvn_int i, rvn_int j) {  // the Hermitian matrix the stored triangle gives
        // The stored diagonal has imaginary parts, 0.5i at the first element, which the expected
        // value drops.
        if (i == j) return Z(a[i + i * lda].real(), 0);
        // True when (i, j) lies in the stored triangle, for either uplo. With "L", element (0, 2)
        // is not stored and comes from the conjugate of (2, 0).
        return (i < j) == upper ? a[i + j * lda] : std::conj(a[j + i * lda]);
      };
      for (rvn_int i = 0; i < n; ++i) {
        Z s = 0;
        for (rvn_int j = 0; j < n; ++j) s += h(i, j) * x[j];
        want[i] = alpha * s + beta * want[i];
      }
      std::vector<Z> yz = y;
      zhemv(uplo, &n, reinterpret_cast<const RVN_Complex16*>(&alpha), reinterpret_cast<RVN_Complex16*>(a.data()),
            &lda, reinterpret_cast<RVN_Complex16*>(x.data()), &one, reinterpret_cast<const RVN_Complex16*>(&beta),
            reinterpret_cast<RVN_Complex16*>(yz.data()), &one);
      using C = std::complex<float>;
      // The inputs are small multiples of 1/8, exact in float, so the single-precision run differs
      // from want by its own arithmetic rounding alone; hence its wider tolerance.
      std::vector<C> ac(a.begin(), a.end()), xc(x.begin(), x.end()), yc(y.begin(), y.end());
      const C alphac(alpha), betac(beta);
      chemv(uplo, &n, reinterpret_cast<const RVN_Complex8*>(&alphac), reinterpret_cast<RVN_Complex8*>(ac.data()),
            &lda, reinterpret_cast<RVN_Complex8*>(xc.data()), &one, reinterpret_cast<const RVN_Complex8*>(&betac),
            reinterpret_cast<RVN_Complex8*>(yc.data()), &one);
      for (rvn_int i = 0; i < n; ++i) {
        EXPECT_NEAR(std::abs(yz[i] - want[i]), 0, 1e-12) << uplo << n << " " << i;
        EXPECT_NEAR(std::abs(Z(yc[i]) - want[i]), 0, 1e-4) << uplo << n << " " << i;
      }
    }
}

}  // namespace
