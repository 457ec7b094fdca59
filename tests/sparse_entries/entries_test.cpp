// The inspector-executor and neural-network entries against spied core
// entries: the C-convention name passes its arguments unchanged, the
// Fortran-convention name reads each value through its address by kind,
// and each neural-network name reaches its own core entry; results come
// back unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "rvn/core/dnn.h"
#include "rvn/core/sparse_ie.h"
#include "rvn_dnn.h"
#include "rvn_spblas.h"

namespace {

// What a spied core entry received: its name and each parameter's bytes.
struct Seen {
  std::string name;
  std::vector<std::string> params;
};
std::vector<Seen> g_seen;

template <class T>
std::string bytes(const T& v) {
  return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

// A row without parameters records one empty entry.
inline std::string bytes() { return {}; }

constexpr rvn_sparse_status_t kSpyResult = 4242;

}  // namespace

#define RVT_BYTES_(k, n) bytes(n),
extern "C" {
#define RVN_SPIE(l, U, ...)                                                                 \
  rvn_sparse_status_t rvn_sparse_##l##_i8(RVN_PARAMS(__VA_ARGS__)) {                        \
    g_seen.push_back({#l, {RVN_PP_FOR_EACH(RVT_BYTES_, RVN_PP_NOTHING, __VA_ARGS__)}});     \
    return kSpyResult + static_cast<int32_t>(sizeof(#l));                                   \
  }
#include "sparse/ie.def"

#define RVN_DNN_REAL float
#define RVN_DNN(N, R, ...)                                                             \
  RVN_RESULT(R) rvn_dnn_##N##_F32(RVN_PARAMS(__VA_ARGS__)) {                           \
    g_seen.push_back({#N "_F32", {RVN_PP_FOR_EACH(RVT_BYTES_, RVN_PP_NOTHING, __VA_ARGS__)}}); \
    return static_cast<RVN_RESULT(R)>(sizeof(#N) * 2 + 1);                             \
  }
#include "dnn/dnn.def"
#undef RVN_DNN_REAL
#define RVN_DNN_REAL double
#define RVN_DNN(N, R, ...)                                                             \
  RVN_RESULT(R) rvn_dnn_##N##_F64(RVN_PARAMS(__VA_ARGS__)) {                           \
    g_seen.push_back({#N "_F64", {RVN_PP_FOR_EACH(RVT_BYTES_, RVN_PP_NOTHING, __VA_ARGS__)}}); \
    return static_cast<RVN_RESULT(R)>(sizeof(#N) * 2 + 2);                             \
  }
#include "dnn/dnn.def"
#undef RVN_DNN_REAL
}

namespace {

// Distinct values for every parameter kind, by position; 64-bit stores
// for the 32-bit values, so that only their low half is the value.
struct Values {
  int64_t w[16];
  rvn_int l[16];
  rvn_sparse_matrix_t h[16];
  rvn_matrix_descr r[16];
  float s[16];
  double d[16];
  RVN_Complex8 c[16];
  RVN_Complex16 z[16];
  void* a[16];
  Values() {
    for (int i = 0; i < 16; ++i) {
      w[i] = (int64_t{0x7EADBEEF} << 32) | (0x1000 + i);  // upper half must not be read
      l[i] = (rvn_int{1} << 40) + i;
      h[i] = reinterpret_cast<rvn_sparse_matrix_t>(static_cast<uintptr_t>(0x5000 + i));
      r[i] = {i, -i, 0x7fffffff};
      s[i] = i == 1 ? -0.0f : i == 3 ? std::nanf("") : 1.5f + static_cast<float>(i);
      d[i] = i == 1 ? -0.0 : i == 6 ? HUGE_VAL : 2.25 + i;
      c[i] = {0.5f + static_cast<float>(i), -static_cast<float>(i)};
      z[i] = {0.25 + i, -1.0 - i};
      a[i] = i == 4 ? nullptr : reinterpret_cast<void*>(static_cast<uintptr_t>(0x9000 + 16 * i));
    }
  }
};

// Value of each kind for the C entry, address for the Fortran entry.
#define RVT_CV_SP32(i) static_cast<int32_t>(v.w[i])
#define RVT_CV_SP64(i) v.l[i]
#define RVT_CV_SPH(i) v.h[i]
#define RVT_CV_SPREC(i) v.r[i]
#define RVT_CV_SPS(i) v.s[i]
#define RVT_CV_SPD(i) v.d[i]
#define RVT_CV_SPC(i) v.c[i]
#define RVT_CV_SPZ(i) v.z[i]
#define RVT_CV_SPA(i) v.a[i]
#define RVT_CV_SPAC(i) static_cast<const void*>(v.a[i])
#define RVT_CV_SPHA(i) reinterpret_cast<rvn_sparse_matrix_t*>(v.a[i])
#define RVT_CV_SPIA(i) static_cast<const rvn_int*>(v.a[i])
#define RVT_CV_SPSA(i) static_cast<const float*>(v.a[i])
#define RVT_CV_SPDA(i) static_cast<const double*>(v.a[i])
#define RVT_CV_SPCA(i) static_cast<const RVN_Complex8*>(v.a[i])
#define RVT_CV_SPZA(i) static_cast<const RVN_Complex16*>(v.a[i])
#define RVT_CV_SP32W(i) static_cast<int32_t*>(v.a[i])
#define RVT_CV_SP64W(i) static_cast<rvn_int*>(v.a[i])
#define RVT_CV_SPIAP(i) static_cast<rvn_int**>(v.a[i])
#define RVT_CV_SPSAP(i) static_cast<float**>(v.a[i])
#define RVT_CV_SPDAP(i) static_cast<double**>(v.a[i])
#define RVT_CV_SPCAP(i) static_cast<RVN_Complex8**>(v.a[i])
#define RVT_CV_SPZAP(i) static_cast<RVN_Complex16**>(v.a[i])
#define RVT_FA_SP32(i) reinterpret_cast<const int32_t*>(&v.w[i])
#define RVT_FA_SP64(i) &v.l[i]
#define RVT_FA_SPH(i) &v.h[i]
#define RVT_FA_SPREC(i) &v.r[i]
#define RVT_FA_SPS(i) &v.s[i]
#define RVT_FA_SPD(i) &v.d[i]
#define RVT_FA_SPC(i) &v.c[i]
#define RVT_FA_SPZ(i) &v.z[i]
#define RVT_FA_SPA(i) RVT_CV_SPA(i)
#define RVT_FA_SPAC(i) RVT_CV_SPAC(i)
#define RVT_FA_SPHA(i) RVT_CV_SPHA(i)
// the typed arrays and outputs, untyped in the Fortran convention
#define RVT_FA_SPIA(i) RVT_CV_SPAC(i)
#define RVT_FA_SPSA(i) RVT_CV_SPAC(i)
#define RVT_FA_SPDA(i) RVT_CV_SPAC(i)
#define RVT_FA_SPCA(i) RVT_CV_SPAC(i)
#define RVT_FA_SPZA(i) RVT_CV_SPAC(i)
#define RVT_FA_SP32W(i) RVT_CV_SPA(i)
#define RVT_FA_SP64W(i) RVT_CV_SPA(i)
#define RVT_FA_SPIAP(i) RVT_CV_SPA(i)
#define RVT_FA_SPSAP(i) RVT_CV_SPA(i)
#define RVT_FA_SPDAP(i) RVT_CV_SPA(i)
#define RVT_FA_SPCAP(i) RVT_CV_SPA(i)
#define RVT_FA_SPZAP(i) RVT_CV_SPA(i)
#define RVT_CV_(i, k, n) RVT_CV_##k(i)
#define RVT_FA_(i, k, n) RVT_FA_##k(i)
// The bytes the core must see at each position.
#define RVT_EXP_(i, k, n) bytes(RVT_CV_##k(i)),


struct Op {
  std::string name;
  std::vector<std::string> expect;
  rvn_sparse_status_t (*c_call)(const Values&);
  rvn_sparse_status_t (*f_call)(const Values&);
};

const std::vector<Op>& ops() {
  static const std::vector<Op> all = {
#define RVN_SPIE(l, U, ...)                                                                              \
  {#l, [] {                                                                                              \
     const Values v;                                                                                     \
     return std::vector<std::string>{RVN_PP_FOR_EACH_I(RVT_EXP_, RVN_PP_NOTHING, __VA_ARGS__)};          \
   }(),                                                                                                  \
   [](const Values& v) { return rvn_sparse_##l(RVN_PP_FOR_EACH_I(RVT_CV_, RVN_PP_COMMA, __VA_ARGS__)); }, \
   [](const Values& v) { return RVN_SPARSE_##U(RVN_PP_FOR_EACH_I(RVT_FA_, RVN_PP_COMMA, __VA_ARGS__)); }},
#include "sparse/ie.def"
  };
  return all;
}

TEST(InspectorExecutor, BothNamesHandTheCoreTheSameValues) {
  const Values v;
  ASSERT_EQ(ops().size(), 99u);
  for (const Op& op : ops()) {
    SCOPED_TRACE(op.name);
    g_seen.clear();
    const rvn_sparse_status_t rc = op.c_call(v);
    const rvn_sparse_status_t rf = op.f_call(v);
    EXPECT_EQ(rc, kSpyResult + static_cast<int32_t>(op.name.size() + 1));
    EXPECT_EQ(rf, rc);
    ASSERT_EQ(g_seen.size(), 2u);
    for (const Seen& s : g_seen) {
      EXPECT_EQ(s.name, op.name);
      ASSERT_EQ(s.params.size(), op.expect.size());
      for (size_t i = 0; i < op.expect.size(); ++i) EXPECT_EQ(s.params[i], op.expect[i]) << "parameter " << i + 1;
    }
  }
}

// The widths read by kind: a 32-bit value is the low half of its 64-bit
// store, a z scalar is 16 bytes bit for bit, a record its three fields.
TEST(InspectorExecutor, FortranNamesReadByKind) {
  const Values v;
  g_seen.clear();
  ASSERT_EQ(RVN_SPARSE_Z_MV(RVT_FA_SP32(1), &v.z[2], &v.h[3], &v.r[4], v.a[5], &v.z[6], v.a[7]),
            kSpyResult + static_cast<int32_t>(sizeof("z_mv")));
  ASSERT_EQ(g_seen.size(), 1u);
  const auto& p = g_seen[0].params;
  EXPECT_EQ(p[0], bytes(int32_t{0x1001}));
  EXPECT_EQ(p[1].size(), 16u);
  EXPECT_EQ(p[1], bytes(v.z[2]));
  EXPECT_EQ(p[3], bytes(rvn_matrix_descr{4, -4, 0x7fffffff}));
  EXPECT_EQ(p[4], bytes(v.a[5]));
  g_seen.clear();
  // a NaN and a negative zero reach the core unchanged
  RVN_SPARSE_S_SET_VALUE(&v.h[0], &v.l[1], &v.l[2], &v.s[3]);
  RVN_SPARSE_D_SET_VALUE(&v.h[0], &v.l[1], &v.l[2], &v.d[1]);
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].params[3], bytes(v.s[3]));
  EXPECT_EQ(g_seen[0].params[3].size(), 4u);
  EXPECT_EQ(g_seen[1].params[3], bytes(-0.0));
}

// Each neural-network name reaches its own operation and precision.
struct DnnOp {
  std::string core;
  size_t result;
  size_t (*call)();
};

#define RVT_ZERO_(k, n) RVN_PP_CAT(RVT_ZERO_, k)
#define RVT_ZERO_DNNA nullptr
#define RVT_ZERO_DNNAC nullptr
#define RVT_ZERO_DNNZ size_t{0}
#define RVT_ZERO_DNN32 int32_t{0}
#define RVT_ZERO_DNNU32 uint32_t{0}
#define RVT_ZERO_DNNRS 0.0
#define RVT_ZERO_DNNVOID

const std::vector<DnnOp>& dnn_ops() {
  static const std::vector<DnnOp> all = {
#define RVN_DNN(N, R, ...)                                                                                            \
  {#N "_F32", sizeof(#N) * 2 + 1,                                                                                     \
   [] { return static_cast<size_t>(dnn##N##_F32(RVN_PP_FOR_EACH(RVT_ZERO_, RVN_PP_COMMA, __VA_ARGS__))); }},          \
      {#N "_F64", sizeof(#N) * 2 + 2,                                                                                 \
       [] { return static_cast<size_t>(dnn##N##_F64(RVN_PP_FOR_EACH(RVT_ZERO_, RVN_PP_COMMA, __VA_ARGS__))); }},
#include "dnn/dnn.def"
  };
  return all;
}

TEST(NeuralNetwork, EveryNameReachesItsOwnCoreEntry) {
  ASSERT_EQ(dnn_ops().size(), 98u);
  for (const DnnOp& op : dnn_ops()) {
    g_seen.clear();
    EXPECT_EQ(op.call(), op.result) << op.core;
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].name, op.core);
  }
  // Values reach the core unchanged: a float scalar stays a float.
  g_seen.clear();
  dnnReLUCreateForward_F32(nullptr, reinterpret_cast<void*>(0x40), reinterpret_cast<const void*>(0x80), -0.25f);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].params[3], bytes(-0.25f));
  EXPECT_EQ(g_seen[0].params[1], bytes(reinterpret_cast<void*>(0x40)));
}

}  // namespace
