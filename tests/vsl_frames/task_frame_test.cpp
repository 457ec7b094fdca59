// The statistics and data-fitting frames against spy kernels: the
// layer's own checks and statuses, the task fields it reads, the order and
// choice of kernels and what they receive.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <vector>

#include "rvn_df.h"
#include "rvn_vsl.h"
#include "spies.hpp"

namespace {

std::vector<std::string> kernels() {
  std::vector<std::string> out;
  for (const auto& c : spy::calls) out.push_back(c.kernel);
  return out;
}

class Tasks : public ::testing::Test {
 protected:
  // The spies' state is global; without this, calls recorded by an earlier test would be counted
  // in the next.
  void SetUp() override { spy::reset(); }
};

// A statistics task as the layer reads it.
struct SsTask {
  // The head comes first because the tests pass the address of the whole struct as the task. It
  // points at members of the same object, so setting t.n = 0 is seen through it, while a copy of
  // the struct would still point into the source.
  rvn_vsl_ss_task_head head;
  rvn_int p = 3, n = 10, storage = VSL_SS_MATRIX_STORAGE_ROWS;
  double x[30] = {};
  SsTask() : head{1, &p, &n, x, &storage} {}
};

TEST_F(Tasks, StatisticsValidation) {
  struct Case {
    const char* what;
    void (*edit)(SsTask&);
    uint64_t mask;
    int32_t status;
  };
  // The mask matters as much as the edit: the last row breaks the observations, matrix and storage
  // together, yet passes, because the partial covariance estimate is not held to those checks.
  const Case cases[] = {
      {"dimension address null", [](SsTask& t) { t.head.dimension = nullptr; }, VSL_SS_MEAN, -4001},
      {"dimension 0", [](SsTask& t) { t.p = 0; }, VSL_SS_PARAMTR_COR, -4001},
      {"observations 0", [](SsTask& t) { t.n = 0; }, VSL_SS_MEAN, -4002},
      {"observations null", [](SsTask& t) { t.head.observations = nullptr; }, VSL_SS_MISSING_VALS, -4002},
      {"matrix null", [](SsTask& t) { t.head.matrix = nullptr; }, VSL_SS_MEAN, -4032},
      {"storage null", [](SsTask& t) { t.head.storage = nullptr; }, VSL_SS_MEAN, -4044},
      {"storage code", [](SsTask& t) { t.storage = 3; }, VSL_SS_MEAN, -4003},
      {"exempt estimate", [](SsTask& t) {
         t.n = 0;
         t.head.matrix = nullptr;
         t.head.storage = nullptr;
       }, VSL_SS_PARTIAL_COV, 0},
  };
  for (const Case& c : cases) {
    spy::reset();
    SsTask t;
    c.edit(t);
    EXPECT_EQ(vsldSSCompute(&t, c.mask, 0), c.status) << c.what;
    // Both sides are truth values: a refused task must reach no kernel, and an accepted one must
    // reach at least one.
    EXPECT_EQ(spy::calls.empty(), c.status != 0) << c.what;
  }
  EXPECT_EQ(vsldSSCompute(nullptr, VSL_SS_MEAN, 0), -4031);
  void* null_task = nullptr;
  const uint64_t mask = VSL_SS_MEAN;
  const rvn_int method = 0;
  // The Fortran form takes the address of the handle, so a null handle is passed as the address of
  // a null pointer.
  EXPECT_EQ(vsldsscompute_(&null_task, &mask, &method), -4031);
}

// With the width flag 0 the task's integers are 32-bit.
TEST_F(Tasks, StatisticsWidthFlag) {
  struct {
    rvn_vsl_ss_task_head head;
    int32_t p = 2, n = 5, storage = VSL_SS_MATRIX_STORAGE_COLS;
    double x[10] = {};
  } t;
  t.head = {0, &t.p, &t.n, t.x, &t.storage};
  EXPECT_EQ(vslsSSCompute(&t, VSL_SS_MEAN, 0), 0);
  EXPECT_EQ(kernels(), std::vector<std::string>{"_vslsSSBasic"});
}

TEST_F(Tasks, StatisticsDispatchOrder) {
  SsTask t;
  // Every group, in the fixed order, each with the whole mask, the method
  // and the variant's threading table.
  const uint64_t all = 0xffffffffffffffffull & ~uint64_t{VSL_SS_MISSING_VALS};
  // The missing-values bit is left out of the mask because it makes the layer run that one kernel
  // and skip the rest, as a later check shows.
  EXPECT_EQ(vsldSSCompute(&t, all, 77), 0);
  const std::vector<std::string> order = {"_vsldSSMinmax", "_vsldSSSort", "_vsldSSBasic", "_vsldSSMAD",
                                          "_vsldSSPooledCovariance", "_vsldSSOutliersDetection",
                                          "_vsldSSRobustCovariance", "_vsldSSPartialCovariance",
                                          "_vsldSSQuantiles", "_vsldSSStreamQuantiles",
                                          "_vsldSSCorParametrization"};
  EXPECT_EQ(kernels(), order);
  // Word 3 is the address of a table of function pointers. It is read here after the call has
  // returned, so the table must outlive the call.
  const auto* table = reinterpret_cast<const void* const*>(spy::calls[0].args[3]);
  EXPECT_EQ(spy::calls[0].args[1], all);
  EXPECT_EQ(spy::calls[0].args[2], 77u);
  EXPECT_EQ(table[0], dlsym(RTLD_DEFAULT, "rvn_vsl_serv_threader_for"));
  EXPECT_EQ(table[4], dlsym(RTLD_DEFAULT, "rvn_vsl_serv_threader_get_num_threads_limit"));

  // A negative status stops; a warning does not, and the last status wins.
  spy::reset();
  // Minmax returns 5 and the run goes on; Basic returns -9 and ends it, so the quantiles kernel is
  // not called though its bit is set.
  spy::statuses = {5, -9};
  EXPECT_EQ(vsldSSCompute(&t, VSL_SS_MIN | VSL_SS_MEAN | VSL_SS_QUANTS, 0), -9);
  EXPECT_EQ(kernels(), (std::vector<std::string>{"_vsldSSMinmax", "_vsldSSBasic"}));
  spy::reset();
  // The 0 of the second kernel replaces the 5 of the first, so the caller gets 0.
  spy::statuses = {5, 0};
  EXPECT_EQ(vsldSSCompute(&t, VSL_SS_MIN | VSL_SS_MEAN, 0), 0);
  // Missing values alone; nothing for a mask of unused bits.
  spy::reset();
  EXPECT_EQ(vsldSSCompute(&t, VSL_SS_MISSING_VALS | VSL_SS_MEAN, 0), 0);
  EXPECT_EQ(kernels(), std::vector<std::string>{"_vsldSSMissingValues"});
  spy::reset();
  EXPECT_EQ(vsldSSCompute(&t, (uint64_t{1} << 37) | (uint64_t{1} << 40), 0), 0);
  EXPECT_TRUE(spy::calls.empty());
}

TEST_F(Tasks, CreationAppendsTheWidthFlagAndEditorsForward) {
  void* task = nullptr;
  rvn_int p = 1;
  EXPECT_EQ(vsldssnewtask_(&task, &p, &p, &p, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(spy::calls.size(), 1u);
  EXPECT_EQ(spy::calls[0].kernel, "__vsldSSNewTask");
  EXPECT_EQ(spy::calls[0].args[0], reinterpret_cast<uint64_t>(&task));
  // The seven arguments fill words 0 to 6, and the width flag follows as word 7. Only its low 32
  // bits are compared.
  EXPECT_EQ(static_cast<int32_t>(spy::calls[0].args[7]), 1);
  spy::reset();
  void* h = &p;
  // 2^40 + 3 doesn't fit 32 bits: a layer that cut the code to an int32_t would pass 3 and fail
  // the check.
  const rvn_int code = (rvn_int{1} << 40) + 3;
  EXPECT_EQ(vsldssedittask_(&h, &code, nullptr), 0);
  EXPECT_EQ(spy::calls[0].args[0], reinterpret_cast<uint64_t>(&p));
  EXPECT_EQ(spy::calls[0].args[1], static_cast<uint64_t>(code));
  spy::reset();
  EXPECT_EQ(vsldSSEditRobustCovariance(h, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(spy::calls[0].kernel, "__vsldSSEditRCov");
  // Each name variant resolves its kernel for itself.
  spy::reset();
  // The upper-case form is called for the first time and looks its kernel up; the C form did so in
  // the call before the reset and kept the address, so it adds no lookup. The expected list
  // depends on that order of calls.
  VSLDSSEDITROBUSTCOVARIANCE_(&h, nullptr, nullptr, nullptr, nullptr, nullptr);
  vsldSSEditRobustCovariance(h, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(spy::lookups, (std::vector<std::string>{"load", "__vsldSSEditRCov"}));
  // Data fitting: null addresses read 0.
  spy::reset();
  const rvn_int nx = 4;
  EXPECT_EQ(dfdnewtask1d_(&task, &nx, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  // nx arrives by address and is passed as the value 4. Words 3 and 4 are integers whose addresses
  // were null, and word 7 is again the appended flag.
  EXPECT_EQ(spy::calls[0].args[1], 4u);
  EXPECT_EQ(spy::calls[0].args[3], 0u);
  EXPECT_EQ(spy::calls[0].args[4], 0u);
  EXPECT_EQ(static_cast<int32_t>(spy::calls[0].args[7]), 1);
}

// A data-fitting task as the layer reads it.
struct DfTask {
  rvn_df_task_head head{};
  double y0[4] = {}, c0[12] = {}, ic[2] = {};
  const void* values[2] = {y0, y0};
  void* coefficients[2] = {c0, c0};
  // The unedited task is valid: one function, natural cubic. Both entries of values and
  // coefficients are filled so that a case can raise nfunctions to 2.
  DfTask() {
    head.nfunctions = 1;
    head.values = values;
    head.values_hint = DF_NO_HINT;
    head.order = DF_PP_CUBIC;
    head.type = DF_PP_NATURAL;
    head.coefficients = coefficients;
  }
};

TEST_F(Tasks, Construction) {
  struct Case {
    const char* what;
    void (*edit)(DfTask&);
    rvn_int format;
    int32_t status;
    const char* kernel;
  };
  // The row with both tables null expects -1016, so coefficients are looked at before values.
  // skip_checks lifts argument checks, as format 3 with no coefficients gets through, but not the
  // choice of kernel: order 5 still gives -1010, and a default cubic without condition values
  // -1013. With nfunctions 2, a null second values entry is refused under DF_NO_HINT and accepted
  // when the values are stored by columns, where the first entry serves.
  const Case cases[] = {
      {"format", [](DfTask&) {}, 1, -1002, nullptr},
      {"coefficient table", [](DfTask& t) { t.head.coefficients = nullptr; t.head.values = nullptr; }, 0, -1016, nullptr},
      {"coefficient entry", [](DfTask& t) { t.coefficients[0] = nullptr; }, 0, -1016, nullptr},
      {"count 0 looks at one entry", [](DfTask& t) { t.head.nfunctions = 0; t.coefficients[1] = nullptr; }, 0, 0, "rvn_df_kernel_dDFNaturalCubicSpline1D"},
      {"values table", [](DfTask& t) { t.head.values = nullptr; }, 0, -1008, nullptr},
      {"values entry", [](DfTask& t) { t.head.nfunctions = 2; t.values[1] = nullptr; }, 0, -1008, nullptr},
      {"columns: first entry only", [](DfTask& t) { t.head.nfunctions = 2; t.values[1] = nullptr; t.head.values_hint = DF_MATRIX_STORAGE_COLS; }, 0, 0, "rvn_df_kernel_dDFNaturalCubicSpline1D"},
      {"values hint", [](DfTask& t) { t.head.values_hint = 0x40; }, 0, -1009, nullptr},
      {"order 5 even unchecked", [](DfTask& t) { t.head.order = 5; t.head.skip_checks = 1; }, 1, -1010, nullptr},
      {"linear, any type", [](DfTask& t) { t.head.order = 2; t.head.type = 7; }, 0, 0, "rvn_df_kernel_dDFLinearSpline1D"},
      {"quadratic type 1", [](DfTask& t) { t.head.order = 3; t.head.type = 1; }, 0, 0, "rvn_df_kernel_dDFQuadraticSpline1D"},
      {"quadratic type 2", [](DfTask& t) { t.head.order = 3; t.head.type = 2; }, 0, -1011, nullptr},
      {"cubic type 1", [](DfTask& t) { t.head.type = 1; }, 0, -1011, nullptr},
      {"default without conditions", [](DfTask& t) { t.head.type = 0; t.head.skip_checks = 1; }, 0, -1013, nullptr},
      {"default condition type", [](DfTask& t) { t.head.type = 0; t.head.condition_values = t.ic; t.head.condition_type = 1; }, 0, -1012, nullptr},
      {"default", [](DfTask& t) { t.head.type = 0; t.head.condition_values = t.ic; t.head.condition_type = 2; }, 0, 0, "rvn_df_kernel_dDFDefaultCubicSpline1D"},
      {"hermite", [](DfTask& t) { t.head.type = 3; t.head.condition_values = t.ic; t.head.condition_type = 1; }, 0, 0, "rvn_df_kernel_dDFHermiteCubicSpline1D"},
      {"hyman", [](DfTask& t) { t.head.type = 9; }, 0, 0, "rvn_df_kernel_dDFHymanCubicSpline1D"},
      {"unchecked format reaches the kernel", [](DfTask& t) { t.head.skip_checks = 1; t.head.coefficients = nullptr; }, 3, 0, "rvn_df_kernel_dDFNaturalCubicSpline1D"},
  };
  for (const Case& c : cases) {
    spy::reset();
    DfTask t;
    c.edit(t);
    EXPECT_EQ(dfdConstruct1D(&t, c.format, 0), c.status) << c.what;
    if (c.kernel) {
      // ASSERT leaves the test here if nothing was recorded; the next lines index calls[0].
      ASSERT_EQ(spy::calls.size(), 1u) << c.what;
      EXPECT_EQ(spy::calls[0].kernel, c.kernel) << c.what;
      EXPECT_EQ(spy::calls[0].args[1], static_cast<uint64_t>(c.format)) << c.what;
    } else {
      EXPECT_TRUE(spy::calls.empty()) << c.what;
    }
  }
  EXPECT_EQ(dfdConstruct1D(nullptr, 0, 0), -1000);
}

TEST_F(Tasks, Interpolation) {
  double site[2] = {0.5, 1.5}, r[8];
  rvn_int cell[2], dorder[1] = {1};
  struct Case {
    const char* what;
    void (*edit)(DfTask&);
    std::function<int32_t(DfTask&)> call;
    int32_t status;
    const char* kernel;
    // The type expected in word 1 of the kernel's arguments; 0 leaves it unchecked, as for the
    // search kernel.
    rvn_int type_seen;
  };
  // Builds a call with two sites and zero hints. The inner lambda copies its values, because the
  // parameters of plain are gone by the time the case runs.
  auto plain = [&](rvn_int type, rvn_int method, rvn_int* cells, rvn_int nd, const rvn_int* orders, double* res) {
    return [=](DfTask& t) { return dfdInterpolate1D(&t, type, method, 2, site, 0, nd, orders, nullptr, res, 0, cells); };
  };
  // Stands for a call-back: only a non-null address is needed, as the spy kernels never call it.
  auto cb = reinterpret_cast<void*>(&dfdInterpolate1D);
  // Type 7 turns into type 4 on its way to the kernel but insists on cells, which type 4 itself
  // does not. For the derivative orders, an orders pointer with a count of 0 or -1 gives -1024,
  // while without the pointer a count of -1 or 1 gives -1025; count 0 without orders is valid.
  // Missing coefficients are accepted for the lookup task, or when the Ex form gets all four
  // call-backs; the failing row leaves out the second and the fourth.
  const Case cases[] = {
      {"type 7 takes the user-cell path", [](DfTask&) {}, plain(7, 1, cell, 0, nullptr, r), 0, "rvn_df_kernel_dDFInterpolate1D", 4},
      {"type 7 without cells", [](DfTask&) {}, plain(7, 1, nullptr, 0, nullptr, r), -1029, nullptr, 0},
      {"type 4 without cells", [](DfTask&) {}, plain(4, 1, nullptr, 0, nullptr, r), 0, "rvn_df_kernel_dDFInterpolate1D", 4},
      {"type 2 searches with method 1", [](DfTask&) {}, plain(2, 1, cell, 0, nullptr, r), 0, "rvn_df_kernel_dDFSearch1D", 0},
      {"type 8", [](DfTask&) {}, plain(8, 1, cell, 0, nullptr, r), -1003, nullptr, 0},
      {"type 8 unchecked", [](DfTask& t) { t.head.skip_checks = 1; }, plain(8, 1, cell, 0, nullptr, r), -1003, nullptr, 0},
      {"method 0", [](DfTask&) {}, plain(1, 0, cell, 0, nullptr, r), -1002, nullptr, 0},
      {"lookup needs no coefficients", [](DfTask& t) { t.head.type = 6; t.head.coefficients = nullptr; }, plain(1, 1, cell, 0, nullptr, r), 0, "rvn_df_kernel_dDFInterpolate1D", 1},
      {"no coefficients", [](DfTask& t) { t.head.coefficients = nullptr; }, plain(1, 1, cell, 0, nullptr, r), -1016, nullptr, 0},
      {"results null even unchecked", [](DfTask& t) { t.head.skip_checks = 1; }, plain(1, 1, cell, 0, nullptr, nullptr), -1027, nullptr, 0},
      {"orders without a count", [](DfTask&) {}, plain(1, 1, cell, 0, dorder, r), -1024, nullptr, 0},
      {"negative count with orders", [](DfTask&) {}, plain(1, 1, cell, -1, dorder, r), -1024, nullptr, 0},
      {"negative count", [](DfTask&) {}, plain(1, 1, cell, -1, nullptr, r), -1025, nullptr, 0},
      {"count without orders", [](DfTask&) {}, plain(1, 1, cell, 1, nullptr, r), -1025, nullptr, 0},
      {"call-backs excuse the coefficients", [](DfTask& t) { t.head.coefficients = nullptr; },
       [&](DfTask& t) { return dfdInterpolateEx1D(&t, 1, 1, 2, site, 0, 0, nullptr, nullptr, r, 0, cell, cb, nullptr, cb, nullptr, cb, nullptr, cb, nullptr); },
       0, "rvn_df_kernel_dDFInterpolate1D", 1},
      {"one call-back missing", [](DfTask& t) { t.head.coefficients = nullptr; },
       [&](DfTask& t) { return dfdInterpolateEx1D(&t, 1, 1, 2, site, 0, 0, nullptr, nullptr, r, 0, cell, cb, nullptr, nullptr, nullptr, cb, nullptr, nullptr, nullptr); },
       -1016, nullptr, 0},
      {"null site hint address reads 0", [](DfTask&) {},
       [&](DfTask& t) {
         void* h = &t;
         const rvn_int type = 1, method = 1, n = 2;
         return dfdinterpolate1d_(&h, &type, &method, &n, site, nullptr, nullptr, nullptr, nullptr, r, nullptr, cell);
       },
       0, "rvn_df_kernel_dDFInterpolate1D", 1},
  };
  for (const Case& c : cases) {
    spy::reset();
    DfTask t;
    c.edit(t);
    EXPECT_EQ(c.call(t), c.status) << c.what;
    if (c.kernel) {
      ASSERT_EQ(spy::calls.size(), 1u) << c.what;
      EXPECT_EQ(spy::calls[0].kernel, c.kernel) << c.what;
      if (c.type_seen) EXPECT_EQ(spy::calls[0].args[1], static_cast<uint64_t>(c.type_seen)) << c.what;
    } else {
      EXPECT_TRUE(spy::calls.empty()) << c.what;
    }
  }
  // The user-cell path of the Ex form drops the search call-back.
  spy::reset();
  // Type 5 takes the user-cell path. The last pair, words 18 and 19, is passed non-null, so the
  // zeros show that the layer cleared it; word 16, the third call-back, must survive.
  DfTask t;
  dfdInterpolateEx1D(&t, 5, 1, 2, site, 0, 0, nullptr, nullptr, r, 0, cell, cb, nullptr, cb, nullptr, cb, nullptr, cb, cb);
  ASSERT_EQ(spy::calls.size(), 1u);
  EXPECT_EQ(spy::calls[0].args[18], 0u);
  EXPECT_EQ(spy::calls[0].args[19], 0u);
  EXPECT_NE(spy::calls[0].args[16], 0u);
}

TEST_F(Tasks, IntegrationAndSearch) {
  double l[1] = {0}, rr[1] = {1}, out[1], site[1] = {0.5};
  rvn_int cell[1];
  DfTask t;
  EXPECT_EQ(dfdIntegrate1D(&t, 0, 1, l, 0, rr, 0, nullptr, nullptr, out, 0), -1002);
  EXPECT_EQ(dfdIntegrate1D(&t, 1, 0, l, 0, rr, 0, nullptr, nullptr, out, 0), -1030);
  EXPECT_EQ(dfdIntegrate1D(&t, 1, 1, nullptr, 0, rr, 0, nullptr, nullptr, out, 0), -1031);
  EXPECT_EQ(dfdIntegrate1D(&t, 1, 1, l, 0, nullptr, 0, nullptr, nullptr, out, 0), -1032);
  EXPECT_EQ(dfdIntegrate1D(&t, 1, 1, l, 0, rr, 0, nullptr, nullptr, nullptr, 0), -1033);
  // Order -1 stays set to the end of the test. Integration refuses it here and lets it through
  // with skip_checks on; the later search accepts it even with the checks back on.
  t.head.order = -1;
  EXPECT_EQ(dfdIntegrate1D(&t, 1, 1, l, 0, rr, 0, nullptr, nullptr, out, 0), -1010);
  EXPECT_TRUE(spy::calls.empty());
  t.head.skip_checks = 1;
  // With the checks off even null results reach the kernel, unlike in interpolation, which refuses
  // them with -1027 regardless.
  EXPECT_EQ(dfdIntegrate1D(&t, 1, 1, l, 0, rr, 0, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(kernels(), std::vector<std::string>{"rvn_df_kernel_dDFIntegrate1D"});
  spy::reset();
  t.head.skip_checks = 0;
  // The search accepts method 0 and refuses 1, the reverse of the interpolation cases.
  EXPECT_EQ(dfdSearchCells1D(&t, 1, 1, site, 0, nullptr, cell), -1002);
  EXPECT_EQ(dfdSearchCells1D(&t, 0, 0, site, 0, nullptr, cell), -1021);
  EXPECT_EQ(dfdSearchCells1D(&t, 0, 1, site, 2, nullptr, cell), -1023);
  EXPECT_EQ(dfdSearchCells1D(&t, 0, 1, site, 0x40, nullptr, nullptr), -1029);
  // The null task is reported ahead of the other null arguments.
  EXPECT_EQ(dfsSearchCells1D(nullptr, 0, 1, nullptr, 0, nullptr, nullptr), -1000);
  EXPECT_TRUE(spy::calls.empty());
  EXPECT_EQ(dfdSearchCells1D(&t, 0, 1, site, 4, nullptr, cell), 0);
  EXPECT_EQ(kernels(), std::vector<std::string>{"rvn_df_kernel_dDFSearch1D"});
}

}  // namespace
