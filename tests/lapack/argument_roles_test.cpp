// The roles of arguments as the published declarations state them, held
// to what the routines do: an argument declared read-only is one the
// routine never stores to (the calls below hand it over in a page mapped
// read-only, so a store would end the test), and an output sits where the
// routine's argument list puts it.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <complex>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <vector>

#include "rvn_lapack.h"
#include "rvn_lapacke.h"

namespace {

// Whether parameter I of a function is a pointer to const.
template <size_t I, class R, class... A>
constexpr bool const_pointee(R (*)(A...)) {
  using P = std::tuple_element_t<I, std::tuple<A...>>;
  return std::is_pointer_v<P> && std::is_const_v<std::remove_pointer_t<P>>;
}

// The column-pivoted QR factorisations read M, N and LDA only.
static_assert(const_pointee<0>(&sgeqpf) && const_pointee<1>(&sgeqpf) && const_pointee<3>(&sgeqpf));
static_assert(const_pointee<0>(&dgeqpf_) && const_pointee<1>(&dgeqpf_) && const_pointee<3>(&dgeqpf_));
static_assert(const_pointee<0>(&CGEQPF) && const_pointee<1>(&CGEQPF) && const_pointee<3>(&CGEQPF));
static_assert(const_pointee<0>(&rvn_lapack__zgeqpf_) && const_pointee<1>(&rvn_lapack__zgeqpf_) &&
              const_pointee<3>(&rvn_lapack__zgeqpf_));
// The test-matrix element generators read their pivot array only (the
// complex ones return through a first hidden argument).
static_assert(const_pointee<13>(&slatm2) && const_pointee<13>(&dlatm2_));
static_assert(const_pointee<14>(&clatm2) && const_pointee<14>(&clatm2_) && const_pointee<14>(&rvn_lapack__clatm2_) &&
              const_pointee<14>(&zlatm2));

// API integers in a page that is read-only once filled.
class ReadOnlyInts {
 public:
  explicit ReadOnlyInts(std::initializer_list<rvn_int> values) : page_(sysconf(_SC_PAGESIZE)) {
    mem_ = mmap(nullptr, page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(mem_, MAP_FAILED);
    std::memcpy(mem_, values.begin(), values.size() * sizeof(rvn_int));
    EXPECT_EQ(mprotect(mem_, page_, PROT_READ), 0);
  }
  ~ReadOnlyInts() { munmap(mem_, page_); }
  ReadOnlyInts(const ReadOnlyInts&) = delete;
  ReadOnlyInts& operator=(const ReadOnlyInts&) = delete;
  const rvn_int* operator[](size_t i) const { return static_cast<const rvn_int*>(mem_) + i; }

 private:
  size_t page_;
  void* mem_;
};

std::vector<double> test_values(size_t count) {
  std::vector<double> v(count);
  for (size_t i = 0; i < count; ++i) v[i] = 0.25 + static_cast<double>((i * 7 + 3) % 11) / 4.0;
  return v;
}

template <class T>
std::vector<T> typed(const std::vector<double>& v) {
  return std::vector<T>(v.begin(), v.end());
}

// ?geqpf with M, N and LDA read-only: a 4-by-3 factorisation in a 5-row
// array succeeds, pivots a permutation, and leaves R's diagonal falling in
// magnitude, as column pivoting orders it.
template <class T, class Call>
void factor_read_only(Call call) {
  const ReadOnlyInts dims{4, 3, 5};
  std::vector<T> a = typed<T>(test_values(15)), tau(3), work(3 * 3);
  std::vector<rvn_int> jpvt(3, 0);
  rvn_int info = -99;
  call(dims[0], dims[1], a.data(), dims[2], jpvt.data(), tau.data(), work.data(), &info);
  ASSERT_EQ(info, 0);
  std::vector<rvn_int> sorted = jpvt;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<rvn_int>{1, 2, 3}));
  EXPECT_GE(std::abs(a[0]), std::abs(a[1 + 5]));
  EXPECT_GE(std::abs(a[1 + 5]), std::abs(a[2 + 2 * 5]));
  EXPECT_GT(std::abs(a[2 + 2 * 5]), 0.0);
}

TEST(LapackArgumentRoles, ColumnPivotedQrReadsItsDimensionsOnly) {
  using cf = std::complex<float>;
  using cd = std::complex<double>;
  factor_read_only<float>([](auto... x) { sgeqpf(x...); });
  factor_read_only<double>([](auto... x) { dgeqpf_(x...); });
  factor_read_only<cf>([](const rvn_int* m, const rvn_int* n, cf* a, const rvn_int* lda, rvn_int* jpvt, cf* tau,
                          cf* work, rvn_int* info) {
    std::vector<float> rwork(2 * 3);
    cgeqpf(m, n, reinterpret_cast<RVN_Complex8*>(a), lda, jpvt, reinterpret_cast<RVN_Complex8*>(tau),
           reinterpret_cast<RVN_Complex8*>(work), rwork.data(), info);
  });
  factor_read_only<cd>([](const rvn_int* m, const rvn_int* n, cd* a, const rvn_int* lda, rvn_int* jpvt, cd* tau,
                          cd* work, rvn_int* info) {
    std::vector<double> rwork(2 * 3);
    ZGEQPF(m, n, reinterpret_cast<RVN_Complex16*>(a), lda, jpvt, reinterpret_cast<RVN_Complex16*>(tau),
           reinterpret_cast<RVN_Complex16*>(work), rwork.data(), info);
  });
}

// ?latm2 with its pivot array read-only, for every pivoting (none, rows,
// columns, both): the element equals the one the same call gives with a
// writable copy of the pivots, which stays as it was.
struct Element {
  rvn_int m = 4, n = 4, i = 2, j = 3, kl = 3, ku = 3, idist = 1, igrade = 0;
};

// The element of one precision's generator, called as gen(pivots, seed),
// once with the read-only pivots and once with the writable ones.
template <class Gen>
void same_element(Gen gen, const rvn_int* read_only, rvn_int* writable) {
  rvn_int s1[4] = {1, 2, 3, 5}, s2[4] = {1, 2, 3, 5};
  const auto ro = gen(read_only, s1), rw = gen(writable, s2);
  EXPECT_EQ(std::memcmp(&ro, &rw, sizeof ro), 0);
}

TEST(LapackArgumentRoles, TestMatrixElementsReadThePivotsOnly) {
  const ReadOnlyInts pivots{3, 1, 4, 2};
  std::vector<rvn_int> writable{3, 1, 4, 2};
  const Element e;
  const std::vector<double> dd = test_values(4);
  const std::vector<float> sd = typed<float>(dd);
  std::vector<RVN_Complex8> cd(4);
  std::vector<RVN_Complex16> zd(4);
  for (size_t k = 0; k < 4; ++k) cd[k] = {sd[k], 0.5f}, zd[k] = {dd[k], -0.5};
  const float ssparse = 0.0f;
  const double dsparse = 0.0;
  for (const rvn_int ipvtng : {0, 1, 2, 3}) {
    SCOPED_TRACE(ipvtng);
    same_element([&](const rvn_int* piv, rvn_int* seed) {
      return slatm2(&e.m, &e.n, &e.i, &e.j, &e.kl, &e.ku, &e.idist, seed, sd.data(), &e.igrade, sd.data(), sd.data(),
                    &ipvtng, piv, &ssparse);
    }, pivots[0], writable.data());
    same_element([&](const rvn_int* piv, rvn_int* seed) {
      return dlatm2(&e.m, &e.n, &e.i, &e.j, &e.kl, &e.ku, &e.idist, seed, dd.data(), &e.igrade, dd.data(), dd.data(),
                    &ipvtng, piv, &dsparse);
    }, pivots[0], writable.data());
    // the complex ones return through their first argument
    const auto through_result = [&](auto gen, auto& d, const auto* sparse) {
      return [&, gen, sparse](const rvn_int* piv, rvn_int* seed) {
        typename std::decay_t<decltype(d)>::value_type r{};
        gen(&r, &e.m, &e.n, &e.i, &e.j, &e.kl, &e.ku, &e.idist, seed, d.data(), &e.igrade, d.data(), d.data(),
            &ipvtng, piv, sparse);
        return r;
      };
    };
    same_element(through_result(&clatm2, cd, &ssparse), pivots[0], writable.data());
    same_element(through_result(&zlatm2_, zd, &dsparse), pivots[0], writable.data());
    EXPECT_EQ(writable, (std::vector<rvn_int>{3, 1, 4, 2}));
  }
}

// ?tgsyl's scale factor is the argument after F and DIF the one after it:
// solving a well-conditioned pair of Sylvester equations (IJOB 0) stores
// scale 1 and leaves DIF, which it does not compute, as it was; the C
// interface hands back the same scale, and its solution, through its own
// argument of that name.
TEST(LapackArgumentRoles, GeneralizedSylvesterScaleComesBeforeDif) {
  const rvn_int m = 2, n = 2, ld = 2, ijob = 0, lwork = 1;
  // Upper triangular A, B, D, E (a generalized Schur form) and right sides.
  const std::vector<double> a{2.0, 0.0, 0.5, 3.0}, b{-1.0, 0.0, 0.25, -2.0}, d{1.0, 0.0, 0.5, 1.5},
      e{1.0, 0.0, -0.5, 2.0}, c0{1.0, 2.0, 3.0, 4.0}, f0{-1.0, 0.5, 2.0, 1.0};
  std::vector<rvn_int> iwork(m + n + 6);
  {
    std::vector<double> c = c0, f = f0, work(1);
    double scale = -5.0, dif = -7.0;
    rvn_int info = -99;
    dtgsyl("N", &ijob, &m, &n, a.data(), &ld, b.data(), &ld, c.data(), &ld, d.data(), &ld, e.data(), &ld, f.data(),
           &ld, &scale, &dif, work.data(), &lwork, iwork.data(), &info);
    ASSERT_EQ(info, 0);
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(dif, -7.0);
    // R = c, L = f solve A R - L B = C and D R - L E = F.
    for (rvn_int i = 0; i < m; ++i)
      for (rvn_int j = 0; j < n; ++j) {
        double r1 = 0, r2 = 0;
        for (rvn_int k = 0; k < m; ++k) r1 += a[i + k * ld] * c[k + j * ld], r2 += d[i + k * ld] * c[k + j * ld];
        for (rvn_int k = 0; k < n; ++k) r1 -= f[i + k * ld] * b[k + j * ld], r2 -= f[i + k * ld] * e[k + j * ld];
        EXPECT_NEAR(r1, c0[i + j * ld], 1e-12);
        EXPECT_NEAR(r2, f0[i + j * ld], 1e-12);
      }
    std::vector<double> cc = c0, ff = f0;
    double cscale = -5.0, cdif = -7.0;
    ASSERT_EQ(LAPACKE_dtgsyl(LAPACK_COL_MAJOR, 'N', ijob, m, n, a.data(), ld, b.data(), ld, cc.data(), ld, d.data(),
                             ld, e.data(), ld, ff.data(), ld, &cscale, &cdif),
              0);
    EXPECT_EQ(cscale, 1.0);
    EXPECT_EQ(cc, c);
    EXPECT_EQ(ff, f);
  }
  {
    std::vector<RVN_Complex8> ca(4), cb(4), cd(4), ce(4), cc(4), cf(4), work(1);
    for (size_t k = 0; k < 4; ++k) {
      ca[k] = {static_cast<float>(a[k]), 0.0f}, cb[k] = {static_cast<float>(b[k]), 0.0f};
      cd[k] = {static_cast<float>(d[k]), 0.0f}, ce[k] = {static_cast<float>(e[k]), 0.0f};
      cc[k] = {static_cast<float>(c0[k]), 1.0f}, cf[k] = {static_cast<float>(f0[k]), -1.0f};
    }
    float scale = -5.0f, dif = -7.0f;
    rvn_int info = -99;
    ctgsyl("N", &ijob, &m, &n, ca.data(), &ld, cb.data(), &ld, cc.data(), &ld, cd.data(), &ld, ce.data(), &ld,
           cf.data(), &ld, &scale, &dif, work.data(), &lwork, iwork.data(), &info);
    ASSERT_EQ(info, 0);
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(dif, -7.0f);
  }
}

// The strings of iparmq and lsamen reach the engine's routines with the
// caller's lengths, a negative one reading no character: the kind of
// 2-by-2 block update iparmq advises for the generalized Hessenberg
// reduction needs its whole name, and lsamen matches the characters
// counted only when the string holds them.
TEST(LapackArgumentRoles, StringsReachTheEngineWithTheCallersLengths) {
  const rvn_int iacc22 = 16, n = 300, ilo = 1, ihi = 300, lwork = 1000;
  const rvn_int whole = iparmq(&iacc22, "ZGGHRD", "V", &n, &ilo, &ihi, &lwork, 6, 1);
  EXPECT_NE(whole, 0);
  for (const int64_t len : {int64_t{1}, int64_t{0}, int64_t{-3}}) {
    SCOPED_TRACE(len);
    EXPECT_NE(iparmq(&iacc22, "ZGGHRD", "V", &n, &ilo, &ihi, &lwork, len, 1), whole);
  }
  const rvn_int three = 3;
  EXPECT_NE(lsamen(&three, "ABC", "abc", 3, 3), 0);
  EXPECT_EQ(lsamen(&three, "ABC", "abc", -1, 3), 0);
  EXPECT_EQ(lsamen(&three, "ABC", "abc", 3, -1), 0);
}

}  // namespace
