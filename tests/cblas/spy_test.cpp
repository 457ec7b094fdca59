// What the C-convention routines hand on, seen from the other side. This
// program defines some Fortran-convention wrappers, compact routines and
// core entries itself (the executable comes first in symbol lookup), so
// the layer's calls to them land here: the exchanged letters and sizes of
// a row-major call, the conjugated copies, the batch chunks, the format
// index, the hidden lengths of the transposition entries, the processor
// text of the format query and the verbose trace lines. It also defines
// cblas_xerbla, which then receives every CBLAS argument error.
#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <string>
#include <vector>

#include "cblas/cblas_frame.hpp"
#include "rvn_standin.h"
#include "rvn_trans.h"

namespace {

struct Call {
  std::vector<std::string> letters;
  std::vector<rvn_int> ints;
  std::vector<const void*> addrs;
};
std::vector<Call> calls;
std::vector<std::pair<std::string, int32_t>> cblas_reports, xerbla_reports;
std::vector<std::string> trace_lines;
int32_t verbose = 0;
const char* processor = nullptr;

std::string str(const char* p, rvn_int n = 1) { return std::string(p, static_cast<size_t>(n)); }
using Z = std::complex<double>;
Z z(const RVN_Complex16& v) { return Z(v.real, v.imag); }

// The scalars and vectors a wrapper received, as it read them.
Z seen_alpha, seen_beta;
std::vector<Z> seen_x, seen_y;
std::vector<Z> read(const RVN_Complex16* v, rvn_int n, rvn_int inc) {
  std::vector<Z> out;
  const rvn_int step = inc < 0 ? -inc : inc;
  for (rvn_int i = 0; i < n; ++i) out.push_back(z(v[(inc < 0 ? n - 1 - i : i) * step]));
  return out;
}

}  // namespace

extern "C" {

void cblas_xerbla(const char* name, int32_t position) { cblas_reports.push_back({name, position}); }
void xerbla(const char* name, const rvn_int* pos, int32_t len) {
  xerbla_reports.push_back({str(name, len), static_cast<int32_t>(*pos)});
}

int32_t* rvn_serv_verbose_mode(void) { return &verbose; }
void rvn_serv_print_verbose_info(int32_t, const char* line, double) { trace_lines.push_back(line); }
void rvn_serv_get_version(RVNVersion* v) {
  std::memset(v, 0, sizeof *v);
  v->Processor = processor;
}

void rvn_blas__zgemv(const char* trans, const rvn_int* m, const rvn_int* n, const RVN_Complex16* alpha,
                     const RVN_Complex16* a, const rvn_int* lda, const RVN_Complex16* x, const rvn_int* incx,
                     const RVN_Complex16* beta, RVN_Complex16* y, const rvn_int* incy) {
  calls.push_back({{str(trans)}, {*m, *n, *lda, *incx, *incy}, {alpha, a, x, beta, y}});
  seen_alpha = z(*alpha), seen_beta = z(*beta);
  seen_x = read(x, *trans == 'N' ? *n : *m, *incx);
  seen_y = read(y, *trans == 'N' ? *m : *n, *incy);
}

void rvn_blas__zhpr2(const char* uplo, const rvn_int* n, const RVN_Complex16* alpha, const RVN_Complex16* x,
                     const rvn_int* incx, const RVN_Complex16* y, const rvn_int* incy, RVN_Complex16* ap) {
  calls.push_back({{str(uplo)}, {*n, *incx, *incy}, {alpha, x, y, ap}});
  seen_x = read(x, *n, *incx);
  seen_y = read(y, *n, *incy);
}

void rvn_blas__dgemm_batch(const char* transa, const char* transb, const rvn_int* m, const rvn_int* n,
                           const rvn_int* k, const double* alpha, const void* a, const rvn_int* lda, const void* b,
                           const rvn_int* ldb, const double* beta, const void* c, const rvn_int* ldc,
                           const rvn_int* group_count, const rvn_int* group_size) {
  calls.push_back({{str(transa, *group_count), str(transb, *group_count)},
                   {*group_count},
                   {m, n, k, alpha, a, lda, b, ldb, beta, c, ldc, group_size}});
}

void rvn_blas__dtrsm_batch(const char* side, const char* uplo, const char* transa, const char* diag, const rvn_int* m,
                           const rvn_int* n, const double* alpha, const void* a, const rvn_int* lda, void* b,
                           const rvn_int* ldb, const rvn_int* group_count, const rvn_int* group_size) {
  const rvn_int g = *group_count;
  calls.push_back({{str(side, g), str(uplo, g), str(transa, g), str(diag, g)}, {g}, {m, n, alpha, a, lda, b, ldb, group_size}});
}

void* rvn_blas__dgemm_alloc(const char* identifier, const rvn_int* m, const rvn_int* n, const rvn_int* k) {
  calls.push_back({{str(identifier)}, {*m, *n, *k}, {}});
  return &calls;
}

void rvn_blas__dgemm_pack(const char* identifier, const char* trans, const rvn_int* m, const rvn_int* n,
                          const rvn_int* k, const double* alpha, const double* src, const rvn_int* ld,
                          double* buffer) {
  calls.push_back({{str(identifier), str(trans)}, {*m, *n, *k, *ld}, {src, buffer}});
}

void rvn_blas__dgemm_compute(const char* transa, const char* transb, const rvn_int* m, const rvn_int* n,
                             const rvn_int* k, const double* a, const rvn_int* lda, const double* b,
                             const rvn_int* ldb, const double* beta, double* c, const rvn_int* ldc) {
  calls.push_back({{str(transa), str(transb)}, {*m, *n, *k, *lda, *ldb, *ldc}, {a, b, c}});
}

void rvn_blas__gemm_s8u8s32(const char* transa, const char* transb, const char* offsetc, const rvn_int* m,
                            const rvn_int* n, const rvn_int* k, const float* alpha, const int8_t* a,
                            const rvn_int* lda, const int8_t* ao, const uint8_t* b, const rvn_int* ldb,
                            const int8_t* bo, const float* beta, int32_t* c, const rvn_int* ldc, const int32_t* co) {
  calls.push_back({{str(transa), str(transb), str(offsetc)}, {*m, *n, *k, *lda, *ao, *ldb, *bo, *ldc}, {a, b, c, co}});
}

void dgemm_compact(const char* layout, const char* transa, const char* transb, const rvn_int* m, const rvn_int* n,
                   const rvn_int* k, const double* alpha, const double* a, const rvn_int* lda, const double* b,
                   const rvn_int* ldb, const double* beta, double* c, const rvn_int* ldc, const rvn_int* format,
                   const rvn_int* nmat) {
  calls.push_back({{str(layout), str(transa), str(transb)}, {*m, *n, *k, *lda, *ldb, *ldc, *format, *nmat}, {a, b, c}});
  calls.back().ints.push_back(static_cast<rvn_int>(*alpha)), calls.back().ints.push_back(static_cast<rvn_int>(*beta));
}

// The core's transposition entries, with the hidden lengths a
// Fortran-convention variant passes after the declared arguments.
void rvn_trans_rvn_domatadd(char ordering, char transa, char transb, rvn_int rows, rvn_int cols, double alpha,
                            const double* a, rvn_int lda, double beta, const double* b, rvn_int ldb, double* c,
                            rvn_int ldc, int32_t l1, int32_t l2, int32_t l3) {
  calls.push_back({{std::string{ordering, transa, transb}},
                   {rows, cols, static_cast<rvn_int>(alpha), lda, static_cast<rvn_int>(beta), ldb, ldc, l1, l2, l3},
                   {a, b, c}});
}
void rvn_trans_rvn_zomatcopy(char ordering, char trans, rvn_int rows, rvn_int cols, RVN_Complex16 alpha,
                             const RVN_Complex16* a, rvn_int lda, RVN_Complex16* b, rvn_int ldb, int32_t l1,
                             int32_t l2) {
  calls.push_back({{std::string{ordering, trans}},
                   {rows, cols, static_cast<rvn_int>(alpha.real), static_cast<rvn_int>(alpha.imag), lda, ldb, l1, l2},
                   {a, b}});
}

}  // extern "C"

namespace {

class Spy : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear(), cblas_reports.clear(), xerbla_reports.clear(), trace_lines.clear();
    seen_x.clear(), seen_y.clear();
    verbose = 0;
  }
  void TearDown() override {
    EXPECT_TRUE(cblas_reports.empty());
    EXPECT_TRUE(xerbla_reports.empty());
  }
  int32_t live_blocks() {
    int32_t b = 0;
    RVN_Mem_Stat(&b);
    return b;
  }
};

// Row-major y := alpha A^H x + beta y is the column-major call on the
// conjugates: conj(y) := conj(alpha) A' conj(x) + conj(beta) conj(y).
TEST_F(Spy, RowMajorConjugateTransposeProduct) {
  const RVN_Complex16 alpha{1, 2}, beta{3, -4};
  RVN_Complex16 a[6] = {}, x[3] = {{1, 1}, {2, 2}, {3, 3}}, y[2] = {{5, 6}, {7, 8}};
  const int32_t before = live_blocks();
  cblas_zgemv(CblasRowMajor, CblasConjTrans, 3, 2, &alpha, a, 2, x, -1, &beta, y, 1);
  ASSERT_EQ(calls.size(), 1u);
  const Call& c = calls[0];
  EXPECT_EQ(c.letters[0], "N");
  EXPECT_EQ(c.ints[0], 2);  // m: the caller's n
  EXPECT_EQ(c.ints[1], 3);
  EXPECT_EQ(c.ints[3], 1);  // the copy's increment
  EXPECT_EQ(seen_alpha, Z(1, -2));
  EXPECT_EQ(seen_beta, Z(3, 4));
  EXPECT_NE(c.addrs[0], &alpha);
  EXPECT_EQ(c.addrs[1], a);
  // A 128-byte aligned block holding conj(x) in logical order: incx -1
  // puts the element at the highest address first.
  EXPECT_NE(c.addrs[2], x);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(c.addrs[2]) % 128, 0u);
  EXPECT_EQ(seen_x, (std::vector<Z>{Z(3, -3), Z(2, -2), Z(1, -1)}));
  // y conjugated during the call, the caller's own again afterwards.
  EXPECT_EQ(c.addrs[4], y);
  EXPECT_EQ(seen_y, (std::vector<Z>{Z(5, -6), Z(7, -8)}));
  EXPECT_EQ(z(y[0]), Z(5, 6));
  EXPECT_EQ(z(x[0]), Z(1, 1));
  EXPECT_EQ(live_blocks(), before);
}

// The packed Hermitian rank-2 update copies in memory order and passes the
// sign of each increment; conj(y) takes the place of x.
TEST_F(Spy, RowMajorPackedRank2Copies) {
  const RVN_Complex16 alpha{1, 1};
  RVN_Complex16 x[5] = {{1, 1}, {0, 0}, {2, 2}, {0, 0}, {3, 3}}, y[7] = {{4, 4}, {}, {}, {5, 5}, {}, {}, {6, 6}};
  RVN_Complex16 ap[6] = {};
  cblas_zhpr2(CblasRowMajor, CblasUpper, 3, &alpha, x, -2, y, 3, ap);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].letters[0], "L");
  EXPECT_EQ(calls[0].ints[1], 1);   // in x's place: y's copy, y's increment positive
  EXPECT_EQ(calls[0].ints[2], -1);  // in y's place: x's copy, x's increment negative
  EXPECT_EQ(calls[0].addrs[0], &alpha);
  EXPECT_EQ(seen_x, (std::vector<Z>{Z(4, -4), Z(5, -5), Z(6, -6)}));
  // Read with increment -1: the memory-order copy in logical order.
  EXPECT_EQ(seen_y, (std::vector<Z>{Z(3, -3), Z(2, -2), Z(1, -1)}));
}

struct Groups {
  std::vector<CBLAS_TRANSPOSE> ta, tb;
  std::vector<rvn_int> m, n, k, ld, size;
  std::vector<double> alpha;
  std::vector<const double*> a, b;
  std::vector<double*> c;
  rvn_int products = 0;
  // Arrays of at least one entry, so that none is null.
  explicit Groups(rvn_int count)
      : ta(std::max<rvn_int>(count, 1), CblasNoTrans), tb(ta.size(), CblasConjTrans), m(ta.size(), 1),
        n(ta.size(), 2), k(ta.size(), 3), ld(ta.size(), 3), size(ta.size()), alpha(ta.size(), 1) {
    for (rvn_int g = 0; g < count; ++g) size[g] = g % 3, products += size[g];
    ta[0] = CblasTrans;
    a.assign(products + 1, nullptr), b.assign(products + 1, nullptr), c.assign(products + 1, nullptr);
  }
};

TEST_F(Spy, BatchedProductsInChunks) {
  for (rvn_int count : {0, 1024, 1025, 3000}) {
    for (CBLAS_LAYOUT l : {CblasColMajor, CblasRowMajor}) {
      calls.clear();
      Groups g(count);
      cblas_dgemm_batch(l, g.ta.data(), g.tb.data(), g.m.data(), g.n.data(), g.k.data(), g.alpha.data(), g.a.data(),
                        g.ld.data(), g.b.data(), g.ld.data(), g.alpha.data(), g.c.data(), g.ld.data(), count,
                        g.size.data());
      SCOPED_TRACE(testing::Message() << count << " groups, layout " << l);
      const bool row = l == CblasRowMajor;
      ASSERT_EQ(calls.size(), static_cast<size_t>((count + 1023) / 1024));
      rvn_int first = 0, offset = 0;
      for (const Call& c : calls) {
        const rvn_int chunk = c.ints[0];
        EXPECT_EQ(chunk, std::min<rvn_int>(1024, count - first));
        // Letters of the chunk's groups; a row-major call exchanges the
        // factors: B's letters, sizes and addresses first.
        std::string la(static_cast<size_t>(chunk), 'N'), lb(static_cast<size_t>(chunk), 'C');
        if (first == 0) la[0] = 'T';
        EXPECT_EQ(c.letters[0], row ? lb : la);
        EXPECT_EQ(c.letters[1], row ? la : lb);
        EXPECT_EQ(c.addrs[0], (row ? g.n : g.m).data() + first);
        EXPECT_EQ(c.addrs[1], (row ? g.m : g.n).data() + first);
        EXPECT_EQ(c.addrs[4], (row ? g.b : g.a).data() + offset);
        EXPECT_EQ(c.addrs[6], (row ? g.a : g.b).data() + offset);
        EXPECT_EQ(c.addrs[9], g.c.data() + offset);
        EXPECT_EQ(c.addrs[11], g.size.data() + first);
        for (rvn_int i = 0; i < chunk; ++i) offset += g.size[first + i];
        first += chunk;
      }
      EXPECT_EQ(first, count);
    }
  }
}

TEST_F(Spy, BatchedSolvesInChunks) {
  const rvn_int count = 1025;
  std::vector<CBLAS_SIDE> side(count, CblasLeft);
  std::vector<CBLAS_UPLO> uplo(count, CblasUpper);
  std::vector<CBLAS_TRANSPOSE> trans(count, CblasConjTrans);
  std::vector<CBLAS_DIAG> diag(count, CblasUnit);
  std::vector<rvn_int> m(count, 2), n(count, 3), ld(count, 3), size(count, 2);
  std::vector<double> alpha(count, 1);
  std::vector<const double*> a(2 * count);
  std::vector<double*> b(2 * count);
  side[1024] = CblasRight;
  cblas_dtrsm_batch(CblasRowMajor, side.data(), uplo.data(), trans.data(), diag.data(), m.data(), n.data(),
                    alpha.data(), a.data(), ld.data(), b.data(), ld.data(), count, size.data());
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].ints[0], 1024);
  EXPECT_EQ(calls[1].ints[0], 1);
  // Row-major: the other side and triangle, m and n exchanged.
  EXPECT_EQ(calls[0].letters[0], std::string(1024, 'R'));
  EXPECT_EQ(calls[1].letters[0], "L");
  EXPECT_EQ(calls[0].letters[1], std::string(1024, 'L'));
  EXPECT_EQ(calls[0].letters[2], std::string(1024, 'C'));
  EXPECT_EQ(calls[0].letters[3], std::string(1024, 'U'));
  EXPECT_EQ(calls[1].addrs[0], n.data() + 1024);
  EXPECT_EQ(calls[1].addrs[1], m.data() + 1024);
  EXPECT_EQ(calls[1].addrs[3], a.data() + 2048);
  EXPECT_EQ(calls[1].addrs[5], b.data() + 2048);
}

TEST_F(Spy, PackedOperandsUnderTheOtherIdentifier) {
  double src[64] = {}, c[64] = {};
  void* buffer = cblas_dgemm_alloc(RVN_CBLAS_A_MATRIX, 4, 5, 6);
  cblas_dgemm_pack(CblasRowMajor, RVN_CBLAS_A_MATRIX, CblasTrans, 4, 5, 6, 2.0, src, 6, static_cast<double*>(buffer));
  cblas_dgemm_compute(CblasRowMajor, RVN_CBLAS_PACKED, CblasNoTrans, 4, 5, 6, static_cast<double*>(buffer), 0, src,
                      5, 1.0, c, 5);
  cblas_dgemm_compute(CblasColMajor, CblasTrans, RVN_CBLAS_PACKED, 4, 5, 6, src, 6, static_cast<double*>(buffer), 0,
                      1.0, c, 4);
  ASSERT_EQ(calls.size(), 4u);
  // alloc: as given, whatever layout follows.
  EXPECT_EQ(calls[0].letters[0], "A");
  EXPECT_EQ(calls[0].ints, (std::vector<rvn_int>{4, 5, 6}));
  // Row-major pack: B, n before m.
  EXPECT_EQ(calls[1].letters, (std::vector<std::string>{"B", "T"}));
  EXPECT_EQ(calls[1].ints, (std::vector<rvn_int>{5, 4, 6, 6}));
  // Row-major compute: B's letter first, then P; b before a.
  EXPECT_EQ(calls[2].letters, (std::vector<std::string>{"N", "P"}));
  EXPECT_EQ(calls[2].ints, (std::vector<rvn_int>{5, 4, 6, 5, 0, 5}));
  EXPECT_EQ(calls[2].addrs[0], src);
  EXPECT_EQ(calls[2].addrs[1], buffer);
  EXPECT_EQ(calls[3].letters, (std::vector<std::string>{"T", "P"}));
}

TEST_F(Spy, IntegerProductOffsetLetters) {
  int8_t a[16] = {}, b[16] = {};
  int32_t c[16] = {}, co[4] = {};
  struct Case {
    CBLAS_LAYOUT l;
    RVN_CBLAS_OFFSET o;
    const char* letter;
  };
  for (Case t : {Case{CblasColMajor, RVN_CBLAS_ROW_OFFSET, "R"}, Case{CblasRowMajor, RVN_CBLAS_ROW_OFFSET, "C"},
                 Case{CblasColMajor, RVN_CBLAS_COL_OFFSET, "C"}, Case{CblasRowMajor, RVN_CBLAS_COL_OFFSET, "R"},
                 Case{CblasColMajor, RVN_CBLAS_FIX_OFFSET, "F"}, Case{CblasRowMajor, RVN_CBLAS_FIX_OFFSET, "F"}}) {
    calls.clear();
    cblas_gemm_s8u8s32(t.l, CblasNoTrans, CblasTrans, t.o, 2, 3, 4, 1, a, 4, -5, b, 4, 7, 0, c, 3, co);
    ASSERT_EQ(calls.size(), 1u);
    const bool row = t.l == CblasRowMajor;
    EXPECT_EQ(calls[0].letters, (std::vector<std::string>{row ? "T" : "N", row ? "N" : "T", t.letter}));
    // Row-major: B and its offset in the first place.
    EXPECT_EQ(calls[0].ints, row ? (std::vector<rvn_int>{3, 2, 4, 4, 7, 4, -5, 3})
                                 : (std::vector<rvn_int>{2, 3, 4, 4, -5, 4, 7, 3}));
    EXPECT_EQ(calls[0].addrs[0], row ? static_cast<const void*>(b) : a);
  }
}

TEST_F(Spy, CompactEntriesPassTheLayoutAndTheFormatIndex) {
  double a[4] = {}, b[4] = {}, c[4] = {};
  rvn_dgemm_compact(CblasRowMajor, CblasConjTrans, CblasNoTrans, 3, 4, 5, 2.0, a, 6, b, 7, 3.0, c, 8,
                    RVN_COMPACT_512, 9);
  rvn_dgemm_compact(CblasColMajor, CblasNoTrans, CblasTrans, 3, 4, 5, 2.0, a, 6, b, 7, 3.0, c, 8,
                    static_cast<RVN_COMPACT_FORMAT>(190), 9);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].letters, (std::vector<std::string>{"R", "C", "N"}));
  EXPECT_EQ(calls[0].ints, (std::vector<rvn_int>{3, 4, 5, 6, 7, 8, 2, 9, 2, 3}));
  EXPECT_EQ(calls[1].letters, (std::vector<std::string>{"C", "N", "T"}));
  EXPECT_EQ(calls[1].ints[6], 9);  // an unknown format passes as its index
}

TEST_F(Spy, FormatFromTheProcessorDescription) {
  struct Case {
    const char* text;
    RVN_COMPACT_FORMAT format;
  };
  for (Case t : {Case{"Quarn(R) Advanced Vector Extensions 512 (Quarn(R) AVX-512) enabled processors", RVN_COMPACT_512},
                 Case{"Quarn(R) Advanced Vector Extensions 512 (Quarn(R) AVX-512) for Quarn(R) Hexaplex Architecture "
                      "(Quarn(R) HXA Architecture) with support of AVX512_4FMAPS and AVX512_4VNNIW instruction groups",
                      RVN_COMPACT_512},
                 Case{"Quarn(R) Advanced Vector Extensions 2 (Quarn(R) AVX2) enabled processors", RVN_COMPACT_256},
                 Case{"Quarn(R) Advanced Vector Extensions (Quarn(R) AVX) enabled processors", RVN_COMPACT_256},
                 Case{"Quarn(R) Advanced Vector Extensions 2 (Quarn(R) AVX2) enabled processors ", RVN_COMPACT_128},
                 Case{"quarn(R) Advanced Vector Extensions 2 (Quarn(R) AVX2) enabled processors", RVN_COMPACT_128},
                 Case{"", RVN_COMPACT_128}, Case{nullptr, RVN_COMPACT_128}}) {
    processor = t.text;
    EXPECT_EQ(rvn_get_format_compact(), t.format) << (t.text ? t.text : "(none)");
  }
  processor = nullptr;
}

TEST(CompactSize, PacksRoundedUp) {
  EXPECT_EQ(rvn_dget_size_compact(3, 4, RVN_COMPACT_128, 5), 6 * 3 * 4 * 8);
  EXPECT_EQ(rvn_sget_size_compact(3, 4, RVN_COMPACT_512, 16), 16 * 3 * 4 * 4);
  EXPECT_EQ(rvn_zget_size_compact(2, 2, RVN_COMPACT_256, 1), 4 * 2 * 2 * 16);
  EXPECT_EQ(rvn_cget_size_compact(2, 1, RVN_COMPACT_512, 17), 32 * 2 * 8);
  EXPECT_EQ(rvn_cget_size_compact(1, 1, RVN_COMPACT_128, 0), 0);
  EXPECT_EQ(rvn_dget_size_compact(3, 4, static_cast<RVN_COMPACT_FORMAT>(0), 5), 5 * 3 * 4 * 8);
  // A negative count is refused, not rounded up to an empty buffer.
  EXPECT_EQ(rvn_dget_size_compact(3, 4, RVN_COMPACT_128, -3), -1);
  EXPECT_EQ(rvn_dget_size_compact(3, 4, static_cast<RVN_COMPACT_FORMAT>(0), 0), 0);
}

TEST_F(Spy, TracedUnderTheFortranNameWithTheExchangedArguments) {
  verbose = 1;
  double a[16] = {}, b[16] = {}, c[16] = {};
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasTrans, 3, 5, 2, 1.0, a, 2, b, 2, 0.0, c, 5);
  ASSERT_EQ(trace_lines.size(), 1u);
  EXPECT_EQ(trace_lines[0].rfind("DGEMM(T,N,5,3,2,", 0), 0u) << trace_lines[0];
  trace_lines.clear();
  const float x[4] = {1, 2, 3, 4};
  EXPECT_EQ(cblas_sdot(4, x, 1, x, 1), 30);
  ASSERT_EQ(trace_lines.size(), 1u);
  EXPECT_EQ(trace_lines[0].rfind("SDOT(4,", 0), 0u) << trace_lines[0];
  // Untraced: the complex dot products, the sparse routines, quick returns.
  trace_lines.clear();
  RVN_Complex16 zx[2] = {{1, 1}, {2, 2}}, r;
  cblas_zdotc_sub(2, zx, 1, zx, 1, &r);
  const rvn_int ix[2] = {0, 1};
  cblas_ddoti(2, a, ix, b);
  EXPECT_EQ(cblas_isamax(0, x, 1), 0);
  EXPECT_TRUE(trace_lines.empty()) << trace_lines[0];
  verbose = 0;
}

TEST_F(Spy, ApplicationCblasXerbla) {
  double a[4] = {};
  cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, 2, -1, 2, 1.0, a, 2, a, 2, 0.0, a, 2);
  ASSERT_EQ(cblas_reports.size(), 1u);
  EXPECT_EQ(cblas_reports[0], (std::pair<std::string, int32_t>{"cblas_dgemm", 5}));
  EXPECT_TRUE(xerbla_reports.empty());
  cblas_reports.clear();
  // The allocation failure is reported straight to the xerbla chain.
  RVN_Complex16 v[4] = {};
  const RVN_Complex16 one{1, 0};
  rvn_standin_fail_allocation(1);
  cblas_zhemv(CblasRowMajor, CblasUpper, 2, &one, v, 2, v, 1, &one, v, 1);
  rvn_standin_fail_allocation(0);
  EXPECT_TRUE(cblas_reports.empty());
  ASSERT_EQ(xerbla_reports.size(), 1u);
  EXPECT_EQ(xerbla_reports[0], (std::pair<std::string, int32_t>{"cblas_zhemv", 1000}));
  xerbla_reports.clear();
}

TEST_F(Spy, TranspositionVariants) {
  const double a[1] = {}, b[1] = {};
  double c[1] = {};
  const rvn_int rows = 3, cols = 4, lda = 5, ldb = 6, ldc = 7;
  const double alpha = 2, beta = -3;
  rvn_domatadd_("Cx", "t", "N", &rows, &cols, &alpha, a, &lda, &beta, b, &ldb, c, &ldc, 2, 9, -1);
  RVN_DOMATADD("r", "C", "c", &rows, &cols, &alpha, a, &lda, &beta, b, &ldb, c, &ldc, 1, 1, 1);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].letters[0], "CtN");
  EXPECT_EQ(calls[0].ints, (std::vector<rvn_int>{3, 4, 2, 5, -3, 6, 7, 2, 9, -1}));
  EXPECT_EQ(calls[0].addrs, (std::vector<const void*>{a, b, c}));
  EXPECT_EQ(calls[1].letters[0], "rCc");
  calls.clear();
  const RVN_Complex16 za{1, -2};
  RVN_Complex16 zb[1];
  rvn_zomatcopy("R", "T", &rows, &cols, &za, &za, &lda, zb, &ldb, 1, 1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].ints, (std::vector<rvn_int>{3, 4, 1, -2, 5, 6, 1, 1}));
}

}  // namespace
