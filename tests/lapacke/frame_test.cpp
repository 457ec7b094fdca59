// Every routine row of the C LAPACK interface tables through both levels,
// observed through spies of the allocator, the printer and the LAPACK
// wrappers that the test program defines itself. The rows' own facets,
// expanded here again, say what each spied wrapper must receive (the
// caller's arrays or transposed copies with their leading dimensions),
// which blocks are taken and released, and what the caller sees after.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "lapacke.h"
#include "lapacke/frame.hpp"
#undef RVN_LAPACKE  // the frame's own row expansion; this test reads the rows itself
#include "lapacke/shapes.hpp"
#include "rvn/pp.h"
#include "row_arguments.hpp"

namespace {

// ------------------------------------------------------------ the spies
struct allocation { uint64_t bytes; int32_t alignment; void* block; };
struct spies {
  std::vector<allocation> taken;
  std::vector<void*> released;
  std::vector<std::pair<bool, void*>> order;  // (taken, block) as it happened
  int fail_at = -1;  // this request (0-based) fails
  int requests = 0;
  std::vector<std::string> printed;
  std::string core;
  int core_calls = 0;
  std::map<std::string, void*> arg;
  rvn_int info_answer = 0;
  double query_answer = 100.9;
  double value_answer = 2.5;  // a floating-valued wrapper's result
  std::function<void()> on_core;
  bool compare_content = true;  // off when the data hold NaN
  std::vector<bool> active;  // the row's NaN-check conditions on the last call
} S;

template <class T> bool same(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

struct row {
  std::string name;
  bool layout;
  std::function<double(env&, bool middle)> call;
  struct nan_check { rvn_int status; std::string array; };
  std::vector<nan_check> nans;
  struct ld_test { std::string ld; rvn_int status; };
  std::vector<ld_test> lds;
  int work_arrays;  // allocations of the high level, at most
  bool info;        // the wrapper has an info value
  bool real;        // floating-valued: statuses and results as reals
  bool query;
  bool early_query = false;  // row-major queries answered before the leading-dimension tests
};
std::vector<row>& rows() {
  static std::vector<row> r;
  return r;
}

}  // namespace

extern "C" void* rvn_serv_iface_allocate(uint64_t bytes, int32_t alignment) {
  const int k = S.requests++;
  if (k == S.fail_at) return nullptr;
  void* b = std::aligned_alloc(128, (bytes + 127) / 128 * 128);
  S.taken.push_back({bytes, alignment, b});
  S.order.push_back({true, b});
  return b;
}
extern "C" void rvn_serv_iface_deallocate(void* block) {
  S.released.push_back(block);
  S.order.push_back({false, block});
  std::free(block);
}
extern "C" int rvn_serv_printf_s(const char* fmt, ...) {
  char line[256];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  S.printed.push_back(line);
  return 0;
}

namespace {
void reset() {
  S.taken.clear(), S.released.clear(), S.printed.clear(), S.arg.clear(), S.order.clear();
  S.fail_at = -1, S.requests = 0, S.core_calls = 0, S.info_answer = 0, S.core.clear();
  S.on_core = nullptr;
}

// ------------------------------------------- the rows, expanded for tests

// The spied wrapper: records its arguments by name, answers a workspace
// query through every queried array, runs the test's checks, and sets the
// scripted info value.
#define T_SPY_PARAM_(k, x) void* x
#define T_SPY_NOTE_(k, x) S.arg[#x] = x;
#define T_SPY_INFO_INFO , rvn_int* info
#define T_SPY_INFO_NOINFO
#define T_SPY_SETINFO_INFO *info = S.info_answer;
#define T_SPY_SETINFO_NOINFO
#define T_SPY_SYM_LAPACK(p, r) rvn_lapack__##p##r##_
#define T_SPY_SYM_X(p, r) rvn_##p##r##_
#define T_SPY_SYM_EXT(p, r) p##r##_
#define T_WTYPE_(p, kind, name) RVN_LK_T(p, kind) name;
#define T_QANSWER_(a, phase, count, size, cond) T_QANSWER_##phase(a, size)
#define T_QANSWER_PRE(a, size)
#define T_QANSWER_POST(a, size)
#define T_QANSWER_LET(a, size)
#define T_QANSWER_Q(a, size)                                                                           \
  if (S.arg.count(#size) && *static_cast<rvn_int*>(S.arg[#size]) == -1)                                \
    *static_cast<std::remove_pointer_t<decltype(wt::a)>*>(S.arg[#a]) =                                  \
        make<std::remove_pointer_t<decltype(wt::a)>>(S.query_answer);
#define T_SPY(p, r, VAR, WARGS, WORK, CORE) T_SPY_(p, r, VAR, WARGS, WORK, RVN_PP_UNPACK CORE)
#define T_SPY_(p, r, VAR, WARGS, WORK, ...) T_SPY__(p, r, VAR, WARGS, WORK, __VA_ARGS__)
#define T_SPY_RESULT_STATUS(p) void
#define T_SPY_RESULT_NOLAYOUT(p) void
#define T_SPY_RESULT_REAL(p) RVN_REAL(p)
#define T_SPY_RESULT_NOLAYOUT_REAL(p) RVN_REAL(p)
#define T_SPY__(p, r, VAR, WARGS, WORK, kind, cr, INFO, ...)                                         \
  extern "C" T_SPY_RESULT_##VAR(p) T_SPY_SYM_##kind(p, cr)(RVN_PP_FOR_EACH_IB(T_SPY_PARAM_, RVN_PP_COMMA, __VA_ARGS__) \
                                              T_SPY_INFO_##INFO) {                                   \
    struct wt { T_WLIST(p, WARGS) char none; };                                                       \
    S.core = #p #cr;                                                                                  \
    ++S.core_calls;                                                                                   \
    S.arg.clear();                                                                                    \
    RVN_PP_FOR_EACH_IB(T_SPY_NOTE_, RVN_PP_NOTHING, __VA_ARGS__)                                      \
    T_EACH(T_QANSWER_, WORK)                                                                          \
    if (S.on_core) S.on_core();                                                                       \
    T_SPY_SETINFO_##INFO                                                                              \
    return static_cast<T_SPY_RESULT_##VAR(p)>(S.value_answer);                                         \
  }
#define T_WLIST(p, WARGS) T_WLIST_(p, RVN_PP_UNPACK WARGS)
#define T_WLIST_(p, ...) __VA_OPT__(RVN_PP_FOR_EACH_C(T_WTYPE_, p, RVN_PP_NOTHING, __VA_ARGS__))


// Checks of the copies, inside the spied call and after it.
#define T_ISGE_ge 1
#define T_ISGE_gec 0
#define T_ISGE_tr(...) 0
#define T_ISGE_sy(...) 0
#define T_ISGE_he(...) 0
#define T_ISGE_po(...) 0
#define T_ISGE_gb(...) 0
#define T_ISGE_hs 0
#define T_ISGE_tz(...) 0
#define T_ISGE_tb(...) 0
#define T_ISGE_tp(...) 0
#define T_ISGE_tf(...) 0
#define T_ISGE_larfb_v(...) 0
#define T_ISGE_gewide(...) 1
#define T_ISGE_sb(...) 0
#define T_ISGE_hp(...) 0
#define T_ISGE_hb(...) 0
#define T_ISGE_gecomputed(...) 0
#define T_ISGE_pp(...) 0
#define T_ISGE_sp(...) 0
#define T_ISGE_pf(...) 0
#define T_ISGE_pb(...) 0
#define T_ISGE_eb(...) 0
// A copy without a leading dimension names NOLD in its place.
#define T_LDARG(a, ld) (S.arg.count(#ld) ? static_cast<rvn_int*>(S.arg[#ld]) : nullptr)
#define T_INCORE_(a, ld, conv, rows, cols, c_take, c_in, c_back)                                        \
  {                                                                                                     \
    using T = std::remove_cv_t<std::remove_pointer_t<decltype(a)>>;                                     \
    T* got = static_cast<T*>(S.arg[#a]);                                                                \
    const rvn_int* got_ldp = T_LDARG(a, ld);                                                            \
    const rvn_int got_ld = got_ldp ? *got_ldp : 0;                                                      \
    [[maybe_unused]] const rvn_int t_cld = RVN_LK_CONV_##conv.ldt(rows);  /* rows may name an argument ldt */                                  \
    if (tenv.layout == 102 || query) {                                                                     \
      if (tenv.layout == 102 && got_ldp) EXPECT_EQ(got_ld, tenv.integer(#ld)) << #ld;                      \
      EXPECT_EQ(got, a) << #a " is the caller's array";                                                 \
    } else if (c_take) {                                                                                \
      EXPECT_NE(got, a) << #a " is a copy";                                                             \
      if (got_ldp) EXPECT_EQ(got_ld, t_cld) << #ld " of the copy";                                        \
      const bool general = T_ISGE_##conv;                                                               \
      if (general && (c_in) && S.compare_content)                                                                         \
        for (rvn_int i = 0; i < rows; ++i)                                                              \
          for (rvn_int j = 0; j < cols; ++j)                                                            \
            ASSERT_TRUE(same(got[i + j * t_cld], a[i * ld + j])) << #a " converted in at " << i << "," << j; \
      for (rvn_int i = 0; i < std::min<rvn_int>(rows, t_cld); ++i)                                      \
        for (rvn_int j = 0; j < cols; ++j) got[i + j * t_cld] = make<T>(100 + i * 10 + j);                \
    } else {                                                                                            \
      EXPECT_EQ(got, nullptr) << #a " not taken";                                                       \
    }                                                                                                   \
  }
#define T_SNAP_(a, ld, conv, rows, cols, c_take, c_in, c_back) \
  const auto snap_##a = *tenv.arrays[#a];
#define T_AFTER_(a, ld, conv, rows, cols, c_take, c_in, c_back)                                         \
  if (tenv.layout == 101 && !query && (c_take) && S.core_calls > 0) {                                     \
    using T = std::remove_cv_t<std::remove_pointer_t<decltype(a)>>;                                     \
    if ((c_back) && (info_answer >= 0 || (c_in)) && T_ISGE_##conv && S.compare_content) {                                    \
      for (rvn_int i = 0; i < rows; ++i)                                                                \
        for (rvn_int j = 0; j < cols; ++j)                                                              \
          EXPECT_TRUE(same(a[i * ld + j], make<T>(100 + i * 10 + j))) << #a " back at " << i << "," << j; \
    } else if (!(c_back) || (info_answer < 0 && !(c_in))) {                                             \
      EXPECT_EQ(snap_##a, *tenv.arrays[#a]) << #a " is not written back";                                  \
    }                                                                                                   \
  }

#define T_NAN_(status, cond, check) {status, unparenthesised(T_NANARR_##check)},
#define T_LD_(ld, cols, status, cond) {unparenthesised(#ld), status},
#define T_COND_(status, cond, check) static_cast<bool>(cond),
#define T_ISQ_(a, phase, count, size, cond) T_ISQ_##phase
#define T_ISQ_PRE
#define T_ISQ_POST
#define T_ISQ_LET
#define T_ISQ_Q || true
#define T_ISQ_MID
#define T_QANSWER_MID(a, size)
#define T_ONE_(...) +1

// A row whose middle level has no query short cut (query condition 0)
// takes its copies for the query too.
#define T_SHORTCUT(QUERY) (std::string(T_STR(QUERY)) != "0")
#define T_SPYQ_(a, phase, count, size, cond) T_SPYQ_##phase(size)
#define T_SPYQ_PRE(size)
#define T_SPYQ_POST(size)
#define T_SPYQ_LET(size)
#define T_SPYQ_MID(size)
// A query that answers the caller ends the high level: nothing for the spy.
#define T_ISQ_ENDQ
#define T_QANSWER_ENDQ(a, size)
#define T_SPYQ_ENDQ(size)
#define T_SPYQ_Q(size) || (S.arg.count(#size) && *static_cast<rvn_int*>(S.arg[#size]) == -1)
#define T_ROW(p, r, VAR, ARGS, WARGS, NANS, WORK, LDS, COPIES, SUBST, CORE, QUERY, POST)                   \
  T_SPY(p, r, VAR, WARGS, WORK, CORE)                                                                    \
  const bool registered_##p##r = [] {                                                                    \
    row w;                                                                                               \
    w.name = #p #r;                                                                                      \
    w.layout = T_ISLAYOUT_##VAR;                                                                         \
    w.real = T_ISREAL_##VAR;                                                                             \
    w.nans = {T_EACH(T_NAN_, NANS)};                                                                     \
    w.lds = {T_EACH(T_LD_, LDS)};                                                                        \
    w.work_arrays = 0 T_EACH(T_ONE_, WORK);                                                              \
    w.query = false T_EACH(T_ISQ_, WORK);                                                                \
    w.info = T_CORE_INFO(CORE);                                                                          \
    w.early_query = std::string(T_STR(QUERY)).find("early") != std::string::npos;                        \
    w.call = [](env& tenv, bool middle) -> double {                                                        \
      tenv.routine = #r;                                                                                 \
      [[maybe_unused]] const rvn_int rvn_no_ld = 0;                                                      \
      T_LOCALS(p, ARGS)                                                                                  \
      T_WLOCALS(p, WARGS)                                                                                \
      [[maybe_unused]] const rvn_int info_answer = T_CORE_INFO(CORE) ? S.info_answer : 0;                                      \
      [[maybe_unused]] bool query = false;                                                               \
      [[maybe_unused]] constexpr rvn_int NOLD = 0, NOLD2 = 0;                                            \
      [[maybe_unused]] const int matrix_layout = tenv.layout;                                            \
      S.active = {T_EACH(T_COND_, NANS)};                                                                \
      T_EACH(T_SNAP_, COPIES)                                                                            \
      S.on_core = [&] {                                                                                  \
        query = (false T_EACH(T_SPYQ_, WORK)) && T_SHORTCUT(QUERY);                                     \
        T_EACH(T_INCORE_, COPIES)                                                                        \
      };                                                                                                 \
      const double status = middle ? LAPACKE_##p##r##_work(T_CALLARGS_##VAR(ARGS, WARGS))                \
                                   : LAPACKE_##p##r(T_HIGHARGS_##VAR(ARGS));                             \
      S.on_core = nullptr;                                                                               \
      T_EACH(T_AFTER_, COPIES)                                                                           \
      return status;                                                                                     \
    };                                                                                                   \
    rows().push_back(w);                                                                                 \
    return true;                                                                                         \
  }();
#define T_CORE_INFO(CORE) T_CORE_INFO_(RVN_PP_UNPACK CORE)
#define T_CORE_INFO_(...) T_CORE_INFO__(__VA_ARGS__)
#define T_CORE_INFO__(kind, r, INFO, ...) T_INFOFLAG_##INFO
#define T_INFOFLAG_INFO true
#define T_INFOFLAG_NOINFO false

// A row written by hand (variant OWN) has its own tests; its wrapper is
// spied on as every row's.
#define T_ROW_OF_STATUS T_ROW
#define T_ROW_OF_NOLAYOUT T_ROW
#define T_ROW_OF_REAL T_ROW
#define T_ROW_OF_NOLAYOUT_REAL T_ROW
#define T_ROW_OF_OWN(p, r, VAR, ARGS, WARGS, NANS, WORK, LDS, COPIES, SUBST, CORE, QUERY, POST) \
  T_SPY(p, r, STATUS, WARGS, WORK, CORE)
#define RVN_LAPACKE_ROW(r, SET, VAR, ...) SET(T_ROW_OF_##VAR, r, VAR, __VA_ARGS__)
#include "lapacke/routines.def"

// ------------------------------------------------------------ the tests
class Rows : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    reset();
    LAPACKE_set_nancheck(1);
  }
  const row& r() const { return rows()[GetParam()]; }
};

std::string row_name(const ::testing::TestParamInfo<int>& i) { return rows()[i.param].name; }

// Both layouts, both levels: the wrapper receives the caller's arrays in
// column-major order and transposed copies in row-major order; the copies
// are converted in, written back, and released in reverse order; a
// negative info comes back shifted by one, a positive one unchanged.
TEST_P(Rows, CallsTheWrapperWithArraysOrCopies) {
  for (int layout : {102, 101})
    for (bool middle : {false, true})
      for (rvn_int info : {rvn_int{0}, rvn_int{2}, rvn_int{-3}}) {
        reset();
        S.info_answer = info;
        env e;
        e.layout = layout;
        if (middle) e.ints["lwork"] = 64, e.ints["lrwork"] = 64, e.ints["liwork"] = 64;
        const double status = r().call(e, middle);
        SCOPED_TRACE(r().name + (middle ? "_work" : "") + (layout == 101 ? " row-major" : " column-major"));
        if (r().real) EXPECT_EQ(status, S.value_answer) << "the wrapper's value";
        else EXPECT_EQ(status, !r().info ? 0 : r().layout && info < 0 ? info - 1 : info);
        // A high level's workspace query that fails ends the call.
        EXPECT_EQ(S.core_calls, !middle && r().query && info == 0 ? 2 : 1);
        EXPECT_TRUE(S.printed.empty());
        ASSERT_EQ(S.taken.size(), S.released.size());
        // Released in reverse order of taking: each release gives back the
        // latest block still held (a query on copies nests inside the call).
        std::vector<void*> held;
        for (auto [took, block] : S.order) {
          if (took) {
            held.push_back(block);
          } else {
            ASSERT_FALSE(held.empty());
            EXPECT_EQ(held.back(), block) << "released in reverse order";
            held.pop_back();
          }
        }
        for (const auto& t : S.taken) EXPECT_EQ(t.alignment, 128);
        if (layout == 102 && middle) EXPECT_TRUE(S.taken.empty());
      }
}

TEST_P(Rows, BadLayoutFromBothLevels) {
  if (!r().layout) GTEST_SKIP();
  for (bool middle : {false, true})
    for (int layout : {0, 103}) {
      reset();
      env e;
      e.layout = layout;
      // A floating-valued middle level answers 0 after its message.
      EXPECT_EQ(r().call(e, middle), r().real && middle ? 0 : -1);
      EXPECT_EQ(S.core_calls, 0);
      ASSERT_EQ(S.printed.size(), 1u);
      EXPECT_EQ(S.printed[0], "Wrong parameter 1 in LAPACKE_" + r().name + (middle ? "_work" : "") + "\n");
    }
}

// Each NaN check of the row, in order: a NaN in its array ends the
// high-level call with its status, silently, before anything is taken;
// with the switch off it reaches the core.
// A check whose condition (an option letter, the letter behind an
// equilibration pointer, a count) does not hold reads nothing: the NaN
// reaches the core. Each check runs with the default letters and with
// fact F and the equilibration letters Y and B.
TEST_P(Rows, NanChecksInOrder) {
  struct variant { char fact; char equed; };
  for (variant v : {variant{0, 0}, variant{'F', 'Y'}, variant{'F', 'B'}})
  for (int layout : {102, 101})
    for (size_t k = 0; k < r().nans.size(); ++k) {
      const auto& c = r().nans[k];
      if (c.array.empty()) continue;  // a hook: its own tests
      reset();
      env e;
      e.layout = layout;
      // Letters under which every check of the row is made: a range of
      // values (its bounds checked), a lower factor (e checked from e[0]),
      // balancing that touches the matrix, reflectors applied from the left, a band reduction that updates q.
      e.letters["range"] = 'V', e.letters["uplo"] = 'L', e.letters["job"] = 'B', e.letters["side"] = 'L';
      // Band matrices of one diagonal: element 0 is on it in either layout.
      e.letters["vect"] = 'U', e.letters["fact"] = 'F', e.ints["kd"] = 0, e.ints["ka"] = 0, e.ints["kb"] = 0;
      if (v.fact) e.letters["fact"] = v.fact, e.letters["equed"] = v.equed;
      (void)r().call(e, false);  // materialises the arrays
      if (v.equed) e.array<char>("equed")[0] = v.equed;
      reset();
      (void)r().call(e, false);
      const bool active = S.active.at(k);
      if (e.poison.count(c.array)) e.poison[c.array]();
      else e.reals[c.array] = NAN;
      reset();
      if (!active) {
        S.compare_content = false;
        EXPECT_EQ(r().call(e, false), r().real ? S.value_answer : 0) << r().name << " " << c.array << " not checked";
        S.compare_content = true;
        EXPECT_GE(S.core_calls, 1);
        continue;
      }
      EXPECT_EQ(r().call(e, false), c.status) << r().name << " " << c.array;
      EXPECT_EQ(S.core_calls, 0);
      EXPECT_TRUE(S.taken.empty());
      EXPECT_TRUE(S.printed.empty());
      reset();
      LAPACKE_set_nancheck(0);
      S.compare_content = false;
      EXPECT_EQ(r().call(e, false), r().real ? S.value_answer : 0);
      S.compare_content = true;
      EXPECT_GE(S.core_calls, 1);
      LAPACKE_set_nancheck(1);
    }
}

// Each row-major leading-dimension test: 0 is smaller than every column
// count of the defaults; the middle level prints, the high level does not
// print again.
TEST_P(Rows, RowMajorLeadingDimensionTests) {
  for (const auto& t : r().lds)
    for (bool middle : {false, true}) {
      reset();
      env e;
      e.layout = 101;
      e.ints[t.ld] = 0;
      if (middle) e.ints["lwork"] = 64;
      EXPECT_EQ(r().call(e, middle), t.status) << t.ld;
      // A query answered before the tests reaches the core from the high level.
      EXPECT_EQ(S.core_calls, !middle && r().early_query ? 1 : 0);
      ASSERT_EQ(S.printed.size(), 1u);
      EXPECT_EQ(S.printed[0], "Wrong parameter " + std::to_string(-t.status) + " in LAPACKE_" + r().name + "_work\n");
      EXPECT_EQ(S.taken.size(), S.released.size());
      // Column-major calls leave the test to the core.
      reset();
      e.layout = 102;
      EXPECT_EQ(r().call(e, middle), r().real ? S.value_answer : 0);
    }
}

// Every allocation of a row-major high-level call fails in turn: a work
// array gives -1010 (printed by the high level), a copy -1011 (printed by
// the middle level only); whatever was taken is released.
TEST_P(Rows, FailedAllocations) {
  reset();
  env e;
  e.layout = 101;
  (void)r().call(e, false);
  const int total = S.requests;
  for (int k = 0; k < total; ++k) {
    reset();
    S.fail_at = k;
    env f;
    f.layout = 101;
    const double status = r().call(f, false);
    ASSERT_EQ(S.printed.size(), 1u);
    const bool work_failed = S.printed[0].find("work array") != std::string::npos;
    if (r().real) EXPECT_EQ(status, 0) << "a floating-valued routine answers 0 after an allocation failure";
    else EXPECT_EQ(status, work_failed ? -1010 : -1011) << r().name << " request " << k;
    const std::string what = work_failed ? "Not enough memory to allocate work array in LAPACKE_" + r().name + "\n"
                                             : "Not enough memory to transpose matrix in LAPACKE_" + r().name + "_work\n";
    EXPECT_EQ(S.printed[0], what);
    EXPECT_EQ(S.taken.size(), S.released.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Lapacke, Rows, ::testing::Range(0, static_cast<int>(rows().size())), row_name);

// The workspace query of the high level: the query element's value
// truncated is the count allocated (a complex element by its real part).
TEST(Frame, WorkspaceQuerySizesTheWorkArray) {
  for (const char* name : {"dgetri", "cgetri"}) {
    reset();
    S.query_answer = 100.9;
    env e;
    e.layout = 102;
    for (auto& w : rows())
      if (w.name == name) EXPECT_EQ(w.call(e, false), 0);
    ASSERT_EQ(S.taken.size(), 1u);
    EXPECT_EQ(S.taken[0].bytes, 100 * (name[0] == 'd' ? sizeof(double) : sizeof(RVN_Complex8)));
  }
}

// The telling member in full: row-major dgesv on a 2 x 2 system and the
// sizes of its two copies.
TEST(Frame, RowMajorSolveCopies) {
  reset();
  LAPACKE_set_nancheck(1);
  double a[6] = {1, 2, -1, 3, 4, -1}, b[3] = {5, 6, -1};
  rvn_int ipiv[2];
  S.on_core = [&] {
    const double* ca = static_cast<double*>(S.arg["a"]);
    EXPECT_EQ(ca[0], 1);
    EXPECT_EQ(ca[1], 3);
    EXPECT_EQ(ca[2], 2);
    EXPECT_EQ(ca[3], 4);
  };
  EXPECT_EQ(LAPACKE_dgesv(101, 2, 1, a, 3, ipiv, b, 1), 0);
  ASSERT_EQ(S.taken.size(), 2u);
  EXPECT_EQ(S.taken[0].bytes, 2 * 2 * sizeof(double));
  EXPECT_EQ(S.taken[1].bytes, 2 * 1 * sizeof(double));
  EXPECT_EQ(a[2], -1) << "outside the matrix";
  EXPECT_EQ(S.core, "dgesv");
  // n = 0, lda = 0 passes the layer's test; every copy asks for one element.
  reset();
  EXPECT_EQ(LAPACKE_dgesv_work(101, 0, 0, a, 0, ipiv, b, 0), 0);
  ASSERT_EQ(S.taken.size(), 2u);
  EXPECT_EQ(S.taken[0].bytes, sizeof(double));
}

// The row-major path without copies: the caller's arrays with the
// triangle letter flipped and the counts exchanged.
TEST(Frame, FlippedRowMajorPath) {
  reset();
  double a[12], b[12];
  char seen_uplo = 0;
  rvn_int seen_m = 0, seen_n = 0;
  S.on_core = [&] {
    seen_uplo = *static_cast<char*>(S.arg["uplo"]);
    seen_m = *static_cast<rvn_int*>(S.arg["m"]);
    seen_n = *static_cast<rvn_int*>(S.arg["n"]);
    EXPECT_EQ(S.arg["a"], a);
    EXPECT_EQ(*static_cast<rvn_int*>(S.arg["lda"]), 4);
  };
  for (auto [given, wanted] : {std::pair<char, char>{'L', 'u'}, {'u', 'l'}, {'A', 'A'}}) {
    EXPECT_EQ(LAPACKE_dlacpy(101, given, 2, 3, a, 4, b, 4), 0);
    EXPECT_EQ(seen_uplo, wanted);
    EXPECT_EQ(seen_m, 3);
    EXPECT_EQ(seen_n, 2);
    EXPECT_TRUE(S.taken.empty());
  }
  EXPECT_EQ(LAPACKE_dlacpy(102, 'L', 2, 3, a, 4, b, 4), 0);
  EXPECT_EQ(seen_uplo, 'L');
  EXPECT_EQ(seen_m, 2);
}

// The bidiagonal-block CS decomposition hands the core 't' on every
// row-major call, 'n' for column-major letters other than T.
TEST(Frame, BidiagonalBlockTransLetter) {
  struct Case { int layout; char trans; char core; };
  for (Case c : {Case{101, 'N', 't'}, Case{101, 'x', 't'}, Case{102, 'T', 't'}, Case{102, 'N', 'n'}, Case{102, 'x', 'n'}}) {
    reset();
    LAPACKE_set_nancheck(0);
    char seen = 0;
    S.on_core = [&] { seen = *static_cast<char*>(S.arg["trans"]); };
    double buf[64] = {0};
    EXPECT_EQ(LAPACKE_dbbcsd_work(c.layout, 'Y', 'Y', 'Y', 'Y', c.trans, 4, 2, 2, buf, buf, buf, 2, buf, 2, buf, 2,
                                  buf, 2, buf, buf, buf, buf, buf, buf, buf, buf, buf, 10),
              0);
    EXPECT_EQ(seen, c.core) << c.layout << " " << c.trans;
    LAPACKE_set_nancheck(1);
  }
}

// superb receives iwork[1 ..] after the call, only when the core ran.
TEST(Frame, CopiesOutOfWorkArraysOnlyAfterTheCore) {
  double d[4] = {1, 2, 3, 4}, e[3] = {1, 1, 1}, s[4], z[64];
  rvn_int ns = 0, superb[48];
  for (rvn_int& v : superb) v = -7;
  const auto fill_iwork = [&] {
    auto* iwork = static_cast<rvn_int*>(S.arg["iwork"]);
    for (int k = 0; k < 48; ++k) iwork[k] = 1000 + k;
  };
  reset();
  S.on_core = fill_iwork;
  EXPECT_EQ(LAPACKE_dbdsvdx(102, 'U', 'V', 'A', 4, d, e, 0, 0, 0, 0, &ns, s, z, 8, superb), 0);
  for (int k = 0; k < 47; ++k) EXPECT_EQ(superb[k], 1001 + k);
  EXPECT_EQ(superb[47], -7);
  // A failed row-major leading-dimension test: nothing reaches superb.
  reset();
  S.on_core = fill_iwork;
  for (rvn_int& v : superb) v = -7;
  EXPECT_EQ(LAPACKE_dbdsvdx(101, 'U', 'V', 'A', 4, d, e, 0, 0, 0, 0, &ns, s, z, 4, superb), -15);
  EXPECT_EQ(S.core_calls, 0);
  for (rvn_int v : superb) EXPECT_EQ(v, -7);
  // After a negative info the core ran: the values are copied.
  reset();
  S.on_core = fill_iwork;
  S.info_answer = -3;
  EXPECT_EQ(LAPACKE_dbdsvdx(101, 'U', 'V', 'A', 4, d, e, 0, 0, 0, 0, &ns, s, z, 5, superb), -4);
  EXPECT_EQ(superb[0], 1001);
}

// The three messages, and silence for statuses that are not errors.
TEST(Frame, ErrorPrinterMessages) {
  struct Case { rvn_int info; const char* line; };
  for (Case c : {Case{-5, "Wrong parameter 5 in LAPACKE_dgesv_work\n"},
                 Case{-1010, "Not enough memory to allocate work array in LAPACKE_dgesv_work\n"},
                 Case{-1011, "Not enough memory to transpose matrix in LAPACKE_dgesv_work\n"},
                 Case{-(rvn_int{1} << 32) - 3, "Wrong parameter 3 in LAPACKE_dgesv_work\n"}, Case{0, nullptr},
                 Case{3, nullptr}}) {
    reset();
    LAPACKE_xerbla("LAPACKE_dgesv_work", c.info);
    if (c.line) {
      ASSERT_EQ(S.printed.size(), 1u);
      EXPECT_EQ(S.printed[0], c.line);
    } else {
      EXPECT_TRUE(S.printed.empty());
    }
  }
}

// Row interchanges: the row-major copy is as tall as the pivots reach.
TEST(Frame, RowInterchangesCopyThePivotedRows) {
  struct Case { rvn_int k1, k2, incx; std::vector<rvn_int> ipiv; rvn_int rows; };
  for (const Case& c : {Case{1, 2, 1, {5, 2}, 5}, Case{1, 2, -1, {1, 7}, 7}, Case{3, 2, 1, {9, 9}, 2},
                        Case{1, 3, 2, {2, 9, 4, 9, 1}, 4}}) {
    reset();
    double a[64] = {0};
    rvn_int seen = 0;
    S.on_core = [&] { seen = *static_cast<rvn_int*>(S.arg["lda"]); };
    EXPECT_EQ(LAPACKE_dlaswp(101, 3, a, 3, c.k1, c.k2, c.ipiv.data(), c.incx), 0);
    EXPECT_EQ(seen, c.rows);
    ASSERT_EQ(S.taken.size(), 1u);
    EXPECT_EQ(S.taken[0].bytes, c.rows * 3 * sizeof(double));
  }
}

// A copy whose byte count does not fit is refused before allocating.
TEST(Frame, OverflowingCopyIsRefused) {
  reset();
  double a[4] = {0}, b[4] = {0};
  rvn_int ipiv[4];
  const rvn_int huge = rvn_int{1} << 40;
  EXPECT_EQ(LAPACKE_dgesv_work(101, huge, 1, a, huge, ipiv, b, 1), -1011);
  EXPECT_TRUE(S.taken.empty());
  EXPECT_EQ(S.requests, 0);
}

// Row-major bands whose band rows (kl + ku + 1, 2 kl + ku + 1, kd + 1) do
// not fit an API integer need a copy no allocation can meet: refused with
// -1011 before the band is read or handed to the core.
TEST(Frame, BandCopiesTooWideAreRefused) {
  double ab[64] = {0}, b[8] = {0}, s[8], c[8], rc, rp, amax;
  rvn_int ipiv[8];
  const rvn_int huge = INT64_MAX, big = rvn_int{1} << 62;
  struct Case { const char* what; std::function<rvn_int()> call; };
  const std::vector<Case> cases = {
      {"gbtrf kl", [&] { return LAPACKE_dgbtrf(101, 4, 4, huge, 1, ab, 4, ipiv); }},
      {"gbtrf kl + ku", [&] { return LAPACKE_dgbtrf(101, 4, 4, big, big, ab, 4, ipiv); }},
      {"gbsv kl", [&] { return LAPACKE_dgbsv(101, 4, huge, 1, 1, ab, 4, ipiv, b, 1); }},
      {"gbtrs ku", [&] { return LAPACKE_dgbtrs(101, 'N', 4, 1, huge, 1, ab, 4, ipiv, b, 1); }},
      {"gbequ ku", [&] { return LAPACKE_dgbequ(101, 4, 4, 1, huge, ab, 4, s, c, &rc, &rp, &amax); }},
      {"pbtrf kd", [&] { return LAPACKE_dpbtrf(101, 'U', 4, huge, ab, 4); }},
      {"tbtrs kd", [&] { return LAPACKE_dtbtrs(101, 'U', 'N', 'N', 4, huge, 1, ab, 4, b, 1); }},
      {"sbtrd kd", [&] { return LAPACKE_dsbtrd(101, 'N', 'L', 4, huge, ab, 4, s, c, b, 4); }},
  };
  for (const auto& k : cases) {
    reset();
    LAPACKE_set_nancheck(1);
    EXPECT_EQ(k.call(), -1011) << k.what;
    EXPECT_EQ(S.core_calls, 0) << k.what;
    ASSERT_EQ(S.printed.size(), 1u) << k.what;
    EXPECT_NE(S.printed[0].find("Not enough memory to transpose matrix"), std::string::npos) << S.printed[0];
    EXPECT_EQ(S.taken.size(), S.released.size()) << k.what;
  }
}

// Workspaces that the core writes whatever the letters say are always
// taken: tgsen's iwork for ijob 0, tgsna's work for job E (whose iwork
// the core does not use); each receives the queried size.
TEST(Frame, WorkspacesTheCoreStillWrites) {
  double a[64] = {0}, b[64] = {0}, q[64] = {0}, z[64] = {0}, al[8], ai[8], be[8], pl, pr, dif[2], sv[8], dv[8];
  rvn_int select[8] = {1, 0, 1, 0}, m = 0;
  struct Case { const char* name; std::function<rvn_int()> call; bool iwork; };
  const std::vector<Case> cases = {
      {"dtgsen ijob 0",
       [&] { return LAPACKE_dtgsen(102, 0, 1, 1, select, 4, a, 4, b, 4, al, ai, be, q, 4, z, 4, &m, &pl, &pr, dif); },
       true},
      {"stgsna job E",
       [&] {
         float fa[64] = {0}, fb[64] = {0}, fs[8], fd[8];
         return LAPACKE_stgsna(102, 'E', 'A', select, 4, fa, 4, fb, 4, fa, 4, fb, 4, fs, fd, 4, &m);
       },
       false},
      {"dtgsna job V", [&] { return LAPACKE_dtgsna(102, 'V', 'A', select, 4, a, 4, b, 4, a, 4, b, 4, sv, dv, 4, &m); },
       true}};
  for (const Case& c : cases) {
    reset();
    S.query_answer = 12;
    bool work_given = false, iwork_given = false;
    rvn_int lwork_seen = 0;
    S.on_core = [&] {
      if (*static_cast<rvn_int*>(S.arg["lwork"]) == -1) return;
      work_given = S.arg["work"] != nullptr;
      iwork_given = S.arg["iwork"] != nullptr;
      lwork_seen = *static_cast<rvn_int*>(S.arg["lwork"]);
    };
    EXPECT_EQ(c.call(), 0) << c.name;
    EXPECT_TRUE(work_given) << c.name;
    EXPECT_EQ(lwork_seen, 12) << c.name;
    EXPECT_EQ(iwork_given, c.iwork) << c.name;
  }
}

// The complex Jacobi SVD writes CWORK(1:2) in its query and RWORK(1:7),
// IWORK(1:4) whatever the call: the high level queries into and takes at
// least that many, however little the query answers.
TEST(Frame, JacobiSvdWorkArraysHoldWhatTheRoutineWrites) {
  RVN_Complex16 a[6] = {}, u[9] = {}, v[4] = {};
  double sva[2], stat[7];
  rvn_int istat[4];
  reset();
  S.query_answer = 1;
  rvn_int lwork_seen = 0, lrwork_seen = 0;
  S.on_core = [&] {
    auto* cwork = static_cast<RVN_Complex16*>(S.arg["cwork"]);
    auto* rwork = static_cast<double*>(S.arg["rwork"]);
    auto* iwork = static_cast<rvn_int*>(S.arg["iwork"]);
    cwork[1] = RVN_Complex16{1, 0};
    rwork[6] = 0;
    iwork[3] = 0;
    if (*static_cast<rvn_int*>(S.arg["lwork"]) == -1) return;
    lwork_seen = *static_cast<rvn_int*>(S.arg["lwork"]);
    lrwork_seen = *static_cast<rvn_int*>(S.arg["lrwork"]);
  };
  EXPECT_EQ(LAPACKE_zgejsv(102, 'C', 'N', 'V', 'N', 'N', 'N', 3, 2, a, 3, sva, u, 3, v, 2, stat, istat), 0);
  EXPECT_EQ(S.core_calls, 2);
  EXPECT_EQ(lwork_seen, 2);
  EXPECT_EQ(lrwork_seen, 7);
  ASSERT_EQ(S.taken.size(), 3u);
  EXPECT_EQ(S.taken[0].bytes, 4 * sizeof(rvn_int));
  EXPECT_EQ(S.taken[1].bytes, 2 * sizeof(RVN_Complex16));
  EXPECT_EQ(S.taken[2].bytes, 7 * sizeof(double));
}

// Forming P^T reads min(n, k) scalar factors, Q min(m, k): a NaN in the
// fourth of them counts only when that many are read.
TEST(Frame, BidiagonalFactorReadsTheFactorsItUses) {
  struct Case { char vect; rvn_int m, n, k; rvn_int status; };
  for (Case c : {Case{'P', 2, 4, 4, -8}, Case{'Q', 2, 4, 4, 0}, Case{'Q', 4, 4, 4, -8}, Case{'p', 4, 3, 5, 0}}) {
    reset();
    double a[64] = {0}, tau[8] = {0, 0, 0, NAN};
    EXPECT_EQ(LAPACKE_dorgbr(102, c.vect, c.m, c.n, c.k, a, 8, tau), c.status) << c.vect << c.m << c.n << c.k;
  }
}

// Row-major queries: the blocked Hessenberg-triangular reduction answers
// before its tests, with the caller's leading dimensions and no copy; the
// eigenvalue driver accepts a one-column VL when no vectors are asked for.
TEST(Frame, GeneralizedRowMajorDepartures) {
  reset();
  double a[64] = {0}, b[64] = {0}, q[64] = {0}, z[64] = {0}, work[4];
  rvn_int seen_lda = 0;
  S.on_core = [&] {
    seen_lda = *static_cast<rvn_int*>(S.arg["lda"]);
    EXPECT_EQ(S.arg["a"], a);
  };
  EXPECT_EQ(LAPACKE_dgghd3_work(101, 'I', 'I', 4, 1, 4, a, 2, b, 4, q, 4, z, 4, work, -1), 0);
  EXPECT_EQ(seen_lda, 2);
  EXPECT_TRUE(S.printed.empty());
  EXPECT_TRUE(S.taken.empty());
  // Not a query: the same lda is refused.
  reset();
  EXPECT_EQ(LAPACKE_dgghd3_work(101, 'I', 'I', 4, 1, 4, a, 2, b, 4, q, 4, z, 4, work, 4), -8);
  EXPECT_EQ(S.core_calls, 0);
  // ggev with jobvl N: ldvl 1 passes and the core receives no VL with
  // leading dimension 1; ggevx too holds ldvl to n only for jobvl V, and
  // to 1 otherwise.
  reset();
  double al[4], ai[4], be[4];
  S.on_core = [&] {
    EXPECT_EQ(S.arg["vl"], nullptr);
    EXPECT_EQ(*static_cast<rvn_int*>(S.arg["ldvl"]), 1);
  };
  EXPECT_EQ(LAPACKE_dggev_work(101, 'N', 'V', 4, a, 4, b, 4, al, ai, be, q, 1, z, 4, work, 4), 0);
  EXPECT_EQ(S.core_calls, 1);
  reset();
  rvn_int ilo, ihi;
  double ls[4], rs[4], an, bn, rce[4], rcv[4];
  EXPECT_EQ(LAPACKE_dggevx_work(101, 'N', 'N', 'V', 'N', 4, a, 4, b, 4, al, ai, be, q, 1, z, 4, &ilo, &ihi, ls, rs,
                                &an, &bn, rce, rcv, work, 4, nullptr, nullptr),
            0);
  EXPECT_EQ(S.core_calls, 1);
  reset();
  EXPECT_EQ(LAPACKE_dggevx_work(101, 'N', 'N', 'V', 'N', 4, a, 4, b, 4, al, ai, be, q, 0, z, 4, &ilo, &ihi, ls, rs,
                                &an, &bn, rce, rcv, work, 4, nullptr, nullptr),
            -15);
  EXPECT_EQ(S.core_calls, 0);
  // The complex block exchange keeps the caller's positions; the real one
  // hands the core the caller's own.
  reset();
  RVN_Complex8 ca[64] = {}, cb[64] = {}, cq[64] = {}, cz[64] = {};
  S.on_core = [&] { *static_cast<rvn_int*>(S.arg["ifst"]) = 9; };
  const rvn_int ifst = 1;
  EXPECT_EQ(LAPACKE_ctgexc_work(102, 0, 0, 4, ca, 4, cb, 4, cq, 4, cz, 4, ifst, 2), 0);
  EXPECT_EQ(ifst, 1);
  reset();
  rvn_int rifst = 1, rilst = 2;
  S.on_core = [&] { EXPECT_EQ(S.arg["ifst"], &rifst); };
  EXPECT_EQ(LAPACKE_dtgexc_work(102, 0, 0, 4, a, 4, b, 4, q, 4, z, 4, &rifst, &rilst, work, 4), 0);
}

}  // namespace

namespace {

// Packed storage: a row-major triangle reaches the core in column-major
// packed order and, for the solvers, only after the right-hand sides.
TEST(Frame, PackedCopiesAreReordered) {
  reset();
  LAPACKE_set_nancheck(1);
  double ap[6] = {1, 2, 3, 4, 5, 6}, b[6] = {1, 2, 3, 4, 5, 6};
  std::vector<double> seen;
  S.on_core = [&] {
    const double* c = static_cast<double*>(S.arg["ap"]);
    seen.assign(c, c + 6);
    EXPECT_NE(c, ap);
  };
  EXPECT_EQ(LAPACKE_dppsv(101, 'U', 3, 2, ap, b, 2), 0);
  EXPECT_EQ(seen, (std::vector<double>{1, 2, 4, 3, 5, 6}));
  ASSERT_EQ(S.taken.size(), 2u);
  EXPECT_EQ(S.taken[0].bytes, 3 * 2 * sizeof(double)) << "b first";
  EXPECT_EQ(S.taken[1].bytes, 6 * sizeof(double)) << "then the packed triangle";
  // Written back in row-major packed order.
  EXPECT_EQ(std::vector<double>(ap, ap + 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  // n <= 0: one element.
  reset();
  EXPECT_EQ(LAPACKE_dpptrf_work(101, 'L', 0, ap), 0);
  ASSERT_EQ(S.taken.size(), 1u);
  EXPECT_EQ(S.taken[0].bytes, sizeof(double));
}

// RFP storage: converted in and straight back gives the caller's array.
TEST(Frame, RfpCopiesRoundTrip) {
  for (rvn_int n : {4, 5})
    for (char transr : {'N', 'T'}) {
      reset();
      std::vector<double> a(n * (n + 1) / 2), before;
      for (size_t k = 0; k < a.size(); ++k) a[k] = 1 + k;
      before = a;
      bool copied = false;
      S.on_core = [&] { copied = S.arg["a"] != a.data(); };
      EXPECT_EQ(LAPACKE_dpftri(101, transr, 'U', n, a.data()), 0);
      EXPECT_TRUE(copied);
      EXPECT_EQ(a, before) << n << transr;
      ASSERT_EQ(S.taken.size(), 1u);
      EXPECT_EQ(S.taken[0].bytes, a.size() * sizeof(double));
    }
}

// Error bounds: the core's column-major nrhs x n_err_bnds bounds reach a
// row-major caller with each right-hand side's bounds together, for the
// positive-definite and the Hermitian refinement alike.
TEST(Frame, ErrorBoundsComeBackByRightHandSide) {
  for (bool hermitian : {false, true}) {
    reset();
    LAPACKE_set_nancheck(0);
    const rvn_int n = 2, nrhs = 4, nerr = 3;
    std::vector<double> a(4, 1), af(4, 1), s(2, 1), b(8, 1), x(8, 1), berr(4), params(1), norm(12, -1), comp(12, -1);
    std::vector<RVN_Complex16> za(4), zaf(4), zb(8), zx(8);
    rvn_int ipiv[2] = {1, 2};
    double rcond;
    S.on_core = [&] {
      auto* cn = static_cast<double*>(S.arg["err_bnds_norm"]);
      auto* cc = static_cast<double*>(S.arg["err_bnds_comp"]);
      for (int i = 0; i < nrhs; ++i)
        for (int j = 0; j < nerr; ++j) cn[i + j * nrhs] = 10 * i + j, cc[i + j * nrhs] = 100 + 10 * i + j;
    };
    if (hermitian)
      EXPECT_EQ(LAPACKE_zherfsx(101, 'U', 'N', n, nrhs, za.data(), 2, zaf.data(), 2, ipiv, s.data(), zb.data(), 4,
                                zx.data(), 4, &rcond, berr.data(), nerr, norm.data(), comp.data(), 0, params.data()),
                0);
    else
      EXPECT_EQ(LAPACKE_dporfsx(101, 'U', 'N', n, nrhs, a.data(), 2, af.data(), 2, s.data(), b.data(), 4, x.data(), 4,
                                &rcond, berr.data(), nerr, norm.data(), comp.data(), 0, params.data()),
                0);
    for (int i = 0; i < nrhs; ++i)
      for (int j = 0; j < nerr; ++j) {
        EXPECT_EQ(norm[3 * i + j], 10 * i + j) << hermitian;
        EXPECT_EQ(comp[3 * i + j], 100 + 10 * i + j) << hermitian;
      }
    // The copies hold nrhs x n_err_bnds reals, after B and X (and A and
    // its factor in the Hermitian routine).
    const size_t first = hermitian ? 2 + 4 : 2 + 2;
    ASSERT_EQ(S.taken.size(), first + 2);
    EXPECT_EQ(S.taken[first].bytes, 12 * sizeof(double));
    EXPECT_EQ(S.taken[first + 1].bytes, 12 * sizeof(double));
    LAPACKE_set_nancheck(1);
  }
}

// The flipped path hands the caller's array over with the other letter.
TEST(Frame, PositiveDefiniteFlip) {
  for (auto [layout, given, wanted] : {std::tuple<int, char, char>{101, 'U', 'l'}, {101, 'l', 'u'}, {102, 'U', 'U'}}) {
    reset();
    RVN_Complex16 a[9] = {};
    char seen = 0;
    S.on_core = [&] {
      seen = *static_cast<char*>(S.arg["uplo"]);
      EXPECT_EQ(S.arg["a"], a);
    };
    EXPECT_EQ(LAPACKE_zpotrf(layout, given, 3, a, 3), 0);
    EXPECT_EQ(seen, wanted);
    EXPECT_TRUE(S.taken.empty());
  }
}

// Expert drivers: what goes back to a row-major caller follows fact and
// the letter the core leaves behind equed.
TEST(Frame, ExpertDriversCopyBackByFactAndEqued) {
  struct Case { char fact; char equed_after; bool ab_back, afb_back, b_back; };
  for (Case c : {Case{'E', 'B', true, true, false}, Case{'E', 'N', false, true, false}, Case{'N', 'N', false, true, false},
                 Case{'F', 'R', false, false, true}, Case{'F', 'N', false, false, false}, Case{'X', 'B', false, false, false}}) {
    reset();
    LAPACKE_set_nancheck(0);
    const rvn_int n = 3, kl = 1, ku = 1, nrhs = 2;
    std::vector<double> ab(3 * n, 7), afb(4 * n, 7), b(n * nrhs, 7), x(n * nrhs, 7), r(n), cs(n), ferr(2), berr(2);
    rvn_int ipiv[3];
    char equed = 'N';
    double rcond, rpivot = -1;
    S.on_core = [&] {
      *static_cast<char*>(S.arg["equed"]) = c.equed_after;
      for (const char* name : {"ab", "afb", "b", "x"}) {
        auto* p = static_cast<double*>(S.arg[name]);
        const rvn_int ld = *static_cast<rvn_int*>(S.arg[std::string("ld") + name]);
        for (rvn_int j = 0; j < n; ++j)
          for (rvn_int i = 0; i < ld; ++i) p[i + j * ld] = 1;
      }
      static_cast<double*>(S.arg["work"])[0] = 0.5;
    };
    EXPECT_EQ(LAPACKE_dgbsvx(101, c.fact, 'N', n, kl, ku, nrhs, ab.data(), n, afb.data(), n, ipiv, &equed, r.data(),
                             cs.data(), b.data(), nrhs, x.data(), nrhs, &rcond, ferr.data(), berr.data(), &rpivot),
              0);
    EXPECT_EQ(ab[1] == 1, c.ab_back) << c.fact << c.equed_after;
    EXPECT_EQ(afb[2] == 1, c.afb_back) << c.fact << c.equed_after;  // band row 0 of column 2
    EXPECT_EQ(b[0] == 1, c.b_back) << c.fact << c.equed_after;
    EXPECT_EQ(x[0], 1);
    EXPECT_EQ(rpivot, 0.5);
    LAPACKE_set_nancheck(1);
  }
}

// The pivot growth of the band expert driver: from the first work
// element when the core ran, 0 when the middle level returned before it,
// untouched when the work array could not be had.
TEST(Frame, BandExpertDriverPivotGrowth) {
  struct Case { rvn_int ldx; int fail_at; rvn_int status; float rpivot; };
  for (Case c : {Case{2, -1, 0, 0.25f}, Case{1, -1, -19, 0.0f}, Case{2, 2, -1011, 0.0f}, Case{2, 0, -1010, -1.0f}}) {
    reset();
    LAPACKE_set_nancheck(0);
    S.fail_at = c.fail_at;
    std::vector<RVN_Complex8> ab(64), afb(64), b(64), x(64);
    std::vector<float> r(8), cs(8), ferr(8), berr(8);
    rvn_int ipiv[8];
    char equed = 'N';
    float rcond, rpivot = -1;
    S.on_core = [&] { static_cast<float*>(S.arg["rwork"])[0] = 0.25f; };
    EXPECT_EQ(LAPACKE_cgbsvx(101, 'N', 'N', 3, 1, 1, 2, ab.data(), 3, afb.data(), 3, ipiv, &equed, r.data(), cs.data(),
                             b.data(), 2, x.data(), c.ldx, &rcond, ferr.data(), berr.data(), &rpivot),
              c.status);
    EXPECT_EQ(rpivot, c.rpivot) << c.status;
    LAPACKE_set_nancheck(1);
  }
}

}  // namespace

namespace {

// The meaningful part of a bounded-pivoting factor's e: e[1..] for an
// upper factor, e[0..n-2] for a lower one.
TEST(Frame, FactorOffDiagonalNanCheckSkipsTheUnusedEntry) {
  struct Case { char uplo; int nan_at; rvn_int status; };
  for (Case c : {Case{'U', 0, 0}, Case{'U', 3, -6}, Case{'L', 3, 0}, Case{'L', 0, -6}}) {
    reset();
    LAPACKE_set_nancheck(1);
    double a[16] = {0}, e[4] = {1, 1, 1, 1};
    rvn_int ipiv[4] = {1, 2, 3, 4};
    e[c.nan_at] = NAN;
    EXPECT_EQ(LAPACKE_dsytri_3(102, c.uplo, 4, a, 4, e, ipiv), c.status) << c.uplo << " " << c.nan_at;
    reset();
    double rcond;
    EXPECT_EQ(LAPACKE_dsycon_3(102, c.uplo, 4, a, 4, e, ipiv, 1.0, &rcond), c.status == 0 ? 0 : -6);
  }
}

// Row-major selected eigenvectors: of z only the columns the core
// reports in m go back, at most the columns of the copy.
TEST(Frame, SelectedEigenvectorsCopyBackTheColumnsComputed) {
  struct Case { rvn_int m; int written; };
  for (Case c : {Case{2, 2}, Case{0, 0}, Case{9, 4}, Case{-1, 0}}) {
    reset();
    double a[16] = {0}, w[4], z[16];
    std::fill(z, z + 16, -7.0);
    rvn_int m = 0, ifail[4];
    S.on_core = [&] {
      if (*static_cast<rvn_int*>(S.arg["lwork"]) == -1) return;
      auto* zt = static_cast<double*>(S.arg["z"]);
      for (int k = 0; k < 16; ++k) zt[k] = 1.0;
      *static_cast<rvn_int*>(S.arg["m"]) = c.m;
    };
    EXPECT_EQ(LAPACKE_dsyevx(101, 'V', 'A', 'U', 4, a, 4, 0, 0, 1, 4, 0, &m, w, z, 4, ifail), 0);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_EQ(z[i * 4 + j], j < c.written ? 1.0 : -7.0) << c.m << " at " << i << "," << j;
  }
}

// Copies as wide as the caller's rows: the core receives ld_t = lda and
// only the n x n square is read and written.
TEST(Frame, WideCopiesKeepTheCallersRowLength) {
  reset();
  RVN_Complex16 a[4 * 7];
  for (auto& v : a) v = {5, 5};
  rvn_int ipiv[4] = {1, 2, 3, 4};
  rvn_int seen = 0;
  S.on_core = [&] {
    seen = *static_cast<rvn_int*>(S.arg["lda"]);
    auto* at = static_cast<RVN_Complex16*>(S.arg["a"]);
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 7; ++i) at[i + j * 7] = {1, 0};
  };
  EXPECT_EQ(LAPACKE_zhetri2x(101, 'U', 4, a, 7, ipiv, 2), 0);
  EXPECT_EQ(seen, 7);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 7; ++j) EXPECT_EQ(a[i * 7 + j].real, j < 4 ? 1.0 : 5.0) << i << "," << j;
}

// Row swaps of a symmetric matrix refuse a row-major lda below n before
// any row moves; column-major calls leave it to the core.
TEST(Frame, SymmetricRowSwapsTestTheLeadingDimension) {
  reset();
  double a[16] = {0};
  EXPECT_EQ(LAPACKE_dsyswapr(101, 'U', 4, a, 3, 1, 2), -5);
  EXPECT_EQ(S.core_calls, 0);
  ASSERT_EQ(S.printed.size(), 1u);
  EXPECT_EQ(S.printed[0], "Wrong parameter 5 in LAPACKE_dsyswapr_work\n");
  reset();
  EXPECT_EQ(LAPACKE_dsyswapr(102, 'U', 4, a, 3, 1, 2), 0);
  EXPECT_EQ(S.core_calls, 1);
}

// The Aasen solve has no row-major query short cut: its query gets the
// copies, and b comes back unchanged.
TEST(Frame, AasenSolveQueriesThroughTheCopies) {
  reset();
  double a[16] = {0}, b[8], q = 0;
  for (int k = 0; k < 8; ++k) b[k] = k;
  rvn_int ipiv[4] = {1, 2, 3, 4};
  S.on_core = [&] { EXPECT_NE(S.arg["b"], static_cast<void*>(b)); };
  EXPECT_EQ(LAPACKE_dsytrs_aa_work(101, 'L', 4, 2, a, 4, ipiv, b, 2, &q, -1), 0);
  EXPECT_EQ(S.taken.size(), 2u);
  EXPECT_EQ(q, S.query_answer);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(b[k], k);
}

}  // namespace

namespace {

// Divide-and-conquer SVD, row-major jobz O: only the vectors that do not
// overwrite a are copied (vt when m >= n, u otherwise), and the bound for
// the other leading dimension is 1.
TEST(Frame, DivideAndConquerSvdCopiesByJob) {
  struct Case { rvn_int m, n, ldu, ldvt; bool u, vt; rvn_int rows; };
  for (Case c : {Case{5, 3, 1, 3, false, true, 3}, Case{3, 5, 3, 1, true, false, 3}}) {
    reset();
    RVN_Complex16 a[25], u[25], vt[25];
    double s[5];
    bool got_u = false, got_vt = false;
    S.on_core = [&] {
      got_u = S.arg["u"] != nullptr, got_vt = S.arg["vt"] != nullptr;
      EXPECT_EQ(*static_cast<rvn_int*>(S.arg[c.u ? "ldu" : "ldvt"]), c.rows);
    };
    EXPECT_EQ(LAPACKE_zgesdd_work(101, 'O', c.m, c.n, a, 5, s, u, c.ldu, vt, c.ldvt, a, 64, s, nullptr), 0);
    EXPECT_EQ(got_u, c.u);
    EXPECT_EQ(got_vt, c.vt);
    ASSERT_EQ(S.taken.size(), 2u);
    EXPECT_EQ(S.taken[1].bytes, 3 * 3 * sizeof(RVN_Complex16));
  }
}

}  // namespace

namespace {

// The general norm in row-major order: the core reads the caller's array
// as the transpose, with the counts and the one/infinity letters
// exchanged; only the exchanged infinity norm takes a work array, the
// middle level's own, whatever work the caller gave.
TEST(Frame, GeneralNormExchangesLetters) {
  struct Case { int layout; char norm; char core; rvn_int m, n; size_t taken; };
  for (Case c : {Case{101, 'O', 'i', 4, 3, 1}, Case{101, '1', 'i', 4, 3, 1}, Case{101, 'I', '1', 4, 3, 0},
                 Case{101, 'M', 'M', 4, 3, 0}, Case{101, 'f', 'f', 4, 3, 0}, Case{102, 'I', 'I', 3, 4, 1},
                 Case{102, 'O', 'O', 3, 4, 0}}) {
    for (bool middle : {false, true}) {
      reset();
      double a[64] = {0}, caller_work[8];
      char seen = 0;
      rvn_int seen_m = 0, seen_n = 0;
      void* seen_work = nullptr;
      S.on_core = [&] {
        seen = *static_cast<char*>(S.arg["norm"]);
        seen_m = *static_cast<rvn_int*>(S.arg["m"]);
        seen_n = *static_cast<rvn_int*>(S.arg["n"]);
        seen_work = S.arg["work"];
        EXPECT_EQ(S.arg["a"], a);
      };
      const double v = middle ? LAPACKE_dlange_work(c.layout, c.norm, 3, 4, a, 5, caller_work)
                              : LAPACKE_dlange(c.layout, c.norm, 3, 4, a, 5);
      SCOPED_TRACE(std::string(1, c.norm) + (middle ? " middle " : " high ") + std::to_string(c.layout));
      EXPECT_EQ(v, S.value_answer);
      EXPECT_EQ(seen, c.core);
      EXPECT_EQ(seen_m, c.m);
      EXPECT_EQ(seen_n, c.n);
      if (c.layout == 101) {
        ASSERT_EQ(S.taken.size(), c.taken);
        if (c.taken) EXPECT_EQ(S.taken[0].bytes, 4 * sizeof(double)) << "max(1, n) of the caller's n";
        EXPECT_EQ(seen_work, c.taken ? S.taken[0].block : nullptr) << "the caller's work is never used";
      } else if (middle) {
        EXPECT_EQ(seen_work, caller_work);
      } else {
        ASSERT_EQ(S.taken.size(), c.taken);
        if (c.taken) EXPECT_EQ(S.taken[0].bytes, 3 * sizeof(double)) << "max(1, m)";
      }
      EXPECT_EQ(S.released.size(), S.taken.size());
    }
  }
  // The middle level's own array that cannot be had: 0.0, printed with
  // the middle-level name.
  reset();
  S.fail_at = 0;
  double a[16] = {0};
  EXPECT_EQ(LAPACKE_dlange(101, 'O', 3, 4, a, 4), 0.0);
  EXPECT_EQ(S.core_calls, 0);
  ASSERT_EQ(S.printed.size(), 1u);
  EXPECT_EQ(S.printed[0], "Not enough memory to allocate work array in LAPACKE_dlange_work\n");
}

// The trapezoid norm: the row-major copy receives the m x n trapezoid
// only (the unit diagonal left out), nothing beyond the m rows is read.
TEST(Frame, TrapezoidNormCopiesTheTrapezoid) {
  struct Case { char uplo, diag; rvn_int m, n; };
  for (Case c : {Case{'U', 'N', 2, 5}, Case{'u', 'U', 2, 5}, Case{'L', 'N', 5, 2}, Case{'L', 'U', 5, 3},
                 Case{'U', 'N', 4, 4}, Case{'L', 'N', 2, 5}}) {
    reset();
    const rvn_int lda = c.n + 1;
    std::vector<double> a(c.m * lda);
    for (size_t k = 0; k < a.size(); ++k) a[k] = 1 + static_cast<double>(k);
    const rvn_int ldt = std::max<rvn_int>(1, c.m);
    S.on_core = [&] {
      const double* got = static_cast<double*>(S.arg["a"]);
      EXPECT_EQ(*static_cast<rvn_int*>(S.arg["lda"]), ldt);
      for (rvn_int i = 0; i < c.m; ++i)
        for (rvn_int j = 0; j < c.n; ++j) {
          const bool in = c.uplo == 'L' ? (c.diag == 'U' ? i > j : i >= j) : (c.diag == 'U' ? j > i : j >= i);
          if (in) EXPECT_EQ(got[i + j * ldt], a[i * lda + j]) << i << "," << j;
        }
    };
    EXPECT_EQ(LAPACKE_dlantr(101, 'M', c.uplo, c.diag, c.m, c.n, a.data(), lda), S.value_answer);
    ASSERT_EQ(S.taken.size(), 1u);
    EXPECT_EQ(S.taken[0].bytes, ldt * std::max(c.m, c.n) * sizeof(double));
  }
  // The NaN check covers the leading triangle only.
  reset();
  double a[10] = {1, 2, 3, 4, NAN, 0, 6, 7, 8, 9};  // row-major 2 x 5, NaN right of the triangle
  EXPECT_EQ(LAPACKE_dlantr(101, 'M', 'U', 'N', 2, 5, a, 5), S.value_answer);
  a[6] = NAN;  // (1, 1)
  EXPECT_EQ(LAPACKE_dlantr(101, 'M', 'U', 'N', 2, 5, a, 5), -7.0);
}

// Scaling by type: each type letter examines its own region, an exact
// upper-case byte; the row-major leading-dimension test reports -9.
TEST(Frame, ScalingChecksTheRegionOfItsType) {
  struct Case { int layout; char type; rvn_int i, j; bool found; };
  // A 4 x 4 matrix with lda 4; (i, j) is the poisoned element.
  const std::vector<Case> cases = {
      {102, 'G', 3, 0, true},  {102, 'g', 3, 0, false}, {102, 'L', 3, 0, true}, {102, 'L', 0, 3, false},
      {102, 'U', 0, 3, true},  {102, 'U', 3, 0, false}, {102, 'H', 1, 0, true}, {102, 'H', 2, 0, false},
      {101, 'L', 3, 0, true},  {101, 'L', 0, 3, false}, {101, 'U', 0, 3, true}, {101, 'U', 3, 0, false},
      {101, 'H', 1, 0, true},  {101, 'H', 2, 0, false}, {101, 'H', 0, 3, true}, {102, 'x', 0, 0, false}};
  for (const Case& c : cases) {
    reset();
    double a[16];
    for (double& v : a) v = 1;
    a[c.layout == 101 ? c.i * 4 + c.j : c.i + c.j * 4] = NAN;
    const rvn_int st = LAPACKE_dlascl(c.layout, c.type, 0, 0, 1.0, 2.0, 4, 4, a, 4);
    EXPECT_EQ(st, c.found ? -9 : 0) << c.layout << " " << c.type << " " << c.i << "," << c.j;
    EXPECT_TRUE(S.printed.empty());
  }
  // Band storage: the row-major copy holds the stored rows.
  for (auto [type, rows] : {std::pair<char, rvn_int>{'b', 3}, {'q', 4}, {'z', 8}, {'G', 5}}) {
    reset();
    double a[64] = {0};
    EXPECT_EQ(LAPACKE_dlascl_work(101, type, 2, 3, 1.0, 2.0, 5, 4, a, 4), 0);
    ASSERT_EQ(S.taken.size(), 1u);
    EXPECT_EQ(S.taken[0].bytes, rows * 4 * sizeof(double)) << type;
  }
  reset();
  double a[16] = {0};
  EXPECT_EQ(LAPACKE_dlascl_work(101, 'G', 0, 0, 1.0, 2.0, 4, 4, a, 3), -9);
  ASSERT_EQ(S.printed.size(), 1u);
  EXPECT_EQ(S.printed[0], "Wrong parameter 9 in LAPACKE_dlascl_work\n");
}

// The block reflector's V: both blocks converted by their own rules, the
// unit diagonal and the opposite triangle neither examined nor
// converted; k above V's extent refused by either level, for either
// direct; an unknown pair of letters hands the core a cleared copy.
TEST(Frame, BlockReflectorV) {
  struct Case { char storev, direct; rvn_int tri_row, tri_col, gen_row, gen_col; };
  // side L, m = 5, n = 3, k = 2: V is 5 x 2 ('C') or 2 x 5 ('R').
  for (Case c : {Case{'C', 'F', 0, 0, 2, 0}, Case{'C', 'B', 3, 0, 0, 0}, Case{'R', 'F', 0, 0, 0, 2},
                 Case{'R', 'B', 0, 3, 0, 0}}) {
    const rvn_int rows = c.storev == 'C' ? 5 : 2, cols = c.storev == 'C' ? 2 : 5, ldv = cols;
    std::vector<double> v(rows * ldv);
    for (size_t q = 0; q < v.size(); ++q) v[q] = 1 + static_cast<double>(q);
    const bool lower = (c.storev == 'C') == (c.direct == 'F');
    auto in_tri = [&](rvn_int i, rvn_int j) {  // strictly inside the unit triangle's stored part
      const rvn_int ti = i - c.tri_row, tj = j - c.tri_col;
      if (ti < 0 || tj < 0 || ti >= 2 || tj >= 2) return false;
      return lower ? ti > tj : tj > ti;
    };
    auto in_unit_block = [&](rvn_int i, rvn_int j) {
      const rvn_int ti = i - c.tri_row, tj = j - c.tri_col;
      return ti >= 0 && tj >= 0 && ti < 2 && tj < 2;
    };
    double t[4] = {1, 2, 3, 4}, cc[15] = {0}, work[8];
    // Examination: a NaN on the unit diagonal or in the opposite triangle is never reported.
    for (rvn_int i = 0; i < rows; ++i)
      for (rvn_int j = 0; j < cols; ++j) {
        reset();
        std::vector<double> p = v;
        p[i * ldv + j] = NAN;
        const rvn_int want = in_unit_block(i, j) && !in_tri(i, j) ? 0 : -9;
        EXPECT_EQ(LAPACKE_dlarfb(101, 'L', 'N', c.direct, c.storev, 5, 3, 2, p.data(), ldv, t, 2, cc, 3), want)
            << c.storev << c.direct << " " << i << "," << j;
      }
    reset();
    S.on_core = [&] {
      const double* got = static_cast<double*>(S.arg["v"]);
      EXPECT_EQ(*static_cast<rvn_int*>(S.arg["ldv"]), rows);
      for (rvn_int i = 0; i < rows; ++i)
        for (rvn_int j = 0; j < cols; ++j)
          if (!in_unit_block(i, j) || in_tri(i, j)) EXPECT_EQ(got[i + j * rows], v[i * ldv + j]) << i << "," << j;
    };
    EXPECT_EQ(LAPACKE_dlarfb_work(101, 'L', 'N', c.direct, c.storev, 5, 3, 2, v.data(), ldv, t, 2, cc, 3, work, 3), 0);
    EXPECT_EQ(S.core_calls, 1);
  }
  // k = 3 above the extent of a 'C' V with side R and n = 2, for both directs.
  for (char direct : {'F', 'B'}) {
    double v[16] = {0}, t[16] = {0}, cc[16] = {0}, work[16];
    reset();
    EXPECT_EQ(LAPACKE_dlarfb(102, 'R', 'N', direct, 'C', 4, 2, 3, v, 4, t, 3, cc, 4), -8);
    ASSERT_EQ(S.printed.size(), 1u);
    EXPECT_EQ(S.printed[0], "Wrong parameter 8 in LAPACKE_dlarfb\n");
    EXPECT_TRUE(S.taken.empty());
    reset();
    EXPECT_EQ(LAPACKE_dlarfb_work(101, 'R', 'N', direct, 'C', 4, 2, 3, v, 3, t, 3, cc, 2, work, 4), -8);
    ASSERT_EQ(S.printed.size(), 1u);
    EXPECT_EQ(S.printed[0], "Wrong parameter 8 in LAPACKE_dlarfb_work\n");
    EXPECT_EQ(S.taken.size(), 3u) << "after the three copies";
    EXPECT_EQ(S.released.size(), 3u);
    EXPECT_EQ(S.core_calls, 0);
    EXPECT_EQ(cc[0], 0);
    // With the switch off, column-major goes to the core.
    reset();
    LAPACKE_set_nancheck(0);
    EXPECT_EQ(LAPACKE_dlarfb(102, 'R', 'N', direct, 'C', 4, 2, 3, v, 4, t, 3, cc, 4), 0);
    EXPECT_EQ(S.core_calls, 1);
    LAPACKE_set_nancheck(1);
  }
  // An unknown storev: the copy of V is cleared, the work array sized by side.
  reset();
  double v[4] = {5, 5, 5, 5}, t[4] = {0}, cc[16] = {0};
  S.on_core = [&] {
    EXPECT_EQ(static_cast<double*>(S.arg["v"])[0], 0.0);
    EXPECT_EQ(*static_cast<rvn_int*>(S.arg["ldwork"]), 3);
  };
  EXPECT_EQ(LAPACKE_dlarfb(101, 'L', 'N', 'F', 'X', 4, 3, 2, v, 1, t, 2, cc, 3), 0);
  ASSERT_EQ(S.taken.size(), 4u);
  EXPECT_EQ(S.taken[0].bytes, 2 * 3 * sizeof(double)) << "max(1, k) x n";
}

// The d and c reflector forwarders get an explicit hidden length of 1.
TEST(Frame, ReflectorForwardersGetAHiddenLength) {
  reset();
  double c[16] = {0}, v[4] = {0}, work[4];
  int32_t seen = 0;
  S.on_core = [&] { seen = static_cast<int32_t>(reinterpret_cast<intptr_t>(S.arg["side_len"])); };
  EXPECT_EQ(LAPACKE_dlarfx_work(102, 'L', 2, 2, v, 0.5, c, 2, work), 0);
  EXPECT_EQ(seen, 1);
  seen = 0;
  RVN_Complex8 cc[4] = {}, cv[2] = {}, cw[2];
  EXPECT_EQ(LAPACKE_clarfx(101, 'R', 2, 2, cv, RVN_Complex8{0.5f, 0}, cc, 2, cw), 0);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(S.core, "clarfx");
}

// Inverse iteration: H is only read; the vector blocks are converted in
// for initial vectors only, and back whenever they were taken.
TEST(Frame, InverseIterationCopies) {
  struct Case { char job, initv; bool vl, vr; };
  for (Case c : {Case{'B', 'U', true, true}, Case{'L', 'N', true, false}, Case{'R', 'U', false, true}}) {
    reset();
    double h[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9}, wr[3] = {1, 2, 3}, wi[3] = {0, 0, 0};
    double vl[6] = {1, 2, 3, 4, 5, 6}, vr[6] = {1, 2, 3, 4, 5, 6};
    rvn_int select[3] = {1, 1, 0}, m = 0, ifl[2], ifr[2];
    const double h0[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    S.on_core = [&] {
      for (const char* name : {"vl", "vr"}) {
        double* got = static_cast<double*>(S.arg[name]);
        const bool taken = name[1] == 'l' ? c.vl : c.vr;
        if (!taken) {
          EXPECT_EQ(got, nullptr);
          continue;
        }
        if (c.initv == 'U') EXPECT_EQ(got[1], 3.0) << "row-major (1, 0) of an n x mm block";
        for (int k = 0; k < 6; ++k) got[k] = 50 + k;
      }
      static_cast<double*>(S.arg["h"])[0] = -1;
    };
    EXPECT_EQ(LAPACKE_dhsein(101, c.job, 'Q', c.initv, select, 3, h, 3, wr, wi, vl, 2, vr, 2, 2, &m, ifl, ifr), 0);
    EXPECT_EQ(std::memcmp(h, h0, sizeof h), 0) << "h is never written back";
    if (c.vl) EXPECT_EQ(vl[1], 53.0);
    if (c.vr) EXPECT_EQ(vr[1], 53.0);
    ASSERT_GE(S.taken.size(), 1u);
    EXPECT_EQ(S.taken[0].bytes, 3 * 5 * sizeof(double)) << "max(1, n) x max(1, n + 2)";
  }
  // n = 0: two doubles of work; complex: one real and one element.
  reset();
  LAPACKE_set_nancheck(0);
  double dummy[4];
  rvn_int m = 0, sel[1], ifl[1], ifr[1];
  EXPECT_EQ(LAPACKE_dhsein(102, 'N', 'Q', 'N', sel, 0, dummy, 1, dummy, dummy, dummy, 1, dummy, 1, 0, &m, ifl, ifr), 0);
  ASSERT_EQ(S.taken.size(), 1u);
  EXPECT_EQ(S.taken[0].bytes, 2 * sizeof(double));
  reset();
  RVN_Complex8 ch[2], cw[2];
  EXPECT_EQ(LAPACKE_chsein(102, 'N', 'Q', 'N', sel, 0, ch, 1, cw, ch, 1, ch, 1, 0, &m, ifl, ifr), 0);
  ASSERT_EQ(S.taken.size(), 2u);
  EXPECT_EQ(S.taken[0].bytes, sizeof(float));
  EXPECT_EQ(S.taken[1].bytes, sizeof(RVN_Complex8));
  LAPACKE_set_nancheck(1);
}

// The expert driver's copies go back by fact and by the letter the core
// left at equed; the error bounds (no leading dimension of their own)
// come back as nrhs x n_err_bnds row-major arrays.
TEST(Frame, ExpertDriverCopiesBackByTheCoresLetter) {
  struct Case { char fact, left; bool a, af, b; };
  for (Case c : {Case{'E', 'B', true, true, false}, Case{'E', 'N', false, true, false}, Case{'N', 'N', false, true, false},
                 Case{'F', 'N', false, false, false}, Case{'F', 'R', false, false, true}}) {
    reset();
    LAPACKE_set_nancheck(0);
    double a[4] = {1, 2, 3, 4}, af[4] = {1, 2, 3, 4}, b[2] = {1, 2}, x[2] = {0, 0}, r[2], cc[2], rcond, ferr, berr, rp;
    rvn_int ipiv[2];
    char equed = 'N';
    S.on_core = [&] {
      *static_cast<char*>(S.arg["equed"]) = c.left;
      for (const char* name : {"a", "af", "b", "x"})
        for (int k = 0; k < 2; ++k) static_cast<double*>(S.arg[name])[k] = 90 + k;
      static_cast<double*>(S.arg["work"])[0] = 0.75;
    };
    EXPECT_EQ(LAPACKE_dgesvx(101, c.fact, 'N', 2, 1, a, 2, af, 2, ipiv, &equed, r, cc, b, 1, x, 1, &rcond, &ferr, &berr, &rp), 0);
    SCOPED_TRACE(std::string(1, c.fact) + c.left);
    EXPECT_EQ(a[0] == 90, c.a);
    EXPECT_EQ(af[0] == 90, c.af);
    EXPECT_EQ(b[0] == 90, c.b);
    EXPECT_EQ(x[0], 90);
    EXPECT_EQ(rp, 0.75);
    LAPACKE_set_nancheck(1);
  }
  reset();
  LAPACKE_set_nancheck(0);
  double a[4] = {0}, af[4] = {0}, b[4] = {0}, x[4] = {0}, r[2], cc[2], rcond, rpvgrw, berr[2], params[1];
  double norm[6] = {0}, comp[6] = {0};
  rvn_int ipiv[2];
  char equed = 'N';
  S.on_core = [&] {
    EXPECT_NE(S.arg["err_bnds_norm"], norm);
    EXPECT_EQ(*static_cast<rvn_int*>(S.arg["n_err_bnds"]), 3) << "the caller's count";
    double* e = static_cast<double*>(S.arg["err_bnds_norm"]);
    for (int k = 0; k < 6; ++k) e[k] = k;  // column-major 2 x 3
  };
  EXPECT_EQ(LAPACKE_dgesvxx(101, 'N', 'N', 2, 2, a, 2, af, 2, ipiv, &equed, r, cc, b, 2, x, 2, &rcond, &rpvgrw, berr,
                            3, norm, comp, 0, params),
            0);
  EXPECT_EQ(norm[5], 5.0) << "(1, 2)";
  EXPECT_EQ(norm[2], 4.0) << "(0, 2)";
  EXPECT_EQ(norm[1], 2.0) << "(0, 1)";
  ASSERT_EQ(S.taken.size(), 2u + 6u);
  EXPECT_EQ(S.taken[2 + 4].bytes, 2 * 3 * sizeof(double));
  LAPACKE_set_nancheck(1);
}

// The symmetric and Hermitian extra-precise drivers: A goes back only
// when the core equilibrated it itself (fact E, equed Y), B only when a
// given factorisation came with scaled data (fact F, equed Y), the factor
// whenever the core computed it; X and the error bounds always.
TEST(Frame, SymmetricExtraPreciseCopiesBackByTheCoresLetter) {
  struct Case { char fact, left; bool a, af, b; };
  for (bool hermitian : {false, true})
    for (Case c : {Case{'E', 'Y', true, true, false}, Case{'e', 'y', true, true, false}, Case{'E', 'N', false, true, false},
                   Case{'N', 'Y', false, true, false}, Case{'F', 'Y', false, false, true}, Case{'F', 'N', false, false, false}}) {
      reset();
      LAPACKE_set_nancheck(0);
      SCOPED_TRACE(std::string(hermitian ? "zhesvxx " : "dsysvxx ") + c.fact + c.left);
      double a[4] = {1, 2, 3, 4}, af[4] = {1, 2, 3, 4}, b[2] = {1, 2}, x[2] = {0, 0};
      RVN_Complex16 za[4] = {}, zaf[4] = {}, zb[2] = {}, zx[2] = {};
      double s[2] = {1, 1}, rcond, rpvgrw, berr, params[1], norm[3] = {0}, comp[3] = {0};
      rvn_int ipiv[2];
      char equed = 'N';
      S.on_core = [&] {
        *static_cast<char*>(S.arg["equed"]) = c.left;
        for (const char* name : {"a", "af", "b", "x"})
          for (int k = 0; k < 2; ++k) {
            if (hermitian) static_cast<RVN_Complex16*>(S.arg[name])[k] = RVN_Complex16{90.0 + k, 0};
            else static_cast<double*>(S.arg[name])[k] = 90 + k;
          }
        for (int k = 0; k < 3; ++k) static_cast<double*>(S.arg["err_bnds_comp"])[k] = 7 + k;
      };
      const rvn_int st =
          hermitian ? LAPACKE_zhesvxx(101, c.fact, 'U', 2, 1, za, 2, zaf, 2, ipiv, &equed, s, zb, 1, zx, 1, &rcond, &rpvgrw,
                                      &berr, 3, norm, comp, 0, params)
                    : LAPACKE_dsysvxx(101, c.fact, 'U', 2, 1, a, 2, af, 2, ipiv, &equed, s, b, 1, x, 1, &rcond, &rpvgrw,
                                      &berr, 3, norm, comp, 0, params);
      EXPECT_EQ(st, 0);
      EXPECT_EQ(equed, c.left) << "the core writes the caller's letter";
      EXPECT_EQ((hermitian ? za[0].real : a[0]) == 90, c.a);
      EXPECT_EQ((hermitian ? zaf[0].real : af[0]) == 90, c.af);
      EXPECT_EQ((hermitian ? zb[0].real : b[0]) == 90, c.b);
      EXPECT_EQ(hermitian ? zx[0].real : x[0], 90);
      EXPECT_EQ(comp[2], 9.0) << "one right-hand side: its three bounds in a row";
      LAPACKE_set_nancheck(1);
    }
}

// Packed and full triangles: a full matrix written by the core comes
// back as the requested triangle only; the packed copy is one block.
TEST(Frame, PackedToFullWritesOnlyTheTriangle) {
  for (char uplo : {'U', 'L'}) {
    reset();
    double ap[6] = {1, 2, 3, 4, 5, 6}, a[9];
    for (double& v : a) v = -1;
    S.on_core = [&] {
      double* full = static_cast<double*>(S.arg["a"]);
      for (int k = 0; k < 9; ++k) full[k] = 10 + k;  // the core writes the whole copy
    };
    EXPECT_EQ(LAPACKE_dtpttr(101, uplo, 3, ap, a, 3), 0);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const bool in = uplo == 'U' ? j >= i : i >= j;
        if (in) EXPECT_EQ(a[i * 3 + j], 10 + i + 3 * j) << uplo << " " << i << "," << j;
        else EXPECT_EQ(a[i * 3 + j], -1) << "outside the triangle " << uplo << " " << i << "," << j;
      }
    ASSERT_EQ(S.taken.size(), 2u);
    EXPECT_EQ(S.taken[1].bytes, 6 * sizeof(double)) << "max(1, n) max(2, n + 1) / 2";
  }
}

// The packed-block moves, written by hand: what the core receives on
// each path, the statuses the layer gives itself and the names it prints
// them with.
struct block_call {
  int layout;
  char uplo, trans;
  rvn_int i, j, rows, cols, lda;
};
rvn_int arg_int(const char* name) { return *static_cast<rvn_int*>(S.arg[name]); }
char arg_letter(const char* name) { return *static_cast<char*>(S.arg[name]); }

// Row-major calls reach the column-major core on the caller's arrays with
// the other triangle and the block's corner and extent exchanged;
// column-major calls pass everything as given.
TEST(PackedBlocks, RowMajorExchangesTheBlock) {
  struct Case { block_call c; char uplo; rvn_int i, j, rows, cols; };
  const Case cases[] = {
      {{101, 'U', 'N', 2, 3, 1, 4, 4}, 'l', 3, 2, 4, 1},
      {{101, 'l', 'T', 2, 3, 1, 4, 4}, 'u', 3, 2, 4, 1},
      {{102, 'U', 'N', 2, 3, 1, 4, 4}, 'U', 2, 3, 1, 4},
      {{102, 'x', 'N', 2, 3, 1, 4, 4}, 'x', 2, 3, 1, 4},  // the core's to judge
  };
  double ap[15] = {0}, a[32] = {0};
  float sap[15] = {0}, sa[32] = {0};
  RVN_Complex8 cap[15] = {}, ca[32] = {};
  for (const Case& k : cases) {
    const block_call& c = k.c;
    const std::function<rvn_int()> calls[] = {
        [&] { return LAPACKE_rvn_dtpunpack_work(c.layout, c.uplo, c.trans, 5, ap, c.i, c.j, c.rows, c.cols, a, c.lda); },
        [&] { return LAPACKE_rvn_dtppack_work(c.layout, c.uplo, c.trans, 5, ap, c.i, c.j, c.rows, c.cols, a, c.lda); },
        [&] { return LAPACKE_rvn_stpunpack(c.layout, c.uplo, c.trans, 5, sap, c.i, c.j, c.rows, c.cols, sa, c.lda); },
        [&] { return LAPACKE_rvn_ctppack(c.layout, c.uplo, c.trans, 5, cap, c.i, c.j, c.rows, c.cols, ca, c.lda); },
    };
    for (const auto& call : calls) {
      reset();
      S.info_answer = -4;
      S.on_core = [&] {
        EXPECT_EQ(arg_letter("uplo"), k.uplo);
        EXPECT_EQ(arg_letter("trans"), c.trans);
        EXPECT_EQ(arg_int("i"), k.i);
        EXPECT_EQ(arg_int("j"), k.j);
        EXPECT_EQ(arg_int("rows"), k.rows);
        EXPECT_EQ(arg_int("cols"), k.cols);
        EXPECT_EQ(arg_int("lda"), c.lda);
        EXPECT_TRUE(S.arg["a"] == a || S.arg["a"] == sa || S.arg["a"] == ca) << "the caller's A";
      };
      EXPECT_EQ(call(), -5) << "info shifted";
      ASSERT_EQ(S.core_calls, 1);
      EXPECT_TRUE(S.taken.empty());
      EXPECT_TRUE(S.printed.empty());
    }
  }
}

// The layer's own statuses and their messages: a bad layout (both
// levels), a bad triangle letter in row-major (not for the double complex
// unpack, which leaves it to the core), and A's leading dimension against
// A's columns, which trans exchanges with its rows.
TEST(PackedBlocks, StatusesAndTheirNames) {
  struct Case {
    const char* routine;  // precision and name
    block_call c;
    bool middle;
    rvn_int status;
    const char* printed;  // "" when the core is reached
  };
  const Case cases[] = {
      {"dtppack", {103, 'U', 'N', 1, 1, 5, 3, 4}, false, -1, "Wrong parameter 1 in LAPACKE_dtppack\n"},
      {"dtppack", {0, 'U', 'N', 1, 1, 5, 3, 4}, true, -1, "Wrong parameter 1 in LAPACKE_dtppack_work\n"},
      {"dtppack", {101, 'x', 'N', 1, 1, 5, 3, 4}, true, -2, "Wrong parameter 2 in LAPACKE_dtppack_work\n"},
      {"dtppack", {101, 'U', 'T', 1, 1, 5, 3, 4}, true, -11, "Wrong parameter 11 in LAPACKE_dtppack_work\n"},
      {"dtppack", {101, 'U', 'N', 1, 1, 5, 3, 4}, true, 0, ""},
      {"ztppack", {101, 'x', 'N', 1, 1, 5, 3, 4}, false, -2, "Wrong parameter 2 in LAPACKE_ztppack_work\n"},
      {"dtpunpack", {103, 'U', 'N', 1, 1, 5, 3, 4}, false, -1, "Wrong parameter 1 in LAPACKE_dtpunpack\n"},
      {"dtpunpack", {101, 'U', 'T', 1, 1, 5, 3, 4}, true, -11, "Wrong parameter 11 in LAPACKE_dtpunpack_work\n"},
      {"ctpunpack", {101, 'U', 'T', 1, 1, 5, 3, 4}, true, -11, "Wrong parameter 11 in LAPACKE_ctpunpack_work\n"},
      {"ztpunpack", {101, 'U', 'T', 1, 1, 5, 3, 4}, true, -11, "Wrong parameter 11 in LAPACKE_ztpunpack_work\n"},
      {"ztpunpack", {101, 'x', 'N', 1, 1, 5, 3, 4}, true, 0, ""},
      {"ztpunpack", {0, 'U', 'N', 1, 1, 5, 3, 4}, true, -1, "Wrong parameter 1 in LAPACKE_ztpunpack_work\n"},
      // The single-precision unpack names itself for its layout and
      // leading-dimension statuses, its letter status without the prefix.
      {"stpunpack", {0, 'U', 'N', 1, 1, 5, 3, 4}, true, -1, "Wrong parameter 1 in LAPACKE_rvn_stpunpack_work\n"},
      {"stpunpack", {101, 'U', 'T', 1, 1, 5, 3, 4}, true, -11, "Wrong parameter 11 in LAPACKE_rvn_stpunpack_work\n"},
      {"stpunpack", {101, 'x', 'N', 1, 1, 5, 3, 4}, true, -2, "Wrong parameter 2 in LAPACKE_stpunpack_work\n"},
      {"stpunpack", {103, 'U', 'N', 1, 1, 5, 3, 4}, false, -1, "Wrong parameter 1 in LAPACKE_stpunpack\n"},
  };
  float s[64] = {0};
  double d[64] = {0};
  RVN_Complex8 c8[64] = {};
  RVN_Complex16 z[64] = {};
  for (const Case& k : cases) {
    reset();
    const block_call& c = k.c;
    const std::string r = k.routine;
    rvn_int got = 99;
#define T_BLOCK_CALL(p, buf)                                                                                  \
  if (r == #p "tppack")                                                                                       \
    got = k.middle ? LAPACKE_rvn_##p##tppack_work(c.layout, c.uplo, c.trans, 5, buf, c.i, c.j, c.rows, c.cols, buf, c.lda) \
                   : LAPACKE_rvn_##p##tppack(c.layout, c.uplo, c.trans, 5, buf, c.i, c.j, c.rows, c.cols, buf, c.lda);  \
  if (r == #p "tpunpack")                                                                                     \
    got = k.middle ? LAPACKE_rvn_##p##tpunpack_work(c.layout, c.uplo, c.trans, 5, buf, c.i, c.j, c.rows, c.cols, buf, c.lda) \
                   : LAPACKE_rvn_##p##tpunpack(c.layout, c.uplo, c.trans, 5, buf, c.i, c.j, c.rows, c.cols, buf, c.lda);
    T_BLOCK_CALL(s, s)
    T_BLOCK_CALL(d, d)
    T_BLOCK_CALL(c, c8)
    T_BLOCK_CALL(z, z)
#undef T_BLOCK_CALL
    SCOPED_TRACE(r + (k.middle ? "_work " : " ") + std::to_string(c.layout) + " " + c.uplo + c.trans);
    EXPECT_EQ(got, k.status);
    if (*k.printed) {
      ASSERT_EQ(S.printed.size(), 1u);
      EXPECT_EQ(S.printed[0], k.printed);
      EXPECT_EQ(S.core_calls, 0);
    } else {
      EXPECT_TRUE(S.printed.empty());
      EXPECT_EQ(S.core_calls, 1);
    }
    EXPECT_EQ(S.taken.size(), S.released.size());
  }
}

// The high levels check only their input, silently: A (as the block's
// orientation shapes it) for pack, AP with its diagonal for unpack.
TEST(PackedBlocks, NanChecksOfTheInput) {
  for (int layout : {101, 102}) {
    double a[16], ap[10];
    const auto fill = [&] {
      for (double& v : a) v = 1;
      for (double& v : ap) v = 1;
    };
    // Pack, trans T: A is cols x rows = 2 x 3; (1, 2) is inside it.
    fill();
    a[layout == 101 ? 1 * 4 + 2 : 1 + 2 * 4] = NAN;
    reset();
    EXPECT_EQ(LAPACKE_rvn_dtppack(layout, 'U', 'T', 4, ap, 1, 1, 3, 2, a, 4), -10);
    EXPECT_EQ(S.core_calls, 0);
    ap[0] = NAN;
    a[layout == 101 ? 1 * 4 + 2 : 1 + 2 * 4] = 1;
    reset();
    EXPECT_EQ(LAPACKE_rvn_dtppack(layout, 'U', 'T', 4, ap, 1, 1, 3, 2, a, 4), 0) << "AP is not checked";
    // Unpack: a NaN on AP's diagonal (element 0 in every storage).
    fill();
    ap[0] = NAN;
    reset();
    EXPECT_EQ(LAPACKE_rvn_dtpunpack(layout, 'L', 'N', 4, ap, 1, 1, 3, 2, a, 4), -5);
    EXPECT_TRUE(S.printed.empty());
    EXPECT_EQ(S.core_calls, 0);
    fill();
    a[0] = NAN;
    reset();
    EXPECT_EQ(LAPACKE_rvn_dtpunpack(layout, 'L', 'N', 4, ap, 1, 1, 3, 2, a, 4), 0) << "A is not checked";
  }
}

// The double complex unpack in row-major order converts A and AP into
// column-major copies (A: max(1, rows of A) x columns of A; AP: one
// packed block), hands the core those with the letter unchanged, and
// converts A back; either allocation failing gives -1011 with whatever
// was taken released.
TEST(PackedBlocks, DoubleComplexUnpackThroughCopies) {
  RVN_Complex16 ap[10], a[8];
  for (int k = 0; k < 10; ++k) ap[k] = {1.0 + k, 0.5};
  for (int k = 0; k < 8; ++k) a[k] = {-1.0 - k, 0};
  reset();
  // Block 2 x 3 held transposed: A is 3 x 2 with lda 2.
  S.on_core = [&] {
    EXPECT_EQ(arg_letter("uplo"), 'U');
    EXPECT_EQ(arg_int("i"), 1);
    EXPECT_EQ(arg_int("j"), 2);
    EXPECT_EQ(arg_int("rows"), 2);
    EXPECT_EQ(arg_int("cols"), 3);
    EXPECT_EQ(arg_int("lda"), 3);
    auto* ca = static_cast<RVN_Complex16*>(S.arg["a"]);
    auto* cap = static_cast<RVN_Complex16*>(S.arg["ap"]);
    EXPECT_NE(static_cast<void*>(ca), static_cast<void*>(a));
    EXPECT_EQ(ca[1].real, a[2].real) << "A converted in";
    // Row-major upper packed rows -> column-major upper packed columns:
    // element (0, 1) is row-major 1, column-major 1; (1, 1) row-major 4,
    // column-major 2.
    EXPECT_EQ(cap[2].real, ap[4].real) << "AP converted in";
    for (int k = 0; k < 6; ++k) ca[k] = {100.0 + k, 0};
  };
  EXPECT_EQ(LAPACKE_rvn_ztpunpack_work(101, 'U', 'T', 4, ap, 1, 2, 2, 3, a, 2), 0);
  ASSERT_EQ(S.taken.size(), 2u);
  EXPECT_EQ(S.taken[0].bytes, 3 * 2 * sizeof(RVN_Complex16));
  EXPECT_EQ(S.taken[1].bytes, 10 * sizeof(RVN_Complex16));
  EXPECT_EQ(S.released, (std::vector<void*>{S.taken[1].block, S.taken[0].block}));
  EXPECT_EQ(a[0].real, 100) << "A converted back";
  EXPECT_EQ(a[1].real, 103);
  EXPECT_EQ(a[2].real, 101);
  EXPECT_EQ(ap[4].real, 5) << "AP is never written";
  for (int fail : {0, 1}) {
    reset();
    S.fail_at = fail;
    EXPECT_EQ(LAPACKE_rvn_ztpunpack_work(101, 'U', 'T', 4, ap, 1, 2, 2, 3, a, 2), -1011);
    ASSERT_EQ(S.printed.size(), 1u);
    EXPECT_EQ(S.printed[0], "Not enough memory to transpose matrix in LAPACKE_ztpunpack_work\n");
    EXPECT_EQ(S.core_calls, 0);
    EXPECT_EQ(S.taken.size(), S.released.size());
  }
}

// The inverse's workspace is sized by the real part of the queried
// element, truncated.
TEST(PackedBlocks, UnpivotedInverseQueryTakesTheRealPart) {
  reset();
  S.query_answer = 41.7;
  RVN_Complex16 a[16] = {};
  EXPECT_EQ(LAPACKE_rvn_zgetrinp(102, 4, a, 4), 0);
  ASSERT_EQ(S.taken.size(), 1u);
  EXPECT_EQ(S.taken[0].bytes, 41 * sizeof(RVN_Complex16));
}

}  // namespace

// The RFP solve by its scale factor, row-major: zero (comparing equal to
// zero, -0 included) takes only b's copy and hands the core NULL for a;
// any other value, NaN and a purely imaginary one included, takes a's
// copy too, of order m from the left and n from the right. b comes back
// from its copy in every case.
TEST(Frame, RfpSolveCopiesByScaleFactor) {
  struct Case { double re, im; char side; size_t blocks; rvn_int order; };
  const double nan = std::nan("");
  LAPACKE_set_nancheck(0);
  for (Case c : {Case{0, 0, 'L', 1, 0}, Case{-0.0, 0, 'L', 1, 0}, Case{nan, 0, 'L', 2, 3}, Case{0, 1, 'L', 2, 3},
                 Case{0, nan, 'R', 2, 2}, Case{2, 0, 'R', 2, 2}})
    for (bool complex : {false, true}) {
      if (complex ? false : c.im != 0) continue;
      reset();
      const rvn_int m = 3, n = 2;
      double a[6] = {1, 2, 3, 4, 5, 6}, b[6] = {7, 7, 7, 7, 7, 7};
      RVN_Complex16 za[6] = {}, zb[6] = {};
      S.on_core = [&] {
        EXPECT_EQ(S.arg["a"] == nullptr, c.blocks == 1) << c.re << "+" << c.im << "i";
        if (complex) for (int k = 0; k < 6; ++k) static_cast<RVN_Complex16*>(S.arg["b"])[k] = {50.0 + k, 0};
        else for (int k = 0; k < 6; ++k) static_cast<double*>(S.arg["b"])[k] = 50 + k;
      };
      const rvn_int st = complex ? LAPACKE_ztfsm(101, 'N', c.side, 'U', 'N', 'N', m, n, RVN_Complex16{c.re, c.im}, za, zb, n)
                                 : LAPACKE_dtfsm(101, 'N', c.side, 'U', 'N', 'N', m, n, c.re, a, b, n);
      EXPECT_EQ(st, 0);
      EXPECT_EQ(S.core_calls, 1);
      ASSERT_EQ(S.taken.size(), c.blocks) << c.re << "+" << c.im << "i " << c.side;
      const size_t elem = complex ? sizeof(RVN_Complex16) : sizeof(double);
      EXPECT_EQ(S.taken[0].bytes, m * n * elem) << "b's copy first";
      if (c.blocks == 2) EXPECT_EQ(S.taken[1].bytes, c.order * (c.order + 1) / 2 * elem);
      // Column-major copy (i + 3 j) back into row-major b (2 i + j).
      EXPECT_EQ(complex ? zb[1].real : b[1], 53.0);
    }
  LAPACKE_set_nancheck(1);
}

// Row-major Schur-form eigenvectors: vl and vr are copied by side, filled
// from the caller only for howmny B, and only the m columns the core
// reports come back; the complex members write T back, the real ones
// never do.
TEST(Frame, SchurEigenvectorsCopiesBySideAndHowmny) {
  struct Case { char side, howmny; rvn_int m; bool vl, vr; };
  for (Case c : {Case{'B', 'B', 2, true, true}, Case{'R', 'S', 1, false, true}, Case{'l', 'A', 2, true, false},
                 Case{'B', 'S', 9, true, true}})
    for (bool complex : {false, true}) {
      reset();
      const rvn_int n = 2, mm = 2;
      double t[4] = {1, 2, 0, 3}, vl[4] = {-1, -2, -3, -4}, vr[4] = {-1, -2, -3, -4};
      RVN_Complex16 zt[4] = {{1, 0}, {2, 0}, {0, 0}, {3, 0}}, zvl[4] = {{-1, 0}, {-2, 0}, {-3, 0}, {-4, 0}}, zvr[4];
      std::copy(zvl, zvl + 4, zvr);
      rvn_int select[2] = {1, 1}, m = 0;
      S.on_core = [&] {
        for (const char* name : {"vl", "vr"}) {
          void* got = S.arg[name];
          if (!(name[1] == 'l' ? c.vl : c.vr)) {
            EXPECT_EQ(got, nullptr) << name;
            continue;
          }
          if (c.howmny == 'B') EXPECT_EQ(complex ? static_cast<RVN_Complex16*>(got)[1].real : static_cast<double*>(got)[1], -3.0)
              << name << ": row-major (1, 0) converted in";
          for (int k = 0; k < 4; ++k) {
            if (complex) static_cast<RVN_Complex16*>(got)[k] = {50.0 + k, 0};
            else static_cast<double*>(got)[k] = 50 + k;
          }
        }
        if (complex) static_cast<RVN_Complex16*>(S.arg["t"])[0] = {9, 9};
        else static_cast<double*>(S.arg["t"])[0] = 9;  // the real members' copy of T
        *static_cast<rvn_int*>(S.arg["m"]) = c.m;
      };
      const rvn_int st = complex ? LAPACKE_ztrevc(101, c.side, c.howmny, select, n, zt, n, zvl, mm, zvr, mm, mm, &m)
                                 : LAPACKE_dtrevc(101, c.side, c.howmny, select, n, t, n, vl, mm, vr, mm, mm, &m);
      EXPECT_EQ(st, 0);
      const rvn_int cols = std::min<rvn_int>(c.m, mm);
      for (int w = 0; w < 2; ++w) {
        const bool used = w == 0 ? c.vl : c.vr;
        for (int i = 0; i < 2; ++i)
          for (int j = 0; j < 2; ++j) {
            const double got = complex ? (w == 0 ? zvl : zvr)[i * 2 + j].real : (w == 0 ? vl : vr)[i * 2 + j];
            const double want = used && j < cols ? 50 + i + 2 * j : -1.0 - (i * 2 + j);
            EXPECT_EQ(got, want) << c.side << c.howmny << " m " << c.m << (w ? " vr" : " vl") << " at " << i << "," << j;
          }
      }
      if (complex) EXPECT_EQ(zt[0].real, 9.0) << "T goes back";
      else EXPECT_EQ(t[0], 1.0);
    }
}

// Schur-form condition numbers, high level: job E takes no workspace and
// hands the core NULL for it with ldwork 1; V and B take iwork (rwork)
// then work of max(1, n) rows; row-major vl and vr are copied for E and B
// only.
TEST(Frame, SchurConditionNumbersWorkspaceByJob) {
  struct Case { char job; bool work; bool vectors_copied; };
  for (Case c : {Case{'E', false, true}, Case{'v', true, false}, Case{'B', true, true}})
    for (int layout : {102, 101}) {
      reset();
      const rvn_int n = 3;
      double t[9] = {1, 0, 0, 0, 2, 0, 0, 0, 3}, vl[9] = {}, vr[9] = {}, s[3], sep[3];
      rvn_int select[3] = {1, 1, 1}, m = 0;
      S.on_core = [&] {
        EXPECT_EQ(S.arg["work"] != nullptr, c.work) << c.job;
        EXPECT_EQ(S.arg["iwork"] != nullptr, c.work) << c.job;
        EXPECT_EQ(*static_cast<rvn_int*>(S.arg["ldwork"]), c.job == 'E' ? 1 : n);
        if (layout == 101) {
          EXPECT_EQ(S.arg["vl"] != nullptr, c.vectors_copied);
          EXPECT_EQ(S.arg["vr"] != nullptr, c.vectors_copied);
        }
      };
      EXPECT_EQ(LAPACKE_dtrsna(layout, c.job, 'A', select, n, t, n, vl, n, vr, n, s, sep, n, &m), 0);
      const size_t copies = layout == 101 ? (c.vectors_copied ? 3 : 1) : 0;
      ASSERT_EQ(S.taken.size(), (c.work ? 2 : 0) + copies);
      if (c.work) {
        EXPECT_EQ(S.taken[0].bytes, 2 * (n - 1) * sizeof(rvn_int)) << "iwork first";
        EXPECT_EQ(S.taken[1].bytes, n * (n + 6) * sizeof(double));
      }
    }
}

namespace {

// The tall-skinny factorisations of one element type, both levels, on
// a 3 x 4 matrix with lda 4 (valid in either layout).
template <class T> struct tall_skinny {
  const char* name;
  rvn_int (*high)(int, rvn_int, rvn_int, T*, rvn_int, T*, rvn_int);
  rvn_int (*middle)(int, rvn_int, rvn_int, T*, rvn_int, T*, rvn_int, T*, rvn_int);
  rvn_int run(int layout, void* a, void* t, rvn_int tsize) const {
    return high(layout, 3, 4, static_cast<T*>(a), 4, static_cast<T*>(t), tsize);
  }
  rvn_int run_work(void* a, rvn_int lda, void* t, rvn_int tsize, void* work, rvn_int lwork) const {
    return middle(101, 3, 4, static_cast<T*>(a), lda, static_cast<T*>(t), tsize, static_cast<T*>(work), lwork);
  }
};
template <class F> void for_each_tall_skinny(F&& f) {
  f(tall_skinny<float>{"sgeqr", LAPACKE_sgeqr, LAPACKE_sgeqr_work});
  f(tall_skinny<double>{"dgeqr", LAPACKE_dgeqr, LAPACKE_dgeqr_work});
  f(tall_skinny<RVN_Complex8>{"cgeqr", LAPACKE_cgeqr, LAPACKE_cgeqr_work});
  f(tall_skinny<RVN_Complex16>{"zgeqr", LAPACKE_zgeqr, LAPACKE_zgeqr_work});
  f(tall_skinny<float>{"sgelq", LAPACKE_sgelq, LAPACKE_sgelq_work});
  f(tall_skinny<double>{"dgelq", LAPACKE_dgelq, LAPACKE_dgelq_work});
  f(tall_skinny<RVN_Complex8>{"cgelq", LAPACKE_cgelq, LAPACKE_cgelq_work});
  f(tall_skinny<RVN_Complex16>{"zgelq", LAPACKE_zgelq, LAPACKE_zgelq_work});
}
// Zeroed buffers large enough for any element type.
std::vector<double> zeros() { return std::vector<double>(128, 0.0); }

// The tall-skinny factorisations: a tsize of -1 or -2 asks for the size
// of t, so the high level returns 0 after its query (one core call, no
// work array); any other tsize queries, takes the work array of the
// queried size and calls again. A failed query ends the call in either
// case. t and tsize reach the core as the caller gave them.
TEST(Frame, TallSkinnyFactorisationsEndAfterASizeQuery) {
  for_each_tall_skinny([](const auto& r) {
    for (int layout : {102, 101})
      for (rvn_int tsize : {rvn_int{-1}, rvn_int{-2}, rvn_int{-3}, rvn_int{0}, rvn_int{40}})
        for (rvn_int info : {rvn_int{0}, rvn_int{-2}}) {
          reset();
          S.info_answer = info;
          S.query_answer = 100.9;
          std::vector<double> a = zeros(), t = zeros();
          const bool size_query = tsize == -1 || tsize == -2;
          std::vector<rvn_int> lwork_seen, tsize_seen;
          S.on_core = [&] {
            lwork_seen.push_back(*static_cast<rvn_int*>(S.arg["lwork"]));
            tsize_seen.push_back(*static_cast<rvn_int*>(S.arg["tsize"]));
            EXPECT_EQ(S.arg["t"], t.data()) << "t is the caller's";
          };
          SCOPED_TRACE(std::string(r.name) + " layout " + std::to_string(layout) + " tsize " + std::to_string(tsize));
          EXPECT_EQ(r.run(layout, a.data(), t.data(), tsize), info < 0 ? info - 1 : 0);
          const size_t calls = size_query || info != 0 ? 1 : 2;
          ASSERT_EQ(lwork_seen.size(), calls);
          EXPECT_EQ(lwork_seen[0], -1);
          if (calls == 2) EXPECT_EQ(lwork_seen[1], 100) << "the queried size";
          for (rvn_int k : tsize_seen) EXPECT_EQ(k, tsize);
          // Row-major: the queries run on the caller's a; the real call on a copy.
          EXPECT_EQ(S.taken.size(), calls == 1 ? 0u : layout == 101 ? 2u : 1u);
          EXPECT_EQ(S.taken.size(), S.released.size());
          EXPECT_TRUE(S.printed.empty());
        }
  });
}

// The row-major middle level of the factorisations: a tsize or an lwork
// of -1 or -2 is a query on the caller's a with lda_t = max(1, m), no
// copy; other values copy; lda < n is refused first, even for a query.
TEST(Frame, TallSkinnyFactorisationQueriesInRowMajor) {
  struct Case { rvn_int tsize, lwork, lda; bool query; rvn_int status; };
  static const Case cases[] = {{-1, 64, 4, true, 0},  {-2, 64, 4, true, 0},  {40, -1, 4, true, 0},
                               {40, -2, 4, true, 0},  {-2, -2, 4, true, 0},  {-3, 64, 4, false, 0},
                               {40, -3, 4, false, 0}, {40, 64, 4, false, 0}, {-1, 64, 3, false, -5},
                               {40, -1, 3, false, -5}};
  for_each_tall_skinny([](const auto& r) {
    for (const Case& c : cases) {
      reset();
      std::vector<double> a = zeros(), t = zeros(), work = zeros();
      void* a_seen = nullptr;
      rvn_int lda_seen = 0;
      S.on_core = [&] {
        a_seen = S.arg["a"];
        lda_seen = *static_cast<rvn_int*>(S.arg["lda"]);
      };
      SCOPED_TRACE(std::string(r.name) + " tsize " + std::to_string(c.tsize) + " lwork " + std::to_string(c.lwork));
      EXPECT_EQ(r.run_work(a.data(), c.lda, t.data(), c.tsize, work.data(), c.lwork), c.status);
      if (c.status != 0) {
        EXPECT_EQ(S.core_calls, 0);
        ASSERT_EQ(S.printed.size(), 1u);
        EXPECT_EQ(S.printed[0], std::string("Wrong parameter 5 in LAPACKE_") + r.name + "_work\n");
        continue;
      }
      EXPECT_EQ(S.core_calls, 1);
      EXPECT_EQ(lda_seen, 3) << "max(1, m)";
      EXPECT_EQ(a_seen == a.data(), c.query);
      EXPECT_EQ(S.taken.size(), c.query ? 0u : 1u);
    }
  });
}

// The double complex Schur drivers take bwork only to sort: sort N hands
// the core a null bwork, sort S max(1, n) logicals, released last.
TEST(Frame, ComplexSchurDriversTakeBworkOnlyToSort) {
  struct Case { char sort; rvn_int n; bool bwork; };
  for (bool expert : {false, true})
    for (Case c : {Case{'N', 3, false}, Case{'n', 0, false}, Case{'S', 3, true}, Case{'s', 0, true}}) {
      reset();
      RVN_Complex16 a[16] = {}, w[4], vs[16];
      double rce = 0, rcv = 0;
      rvn_int sdim = 0;
      void* bwork_seen = &sdim;
      S.on_core = [&] { bwork_seen = S.arg["bwork"]; };
      const rvn_int status =
          expert ? LAPACKE_zgeesx(102, 'V', c.sort, nullptr, 'N', c.n, a, 4, &sdim, w, vs, 4, &rce, &rcv)
                 : LAPACKE_zgees(102, 'V', c.sort, nullptr, c.n, a, 4, &sdim, w, vs, 4);
      EXPECT_EQ(status, 0);
      EXPECT_EQ(bwork_seen != nullptr, c.bwork) << c.sort;
      // bwork (when sorting), rwork, work.
      ASSERT_EQ(S.taken.size(), c.bwork ? 3u : 2u);
      if (c.bwork) {
        EXPECT_EQ(S.taken[0].bytes, std::max<rvn_int>(1, c.n) * sizeof(rvn_int));
        EXPECT_EQ(S.released.back(), S.taken[0].block) << "bwork released last";
      }
      EXPECT_EQ(S.taken[c.bwork].bytes, std::max<rvn_int>(1, c.n) * sizeof(double)) << "rwork";
    }
}

// What the double complex SVD drivers hand back from their work arrays
// after the second call: superb from rwork[0 ..] (gesvd, min(m, n) - 1
// values) or iwork[1 ..] (gesvdx, 12 min(m, n) - 1), stat from rwork
// (gesvj 6, gejsv 7, gesvj's stat[0] going in as rwork[0]) and istat
// from iwork (gejsv, 4); nothing past those counts, nothing when the
// call is refused.
TEST(Frame, ComplexSvdDriversHandBackDiagnostics) {
  RVN_Complex16 a[64] = {}, u[64], v[64];
  double s[8], dbuf[64];
  rvn_int ns = 0, ibuf[64];
  const auto fill = [] {
    const bool query = *static_cast<rvn_int*>(S.arg["lwork"]) == -1;
    if (auto it = S.arg.find("rwork"); it != S.arg.end() && it->second) {
      auto* r = static_cast<double*>(it->second);
      if (query) r[0] = 16;
      else for (int k = 0; k < 7; ++k) r[k] = 500 + k;
    }
    if (auto it = S.arg.find("iwork"); it != S.arg.end() && it->second) {
      auto* w = static_cast<rvn_int*>(it->second);
      if (query) w[0] = 48;  // gejsv's queried iwork
      else for (int k = 0; k < 48; ++k) w[k] = 1000 + k;
    }
  };
  struct Case {
    const char* name;
    std::function<rvn_int(int layout, rvn_int lda)> call;
    bool integers;  // the values land in ibuf (else dbuf)
    int first, count;  // the work element of value 0, the values handed back
  };
  const std::vector<Case> cases = {
      {"zgesvd", [&](int l, rvn_int lda) { return LAPACKE_zgesvd(l, 'N', 'N', 5, 4, a, lda, s, u, 1, v, 1, dbuf); },
       false, 0, 3},
      {"zgesvd 1 x 4", [&](int l, rvn_int lda) { return LAPACKE_zgesvd(l, 'N', 'N', 1, 4, a, lda, s, u, 1, v, 1, dbuf); },
       false, 0, 0},
      {"zgesvdx", [&](int l, rvn_int lda) {
         return LAPACKE_zgesvdx(l, 'N', 'N', 'A', 5, 4, a, lda, 0, 0, 0, 0, &ns, s, u, 1, v, 1, ibuf);
       }, true, 1, 47},
      {"zgesvj", [&](int l, rvn_int lda) { return LAPACKE_zgesvj(l, 'G', 'U', 'N', 5, 4, a, lda, s, 0, v, 4, dbuf); },
       false, 0, 6},
      {"zgejsv stat", [&](int l, rvn_int lda) {
         return LAPACKE_zgejsv(l, 'C', 'N', 'N', 'R', 'N', 'N', 5, 4, a, lda, s, u, 1, v, 4, dbuf, ibuf);
       }, false, 0, 7},
      {"zgejsv istat", [&](int l, rvn_int lda) {
         return LAPACKE_zgejsv(l, 'C', 'N', 'N', 'R', 'N', 'N', 5, 4, a, lda, s, u, 1, v, 4, dbuf, ibuf);
       }, true, 0, 4}};
  for (const Case& c : cases)
    for (bool refused : {false, true}) {
      reset();
      for (double& x : dbuf) x = -7;
      for (rvn_int& x : ibuf) x = -7;
      dbuf[0] = 42;  // gesvj's stat[0], handed in
      double rwork0 = 0;
      S.on_core = [&] {
        if (auto it = S.arg.find("rwork"); it != S.arg.end() && it->second) rwork0 = static_cast<double*>(it->second)[0];
        fill();
      };
      // Row-major with lda = 3 < n is refused before the core runs.
      const rvn_int status = c.call(refused ? 101 : 102, refused ? 3 : 5);
      SCOPED_TRACE(std::string(c.name) + (refused ? " refused" : ""));
      if (refused) {
        EXPECT_LT(status, 0);
        EXPECT_EQ(S.core_calls, 0);
        for (rvn_int x : ibuf) EXPECT_EQ(x, -7);
        for (int k = 1; k < 64; ++k) EXPECT_EQ(dbuf[k], -7);
        continue;
      }
      EXPECT_EQ(status, 0);
      if (std::string(c.name) == "zgesvj") EXPECT_EQ(rwork0, 42) << "stat[0] goes in as rwork[0]";
      for (int k = 0; k < 48; ++k) {
        const bool written = k < c.count;
        if (c.integers) EXPECT_EQ(ibuf[k], written ? 1000 + c.first + k : -7) << k;
        else EXPECT_EQ(dbuf[k], written ? 500 + c.first + k : k == 0 ? 42 : -7) << k;
      }
    }
}

}  // namespace
