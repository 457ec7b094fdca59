// The convolution and correlation entries against a spied core: what each
// name variant hands the core, the 32-bit copies and their blocks.
//
// This program defines the core's rvn_conv_* entries and its allocator
// rvn_serv_malloc / rvn_serv_free, which the layer binds to in place of
// the core's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "rvn/core/conv.h"
#include "rvn_conv.h"

namespace {

// ------------------------------------------------------------ the spy
// One word per core argument: integers as themselves, addresses as their
// value, an integer array as its elements (the count the core would read)
// after a marker, or the null marker.
constexpr int64_t kArray = -0x5A5A0001;
constexpr int64_t kNull = -0x5A5A0002;

struct CoreCall {
  std::string entry;
  std::vector<int64_t> words;
};

struct Spy {
  std::vector<CoreCall> calls;
  std::vector<std::string> events;  // "malloc <bytes>", "core", "free <block index>"
  std::vector<void*> blocks;        // every block handed out, in order
  std::vector<int32_t> alignments;
  int fail_at = 0;                  // the nth request from now fails (1 = the next)
  int32_t status = 0;               // what every core entry returns
} spy;

void reset() { spy = Spy{}; }

int64_t addr(const void* p) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(p)); }

void add_array(CoreCall& c, const int32_t* a, int32_t n) {
  if (!a) {
    c.words.push_back(kNull);
    return;
  }
  c.words.push_back(kArray);
  for (int32_t i = 0; i < n; ++i) c.words.push_back(a[i]);
}

// The elements the core reads of a task's arrays (one for a null task,
// whose arrays are one-element copies or null).
int32_t dims_of(void* task) { return task ? static_cast<rvn_conv_task_record*>(task)->dims : 1; }

int32_t finish(CoreCall&& c) {
  spy.events.push_back("core");
  spy.calls.push_back(std::move(c));
  return spy.status;
}

}  // namespace

extern "C" {
void* rvn_serv_malloc(uint64_t bytes, int32_t alignment) {
  spy.events.push_back("malloc " + std::to_string(static_cast<int64_t>(bytes)));
  spy.alignments.push_back(alignment);
  if (spy.fail_at > 0 && --spy.fail_at == 0) return nullptr;
  if (bytes > (uint64_t{1} << 32)) return nullptr;
  void* p = std::aligned_alloc(128, bytes == 0 ? 128 : (bytes + 127) / 128 * 128);
  spy.blocks.push_back(p);
  return p;
}

void rvn_serv_free(void* block) {
  size_t i = 0;
  while (i < spy.blocks.size() && spy.blocks[i] != block) ++i;
  spy.events.push_back("free " + std::to_string(i));
  std::free(block);
}

int32_t rvn_conv_newtask(void** task, int32_t job, int32_t method, int32_t mode, int32_t domain, int32_t precision,
                         int32_t dims, const int32_t* xs, const int32_t* ys, const int32_t* zs) {
  CoreCall c{"newtask", {addr(task), job, method, mode, domain, precision, dims}};
  add_array(c, xs, dims);
  add_array(c, ys, dims);
  add_array(c, zs, dims);
  return finish(std::move(c));
}

int32_t rvn_conv_newtaskx(void** task, int32_t job, int32_t method, int32_t mode, int32_t domain,
                          int32_t precision, int32_t dims, const int32_t* xs, const int32_t* ys, const int32_t* zs,
                          const void* x, const int32_t* xstride) {
  CoreCall c{"newtaskx", {addr(task), job, method, mode, domain, precision, dims}};
  add_array(c, xs, dims);
  add_array(c, ys, dims);
  add_array(c, zs, dims);
  c.words.push_back(addr(x));
  add_array(c, xstride, dims);
  return finish(std::move(c));
}

int32_t rvn_conv_exec(void* task, const void* x, const int32_t* xs, const void* y, const int32_t* ys, void* z,
                      const int32_t* zs) {
  const int32_t n = dims_of(task);
  CoreCall c{"exec", {addr(task), addr(x)}};
  add_array(c, xs, n);
  c.words.push_back(addr(y));
  add_array(c, ys, n);
  c.words.push_back(addr(z));
  add_array(c, zs, n);
  return finish(std::move(c));
}

int32_t rvn_conv_execx(void* task, const void* y, const int32_t* ys, void* z, const int32_t* zs) {
  const int32_t n = dims_of(task);
  CoreCall c{"execx", {addr(task), addr(y)}};
  add_array(c, ys, n);
  c.words.push_back(addr(z));
  add_array(c, zs, n);
  return finish(std::move(c));
}

int32_t rvn_conv_edittask(void* task, int32_t code, const int32_t* value) {
  CoreCall c{"edittask", {addr(task), code}};
  add_array(c, value, code == RVN_CONV_EDIT_START || code == RVN_CONV_EDIT_DECIMATION ? dims_of(task) : 1);
  return finish(std::move(c));
}

int32_t rvn_conv_copytask(void** copy, void* source) { return finish(CoreCall{"copytask", {addr(copy), addr(source)}}); }

int32_t rvn_conv_deletetask(void** task) { return finish(CoreCall{"deletetask", {addr(task)}}); }
}

namespace {

// ------------------------------------------------------------ fixture
// The values every row is called with, chosen so that narrowing shows:
// a 2-dimensional task reads two elements of each array, 2^32 + 5 becomes
// 5, and a scalar 2^32 + 7 becomes 7.
struct Values {
  rvn_conv_task_record two{2};
  rvn_conv_task_record one{1};
  rvn_conv_task task2 = &two;
  rvn_conv_task task1 = &one;
  rvn_conv_task handle = nullptr;
  rvn_int mode = (rvn_int{1} << 32) + 1;
  rvn_int dims = (rvn_int{1} << 32) + 2;
  rvn_int array[3] = {(rvn_int{1} << 32) + 5, -3, 99};
  rvn_int scalar = (rvn_int{1} << 32) + 7;
  double in[4] = {};
  double in2[4] = {};
  double out[4] = {};
} v;

// Arguments of a row in each convention, by kind.
#define ARG_C_TASKN(k, n) , v.task2
#define ARG_C_TASK1(k, n) , v.task1
#define ARG_C_TASKV(k, n) , v.task2
#define ARG_C_LOW(k, n) , v.mode
#define ARG_C_COUNT(k, n) , v.dims
#define ARG_C_NARROW(k, n) , v.array
#define ARG_C_ONE(k, n) , v.scalar
#define ARG_C_CONST(k, n)
#define ARG_F_TASKN(k, n) , &v.task2
#define ARG_F_TASK1(k, n) , &v.task1
#define ARG_F_TASKV(k, n) , &v.task2
#define ARG_F_LOW(k, n) , &v.mode
#define ARG_F_COUNT(k, n) , &v.dims
#define ARG_F_NARROW ARG_C_NARROW
#define ARG_F_ONE(k, n) , &v.scalar
#define ARG_F_CONST ARG_C_CONST
#define ARG_(cv, k, n) RVN_PP_CAT(ARG_##cv##_, RVN_CVK_STEP(k))(k, n)
#define ARGC_(k, n) ARG_(C, k, n)
#define ARGF_(k, n) ARG_(F, k, n)
#define ARGS_C(...) RVN_CVK_DROP(RVN_PP_FOR_EACH(ARGC_, RVN_PP_NOTHING, __VA_ARGS__))
#define ARGS_F(...) RVN_CVK_DROP(RVN_PP_FOR_EACH(ARGF_, RVN_PP_NOTHING, __VA_ARGS__))

struct Row {
  std::string name;
  std::vector<std::function<int32_t()>> variants;  // C, lower, UPPER_, lower_
};

// A data argument is passed as an untyped address: each entry's own
// parameter type receives it.
struct AnyAddr {
  void* p;
  template <class T>
  operator T*() const {
    return static_cast<T*>(p);
  }
};

// Addresses by argument name: the handle variable or the data.
#define ARG_C_ADDR(k, n) , addr_arg(#n)
#define ARG_F_ADDR ARG_C_ADDR
AnyAddr addr_arg(const std::string& name) {
  if (name == "task" || name == "newtask") return {&v.handle};
  if (name == "x") return {v.in};
  if (name == "y") return {v.in2};
  return {v.out};
}

#define RVN_CONV(M, l, U, core, ...)                                                   \
  Row{#M,                                                                             \
      {[] { return M(ARGS_C(__VA_ARGS__)); }, [] { return l(ARGS_F(__VA_ARGS__)); }, \
       [] { return U##_(ARGS_F(__VA_ARGS__)); }, [] { return l##_(ARGS_F(__VA_ARGS__)); }}},
const std::vector<Row> kRows = {
#include "vsl/conv.def"
};

// What the core must receive for a routine name, from the routine's
// description: the job and precision of the name, the form's argument list.
CoreCall expected(const std::string& name) {
  const bool conv = name.find("Conv") != std::string::npos;
  const int64_t job = conv ? 1 : 2;
  const size_t at = name.find(conv ? "Conv" : "Corr");
  const std::string form = name.substr(at + 4);
  const char p = at == 4 ? name[3] : 0;
  const int64_t dom = (p == 'c' || p == 'z') ? 2 : 1, prec = (p == 'd' || p == 'z') ? 2 : 1;
  const std::vector<int64_t> arr = {kArray, 5, -3}, one = {kArray, 7};
  const int64_t h = addr(&v.handle), t2 = addr(v.task2), t1 = addr(v.task1);
  const int64_t x = addr(v.in), y = addr(v.in2), z = addr(v.out);
  CoreCall c;
  auto add = [&](std::initializer_list<std::vector<int64_t>> parts) {
    for (const auto& part : parts) c.words.insert(c.words.end(), part.begin(), part.end());
  };
  if (form.rfind("NewTask", 0) == 0) {
    const bool one_dim = form.find("1D") != std::string::npos, with_x = form.find('X') != std::string::npos;
    c.entry = with_x ? "newtaskx" : "newtask";
    const auto& a = one_dim ? one : arr;
    add({{h, job, 1, 1, dom, prec, one_dim ? 1 : 2}, a, a, a});
    if (with_x) add({{x}, a});
  } else if (form.rfind("Exec", 0) == 0) {
    const bool one_dim = form.find("1D") != std::string::npos, with_x = form.find('X') != std::string::npos;
    c.entry = with_x ? "execx" : "exec";
    const auto& a = one_dim ? one : arr;
    const int64_t t = one_dim ? t1 : t2;
    if (with_x) {
      add({{t, y}, a, {z}, a});
    } else {
      add({{t, x}, a, {y}, a, {z}, a});
    }
  } else if (form == "CopyTask") {
    c.entry = "copytask";
    add({{h, t2}});
  } else if (form == "DeleteTask") {
    c.entry = "deletetask";
    add({{h}});
  } else {
    c.entry = "edittask";
    if (form == "SetMode") add({{t2, 3}, one});
    if (form == "SetInternalPrecision") add({{t2, 9}, one});
    if (form == "SetStart") add({{t2, 5}, arr});
    if (form == "SetDecimation") add({{t2, 6}, arr});
  }
  return c;
}

// Every name of every row makes the one core call its description asks
// for, returns the core's status, and releases every block it took.
TEST(ConvSpy, EveryNameMakesItsCoreCall) {
  ASSERT_EQ(kRows.size(), 76u);
  const char* variant_names[] = {"C", "lower", "UPPER_", "lower_"};
  for (const Row& row : kRows) {
    const CoreCall want = expected(row.name);
    ASSERT_FALSE(want.words.empty()) << row.name;
    for (size_t i = 0; i < row.variants.size(); ++i) {
      SCOPED_TRACE(row.name + " " + variant_names[i]);
      reset();
      spy.status = -1234 - static_cast<int32_t>(i);
      EXPECT_EQ(row.variants[i](), spy.status);
      ASSERT_EQ(spy.calls.size(), 1u);
      EXPECT_EQ(spy.calls[0].entry, want.entry);
      EXPECT_EQ(spy.calls[0].words, want.words);
      // Blocks: every one requested before the core call at 128 bytes,
      // released after it in the order made.
      std::vector<std::string> order;
      for (size_t b = 0; b < spy.blocks.size(); ++b) order.push_back("malloc 8");
      order.push_back("core");
      for (size_t b = 0; b < spy.blocks.size(); ++b) order.push_back("free " + std::to_string(b));
      EXPECT_EQ(spy.events, order);
      for (int32_t a : spy.alignments) EXPECT_EQ(a, 128);
    }
  }
}

// Element narrowing: the low 32 bits as a signed value, no saturation.
TEST(ConvSpy, ElementsKeepTheirLow32Bits) {
  struct Case {
    rvn_int in;
    int32_t out;
  } cases[] = {{(rvn_int{1} << 32) + 5, 5},
               {rvn_int{1} << 31, INT32_MIN},
               {-1, -1},
               {6442450943, INT32_MAX},
               {-3, -3},
               {INT64_MIN, 0},
               {rvn_int{1} << 32, 0}};
  rvn_conv_task_record rec{static_cast<int32_t>(std::size(cases))};
  std::vector<rvn_int> start;
  std::vector<int64_t> want = {addr(&rec), 5, kArray};
  for (const Case& c : cases) {
    start.push_back(c.in);
    want.push_back(c.out);
  }
  reset();
  vslConvSetStart(&rec, start.data());
  ASSERT_EQ(spy.calls.size(), 1u);
  EXPECT_EQ(spy.calls[0].words, want);
  // Scalars of the one-dimensional forms, both conventions.
  for (const Case& c : cases) {
    reset();
    rvn_conv_task h = nullptr;
    const rvn_int mode = 0;
    vsldCorrNewTask1D(&h, 0, c.in, 3, 7);
    vsldcorrnewtask1d_(&h, &mode, &c.in, &c.in, &c.in);
    ASSERT_EQ(spy.calls.size(), 2u);
    EXPECT_EQ(spy.calls[0].words[8], c.out);
    for (int k : {8, 10, 12}) EXPECT_EQ(spy.calls[1].words[k], c.out);
    EXPECT_TRUE(spy.blocks.empty());
  }
}

// The count of elements read and the blocks requested, for counts from
// the dimension argument and from the task record.
TEST(ConvSpy, CopiesHoldExactlyTheCount) {
  rvn_int shape[4] = {5, 3, 7, 11};
  struct Case {
    rvn_int dims;
    std::string request;   // bytes asked for each non-null array
    int64_t core_dims;
  } cases[] = {
      {3, "malloc 12", 3},
      {(rvn_int{1} << 32) + 2, "malloc 8", 2},
      {0, "malloc 0", 0},
      {-1, "malloc -4", -1},
      {rvn_int{1} << 31, "malloc -8589934592", INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dims);
    reset();
    rvn_conv_task h = nullptr;
    vsldConvNewTask(&h, 0, c.dims, shape, nullptr, shape);
    ASSERT_EQ(spy.calls.size(), 1u);
    EXPECT_EQ(spy.calls[0].words[6], c.core_dims);
    // Null y shape: no request, null to the core; x and z requested in order.
    ASSERT_GE(spy.events.size(), 3u);
    EXPECT_EQ(spy.events[0], c.request);
    EXPECT_EQ(spy.events[1], c.request);
    EXPECT_EQ(spy.events[2], "core");
    const int32_t n = static_cast<int32_t>(c.core_dims);
    std::vector<int64_t> xs = {kArray};
    for (int32_t i = 0; i < n; ++i) xs.push_back(shape[i]);
    // A block that could not be had for no elements goes on as null.
    if (spy.blocks.size() < 2) xs = {kNull};
    const auto& w = spy.calls[0].words;
    EXPECT_EQ(std::vector<int64_t>(w.begin() + 7, w.begin() + 7 + xs.size()), xs);
    EXPECT_EQ(w[7 + xs.size()], kNull);
    // Released after the call, only what was obtained.
    EXPECT_EQ(spy.events.size(), 3 + spy.blocks.size());
  }
}

// A block that cannot be had for elements that must be copied: no core
// call, the blocks obtained released, the core's memory status.
TEST(ConvSpy, FailedCopyReleasesAndSkipsTheCore) {
  rvn_int a[2] = {4, 4};
  rvn_conv_task_record rec{2};
  double d[4];
  rvn_conv_task h = nullptr;
  struct Case {
    const char* what;
    int fail_at;
    std::function<int32_t()> call;
    std::vector<std::string> events;
  } cases[] = {
      {"newtask, y shape", 2, [&] { return vslzCorrNewTask(&h, 0, 2, a, a, a); },
       {"malloc 8", "malloc 8", "free 0"}},
      {"newtaskx, x stride", 4, [&] { return vsldConvNewTaskX(&h, 0, 2, a, a, a, d, a); },
       {"malloc 8", "malloc 8", "malloc 8", "malloc 8", "free 0", "free 1", "free 2"}},
      {"exec, x stride", 1, [&] { return vsldConvExec(&rec, d, a, d, a, d, a); }, {"malloc 8"}},
      {"execx, z stride", 2, [&] { return vslcCorrExecX(&rec, nullptr, a, nullptr, a); },
       {"malloc 8", "malloc 8", "free 0"}},
      {"setdecimation", 1, [&] { return vslCorrSetDecimation(&rec, a); }, {"malloc 8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    spy.fail_at = c.fail_at;
    EXPECT_EQ(c.call(), RVN_CONV_ERROR_MEMORY);
    EXPECT_TRUE(spy.calls.empty());
    EXPECT_EQ(spy.events, c.events);
  }
}

// A null task is never read: the core gets null arrays and says what it
// makes of the task; a null handle address in a Fortran name is a null task.
TEST(ConvSpy, NullTaskReachesTheCoreUnread) {
  rvn_int a[2] = {1, 1};
  double d[2];
  struct Case {
    const char* what;
    std::function<int32_t()> call;
    std::vector<int64_t> words;
  } cases[] = {
      {"exec", [&] { return vslsConvExec(nullptr, nullptr, a, nullptr, a, nullptr, a); },
       {0, 0, kNull, 0, kNull, 0, kNull}},
      {"execx fortran", [&] { return vslzcorrexecx_(nullptr, nullptr, a, nullptr, a); }, {0, 0, kNull, 0, kNull}},
      {"setstart", [&] { return vslConvSetStart(nullptr, a); }, {0, 5, kNull}},
      {"exec1d", [&] { return vsldConvExec1D(nullptr, d, 1, d, 1, d, 1); },
       {0, addr(d), kArray, 1, addr(d), kArray, 1, addr(d), kArray, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    spy.status = RVN_CONV_ERROR_NULL_TASK;
    EXPECT_EQ(c.call(), RVN_CONV_ERROR_NULL_TASK);
    ASSERT_EQ(spy.calls.size(), 1u);
    EXPECT_EQ(spy.calls[0].words, c.words);
    EXPECT_TRUE(spy.blocks.empty());
  }
}

// A one-dimensional form on a task of more dimensions is refused: its
// core call would read one-element stride arrays as longer ones.
TEST(ConvSpy, OneDimensionalFormsRefuseWiderTasks) {
  rvn_conv_task_record rec{3};
  rvn_conv_task t = &rec;
  const rvn_int s = 1;
  double d[2];
  reset();
  EXPECT_EQ(vsldConvExec1D(&rec, d, 1, d, 1, d, 1), RVN_CONV_ERROR_DIMS);
  EXPECT_EQ(VSLCCORREXECX1D_(&t, nullptr, &s, nullptr, &s), RVN_CONV_ERROR_DIMS);
  EXPECT_TRUE(spy.calls.empty());
  EXPECT_TRUE(spy.events.empty());
}

// Null arrays request nothing: an Exec with every stride null, and one
// with only the y stride null.
TEST(ConvSpy, NullStridesRequestNothing) {
  rvn_conv_task_record rec{2};
  rvn_int st[2] = {(rvn_int{1} << 32) + 5, -3};
  double d[2];
  reset();
  vsldCorrExec(&rec, d, nullptr, d, nullptr, d, nullptr);
  EXPECT_EQ(spy.events, std::vector<std::string>{"core"});
  reset();
  rvn_conv_task t = &rec;
  vsldconvexec(&t, d, st, d, nullptr, d, st);
  EXPECT_EQ(spy.events, (std::vector<std::string>{"malloc 8", "malloc 8", "core", "free 0", "free 1"}));
  ASSERT_EQ(spy.calls.size(), 1u);
  EXPECT_EQ(spy.calls[0].words, (std::vector<int64_t>{addr(&rec), addr(d), kArray, 5, -3, addr(d), kNull, addr(d),
                                                      kArray, 5, -3}));
}

}  // namespace
