// The DFTI C and Fortran-convention layers and the FFTW3 planners against
// descriptors of the test's own: the core's creators are defined here, and
// each descriptor's methods record what reaches them.
#include <fftw3.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "rvn/core/dft.h"
#include "rvn_dfti.h"

namespace {

// The slot is the position of the called method in kMethods, so a test can name a method by
// number. The scale is filled in by slot 10 alone; other recorded calls leave it at 0.
struct Call {
  int slot;
  std::vector<rvn_int> values;
  double scale = 0;
};

struct Spy {
  // Must stay the first member: spy() casts the address of node[0] straight to the Spy. A pointer
  // to node[1] can't be turned back that way.
  rvn_dfti_node node[2];  // a chain of two nodes
  std::vector<Call> calls;
  // What m_commit returns for this descriptor. m_copy hands it on, so a copy fails its commit as
  // its source would.
  int32_t commit_status = 0;
  // Returned by the stride, length, scale and integer getters. The recording setters ignore it and
  // return 0.
  int32_t method_status = 0;
  double scale_value = 2.5;
  int computes = 0;
  bool forward_called = false;
  void* data[4] = {};
  int frees = 0;
  rvn_int lengths[7] = {};
  int32_t rank = 0;
};

// Owns the spies for the whole run. m_free doesn't delete, so a test can still read the counters
// of a released descriptor, and the size tells whether a refused request made one.
std::vector<std::unique_ptr<Spy>> g_spies;
std::vector<rvn_int> g_created;  // lengths given to the last md create
int g_blessed = 0;
bool g_chain = true;
int g_next_domain = RVN_DFTI_COMPLEX;
int g_next_precision = RVN_DFTI_DOUBLE;

// Valid for the handles the creators give out, since these are addresses of node[0].
Spy* spy(rvn_dfti_node* d) { return reinterpret_cast<Spy*>(d); }
void record(rvn_dfti_node* d, int slot, std::vector<rvn_int> v = {}, double s = 0) {
  spy(d)->calls.push_back({slot, std::move(v), s});
}
// Searches from the newest call backwards. A null result means the slot was never called, which
// some tests check for; the pointer lasts only until the next record on the same spy, which may
// move the vector.
const Call* last_call(Spy* s, int slot) {
  for (auto it = s->calls.rbegin(); it != s->calls.rend(); ++it) if (it->slot == slot) return &*it;
  return nullptr;
}

// Runs no transform and never touches the arrays, so tests may pass small buffers of any type. It
// keeps the four addresses and the direction for later checks.
int32_t compute_fn(rvn_dfti_node* d, bool fwd, void* a, void* b, void* c, void* e) {
  Spy* s = spy(d);
  s->computes++;
  s->forward_called = fwd;
  s->data[0] = a, s->data[1] = b, s->data[2] = c, s->data[3] = e;
  return 0;
}
int32_t fwd(rvn_dfti_node* d, void* a, void* b, void* c, void* e) { return compute_fn(d, true, a, b, c, e); }
int32_t bwd(rvn_dfti_node* d, void* a, void* b, void* c, void* e) { return compute_fn(d, false, a, b, c, e); }

int32_t m_commit(rvn_dfti_node* d) {
  record(d, 0);
  // On a nonzero status the node stays as it was: uncommitted, with no compute functions installed
  // by this call.
  if (spy(d)->commit_status == 0) {
    d->forward = &fwd;
    d->backward = &bwd;
    d->commit_status = RVN_DFTI_COMMITTED;
    // The layer reads this count to learn how many arrays a compute call takes: two when not in
    // place, otherwise one.
    d->buffers = d->placement == RVN_DFTI_NOT_INPLACE ? 2 : 1;
  }
  return spy(d)->commit_status;
}
int32_t m_unused(rvn_dfti_node*) { return 0; }
int32_t m_get_strides(rvn_dfti_node* d, rvn_int* s, int slot) {
  record(d, slot);
  // Gives the offset 0 and then 1, 6, 24, so rank 3 yields {0, 1, 6, 24}. The values are all
  // different, which makes a reversed order visible. They are written even when the status reports
  // a failure.
  for (int i = 0; i <= d->dimension; ++i) s[i] = i == 0 ? 0 : (i == 1 ? 1 : (i == 2 ? 6 : 24));
  return spy(d)->method_status;
}
int32_t m_gis(rvn_dfti_node* d, rvn_int* s) { return m_get_strides(d, s, 2); }
int32_t m_gos(rvn_dfti_node* d, rvn_int* s) { return m_get_strides(d, s, 3); }
int32_t m_sis(rvn_dfti_node* d, const rvn_int* s) {
  // One entry more than the rank: the offset comes first, then a stride for each dimension.
  record(d, 4, std::vector<rvn_int>(s, s + d->dimension + 1));
  return 0;
}
int32_t m_sos(rvn_dfti_node* d, const rvn_int* s) {
  record(d, 5, std::vector<rvn_int>(s, s + d->dimension + 1));
  return 0;
}
// Leaves no record, so last_call finds nothing for slot 6. The lengths come back in the order the
// core was given them.
int32_t m_lengths(rvn_dfti_node* d, rvn_int* l) {
  std::memcpy(l, spy(d)->lengths, sizeof(rvn_int) * d->dimension);
  return spy(d)->method_status;
}
int32_t m_get_name(rvn_dfti_node* d, char* b, rvn_int size) {
  record(d, 7, {size});
  // Writes no terminator. The zero a test finds after the name is therefore put there by the
  // layer.
  std::memset(b, 'n', static_cast<size_t>(size));
  return 0;
}
// Keeps the length and the pad value but not the text, as the tests check how the two calling
// conventions describe a string.
int32_t m_set_name(rvn_dfti_node* d, const char*, rvn_int len, int32_t pad) {
  record(d, 8, {len, pad});
  return 0;
}
int32_t m_get_scale(rvn_dfti_node* d, double* v, rvn_int p) {
  record(d, 9, {p});
  // Stores nothing on failure, unlike m_get_int, which writes its value first and then reports the
  // status.
  if (spy(d)->method_status == 0) *v = spy(d)->scale_value;
  return spy(d)->method_status;
}
int32_t m_set_scale(rvn_dfti_node* d, rvn_int p, double v) {
  record(d, 10, {p}, v);
  return 0;
}
// Declared ahead because of a circle: kMethods needs this address, make_spy needs kMethods, and
// the body below needs make_spy.
int32_t m_copy(rvn_dfti_node* d, rvn_dfti_node** out);
// Writes 77 even when method_status is a failure. A caller's variable that keeps its old value
// then proves that the layer looked at the status before storing.
int32_t m_get_int(rvn_dfti_node* d, rvn_int* v, int slot) {
  record(d, slot);
  *v = 77;
  return spy(d)->method_status;
}
int32_t m_gid(rvn_dfti_node* d, rvn_int* v) { return m_get_int(d, v, 12); }
int32_t m_god(rvn_dfti_node* d, rvn_int* v) { return m_get_int(d, v, 13); }
int32_t m_gnt(rvn_dfti_node* d, rvn_int* v) { return m_get_int(d, v, 14); }
int32_t m_gtl(rvn_dfti_node* d, rvn_int* v) { return m_get_int(d, v, 18); }
int32_t m_sid(rvn_dfti_node* d, rvn_int v) { record(d, 15, {v}); return 0; }
int32_t m_sod(rvn_dfti_node* d, rvn_int v) { record(d, 16, {v}); return 0; }
int32_t m_snt(rvn_dfti_node* d, rvn_int v) { record(d, 17, {v}); return 0; }
int32_t m_stl(rvn_dfti_node* d, rvn_int v) { record(d, 19, {v}); return 0; }

// Position matters: the slot numbers passed to record are indexes into this list. Moving an entry
// means changing its number there and in the tests. m_unused and m_lengths record nothing.
const rvn_dfti_methods kMethods = {&m_commit, &m_unused, &m_gis, &m_gos, &m_sis, &m_sos, &m_lengths,
                                   &m_get_name, &m_set_name, &m_get_scale, &m_set_scale, &m_copy, &m_gid,
                                   &m_god, &m_gnt, &m_sid, &m_sod, &m_snt, &m_gtl, &m_stl};

// Reached through free_fn, not through the method table. The memory stays with g_spies; clearing
// the tag makes later calls on the node count as foreign.
int32_t m_free(rvn_dfti_node* d) {
  spy(d)->frees++;
  d->tag = 0;
  return 0;
}

Spy* make_spy(int32_t rank, const rvn_int* lengths) {
  // The empty parentheses zero the object before its defaults apply, so node fields not set below,
  // such as the compute functions, start out null.
  Spy* s = new Spy();
  g_spies.emplace_back(s);
  for (int i = 0; i < 2; ++i) {
    rvn_dfti_node& n = s->node[i];
    n.buffers = 1;
    n.tag = RVN_DFTI_TAG;
    n.commit_status = RVN_DFTI_UNCOMMITTED;
    n.dimension = rank;
    n.free_fn = &m_free;
    n.methods = &kMethods;
    n.forward_domain = g_next_domain;
    n.precision = g_next_precision;
    n.placement = RVN_DFTI_INPLACE;
    n.packed_format = 55;
    n.workspace = RVN_DFTI_ALLOW;
    n.ordering = RVN_DFTI_ORDERED;
  }
  // The second node lets tests see which settings run along the chain and which stop at the first
  // node.
  s->node[0].next = g_chain ? &s->node[1] : nullptr;
  s->rank = rank;
  std::memcpy(s->lengths, lengths, sizeof(rvn_int) * rank);
  return s;
}

// The copy starts uncommitted, with the source's lengths and commit status. It becomes the last
// entry of g_spies, which is how a test finds it when the layer never hands it out.
int32_t m_copy(rvn_dfti_node* d, rvn_dfti_node** out) {
  record(d, 11);
  Spy* c = make_spy(d->dimension, spy(d)->lengths);
  c->commit_status = spy(d)->commit_status;
  *out = &c->node[0];
  return 0;
}

// Works once: the next create moves it into the new spy's commit_status and resets it, so one
// refused commit doesn't affect later descriptors.
int32_t g_fail_next_commit = 0;

int32_t create(rvn_dfti_node** h, int32_t rank, const rvn_int* lengths, int32_t precision, int32_t domain) {
  // Reads seven entries whatever the rank, which is why the 1D creators below build a zero-filled
  // array of seven. A length of 8 is kept as {8, 0, 0, 0, 0, 0, 0}.
  g_created.assign(lengths, lengths + 7);
  // make_spy takes precision and domain from these globals, so they have to be set before it is
  // called.
  g_next_precision = precision;
  g_next_domain = domain;
  Spy* s = make_spy(rank, lengths);
  s->commit_status = g_fail_next_commit;
  g_fail_next_commit = 0;
  *h = &s->node[0];
  return 0;
}

}  // namespace

// The core entries this program takes over.
extern "C" {
int g_last_msg = -1;
int32_t rvn_dft_dfti_create_dc1d(rvn_dfti_node** h, rvn_int n) {
  rvn_int l[7] = {n};
  return create(h, 1, l, 36, 32);
}
int32_t rvn_dft_dfti_create_dr1d(rvn_dfti_node** h, rvn_int n) {
  rvn_int l[7] = {n};
  return create(h, 1, l, 36, 33);
}
int32_t rvn_dft_dfti_create_sc1d(rvn_dfti_node** h, rvn_int n) {
  rvn_int l[7] = {n};
  return create(h, 1, l, 35, 32);
}
int32_t rvn_dft_dfti_create_sr1d(rvn_dfti_node** h, rvn_int n) {
  rvn_int l[7] = {n};
  return create(h, 1, l, 35, 33);
}
// The md forms pass the lengths on untouched, so g_created shows the order the calling layer
// chose.
int32_t rvn_dft_dfti_create_dcmd(rvn_dfti_node** h, int32_t r, const rvn_int* l) { return create(h, r, l, 36, 32); }
int32_t rvn_dft_dfti_create_drmd(rvn_dfti_node** h, int32_t r, const rvn_int* l) { return create(h, r, l, 36, 33); }
int32_t rvn_dft_dfti_create_scmd(rvn_dfti_node** h, int32_t r, const rvn_int* l) { return create(h, r, l, 35, 32); }
int32_t rvn_dft_dfti_create_srmd(rvn_dfti_node** h, int32_t r, const rvn_int* l) { return create(h, r, l, 35, 33); }
int32_t rvn_dft_bless_node_omp(rvn_dfti_node*) { return ++g_blessed, 0; }
int32_t rvn_dft_dfti_verbose(rvn_dfti_node*) { return 0; }
int32_t rvn_dft_dfti_get_version_string(char* b, rvn_int size) {
  // strncpy fills the rest of the buffer with zeros, but the text has 11 characters and a size of
  // 11 or less would leave it unterminated.
  std::strncpy(b, "spy version", static_cast<size_t>(size));
  return 0;
}
const char* rvn_serv_get_msg(int32_t id, int32_t) {
  g_last_msg = id;
  // Static so that the returned pointer outlives the call. The next call overwrites the text.
  static std::string text;
  text = "message " + std::to_string(id);
  return text.c_str();
}
// A program's own Fortran-convention routine serves all four entry names.
int g_own_sglval = 0;
// Ignores the handle and the parameter, so it can be called with a null handle. The unusual return
// value 42 shows that this definition answered.
int32_t rvn_dft_dfti_get_value_sglval(rvn_dfti_node**, const rvn_int*, float* v) {
  ++g_own_sglval;
  *v = 1.5f;
  return 42;
}
}

namespace {

// Rank 1 passes its length by value and higher ranks pass an array. The rank may be at most 3,
// since l has three entries.
DFTI_DESCRIPTOR_HANDLE made(int rank = 1) {
  DFTI_DESCRIPTOR_HANDLE h = nullptr;
  const rvn_int l[] = {4, 5, 6};
  if (rank == 1) EXPECT_EQ(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 1, rvn_int{8}), 0);
  else EXPECT_EQ(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, rank, l), 0);
  return h;
}
Spy* of(DFTI_DESCRIPTOR_HANDLE h) { return spy(reinterpret_cast<rvn_dfti_node*>(h)); }
rvn_dfti_node* node(DFTI_DESCRIPTOR_HANDLE h) { return reinterpret_cast<rvn_dfti_node*>(h); }
DFTI_DESCRIPTOR_HANDLE committed(int rank = 1) {
  DFTI_DESCRIPTOR_HANDLE h = made(rank);
  EXPECT_EQ(DftiCommitDescriptor(h), 0);
  return h;
}

// The C call reverses {4, 5, 6} into {6, 5, 4} for the core, while the Fortran-convention call
// hands the same array over unchanged.
TEST(Create, LengthsReachTheCoreInItsOrder) {
  DFTI_DESCRIPTOR_HANDLE h = made(3);
  EXPECT_EQ((std::vector<rvn_int>(g_created.begin(), g_created.begin() + 3)), (std::vector<rvn_int>{6, 5, 4}));
  made(1);
  EXPECT_EQ(g_created, (std::vector<rvn_int>{8, 0, 0, 0, 0, 0, 0}));
  const rvn_int l[] = {4, 5, 6}, three = 3, p = 36, c = 32;
  DFTI_DESCRIPTOR_HANDLE f = nullptr;
  EXPECT_EQ(DFTI_CREATE_DESCRIPTOR_HIGHD(&f, &p, &c, &three, l), 0u);
  EXPECT_EQ((std::vector<rvn_int>(g_created.begin(), g_created.begin() + 3)), (std::vector<rvn_int>{4, 5, 6}));
  EXPECT_NE(h, nullptr);
}

TEST(Create, RefusalsLeaveTheHandleNull) {
  struct Case {
    int precision, domain;
    rvn_int dimension;
    rvn_int status;
  } cases[] = {{36, 32, 0, 2}, {36, 32, 8, 2}, {36, 32, -1, 2}, {37, 32, 1, 2}, {36, 34, 1, 2}};
  for (const Case& c : cases) {
    // Starts from a non-null value, so the null found afterwards must have been written by the
    // refused call.
    DFTI_DESCRIPTOR_HANDLE h = reinterpret_cast<DFTI_DESCRIPTOR_HANDLE>(1);
    EXPECT_EQ(DftiCreateDescriptor(&h, (DFTI_CONFIG_VALUE)c.precision, (DFTI_CONFIG_VALUE)c.domain, c.dimension,
                                   rvn_int{8}),
              c.status);
    EXPECT_EQ(h, nullptr);
  }
  EXPECT_EQ(DftiCreateDescriptor(nullptr, DFTI_DOUBLE, DFTI_COMPLEX, 1, rvn_int{8}), 3);
  DFTI_DESCRIPTOR_HANDLE h = nullptr;
  EXPECT_EQ(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 1, rvn_int{0}), 2);
  EXPECT_EQ(DftiCreateDescriptor_d_md(&h, DFTI_COMPLEX, 1, static_cast<rvn_int*>(nullptr)), 3);
  const rvn_int one = 1, two = 2, len = 8, c = 32;
  const double d36 = 36.0, d35 = 35.0;
  h = reinterpret_cast<DFTI_DESCRIPTOR_HANDLE>(1);
  // This entry takes the precision through a pointer to double: 36.0 is accepted and 35.0 is
  // refused with 2.
  EXPECT_EQ(dfti_create_descriptor_d_1d_(&h, &d35, &c, &one, &len), 2u);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(dfti_create_descriptor_d_1d_(&h, &d36, &c, &one, &len), 0u);
  EXPECT_EQ(node(h)->precision, 36);
  const rvn_int p = 36;
  EXPECT_EQ(DFTI_CREATE_DESCRIPTOR_1D(&h, &p, &c, &two, &len), 2u);
}

TEST(HandleTest, ForeignTagGivesBadDescriptor) {
  DFTI_DESCRIPTOR_HANDLE h = made();
  node(h)->tag = 0x123;
  DFTI_DESCRIPTOR_HANDLE copy = nullptr;
  rvn_int v = 0;
  EXPECT_EQ(DftiCommitDescriptor(h), 5);
  EXPECT_EQ(DftiCopyDescriptor(h, &copy), 5);
  EXPECT_EQ(DftiFreeDescriptor(&h), 5);
  EXPECT_EQ(DftiGetValue(h, DFTI_PLACEMENT, &v), 5);
  EXPECT_EQ(DftiSetValue(h, DFTI_PLACEMENT, DFTI_INPLACE), 5);
  EXPECT_EQ(DFTI_COMMIT_DESCRIPTOR_EXTERNAL(nullptr), 5u);
  // Here the null is the address of the handle variable itself, which the free call reports as 3,
  // while the commit call above reports 5.
  EXPECT_EQ(DFTI_FREE_DESCRIPTOR_EXTERNAL(nullptr), 3u);
  node(h)->tag = RVN_DFTI_TAG;
  node(h)->methods = nullptr;
  // With the right tag back in place, a method table full of null pointers gives status 7 and no
  // call through a null pointer.
  static const rvn_dfti_methods empty = {};
  node(h)->methods = &empty;
  EXPECT_EQ(DftiCommitDescriptor(h), 7);
}

TEST(IntegerSetter, UncommitsBeforeLookingAtTheParameter) {
  DFTI_DESCRIPTOR_HANDLE h = committed();
  EXPECT_EQ(DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
  // Uncommitting sets the status to 31 and also clears the forward pointer, so the compute call
  // below ends with 2.
  EXPECT_EQ(node(h)->commit_status, 31);
  EXPECT_EQ(node(h)->forward, nullptr);
  int buf[4];
  EXPECT_EQ(DftiComputeForward(h, buf), 2);
  h = committed();
  // State 3 becomes 2 even though the value 45 is refused: the low bit is cleared and the other
  // one is kept.
  node(h)->state = 3;
  EXPECT_EQ(DftiSetValue(h, DFTI_PLACEMENT, 45), 3);
  EXPECT_EQ(node(h)->commit_status, 31);
  EXPECT_EQ(node(h)->state, 2u);
  h = committed();
  // The C entry refuses this parameter and the unknown 99 before it touches the commit status,
  // which stays 30. The Fortran integer entry, given the same 99 below, uncommits first and then
  // refuses.
  EXPECT_EQ(DftiSetValue(h, DFTI_DIMENSION, rvn_int{2}), 3);
  EXPECT_EQ(node(h)->commit_status, 30);
  EXPECT_EQ(DftiSetValue(h, (DFTI_CONFIG_PARAM)99, 0), 3);
  EXPECT_EQ(node(h)->commit_status, 30);
  const rvn_int p99 = 99, zero = 0;
  EXPECT_EQ(rvn_dft_dfti_set_value_intval(reinterpret_cast<rvn_dfti_node**>(&h), &p99, &zero), 3);
  EXPECT_EQ(node(h)->commit_status, 31);
  h = committed();
  EXPECT_EQ(DftiSetValue(h, DFTI_FORWARD_DOMAIN, DFTI_COMPLEX), 3);  // uncommits, then refuses
  EXPECT_EQ(node(h)->commit_status, 31);
}

TEST(IntegerSetter, ValueTable) {
  // The two refusals are distinct. Parameter 8 accepts 39 and 42, answers 40 and 41 with 6, and
  // answers 43 with 3. A new descriptor is made for each case so that no earlier setting can
  // influence it.
  struct Case {
    int parameter;
    rvn_int value;
    rvn_int status;
  } cases[] = {{8, 40, 6}, {8, 41, 6}, {8, 39, 0}, {8, 42, 0}, {8, 43, 3}, {9, 39, 3}, {9, 40, 3}, {9, 41, 6},
               {9, 42, 0}, {10, 42, 6}, {10, 41, 6}, {10, 40, 0}, {10, 38, 3}, {11, 43, 0}, {17, 51, 0},
               {17, 53, 3}, {18, 48, 0}, {18, 49, 0}, {18, 50, 6}, {18, 47, 3}, {21, 54, 0}, {21, 58, 3},
               {28, 51, 0}, {28, 50, 3}};
  for (const Case& c : cases) {
    DFTI_DESCRIPTOR_HANDLE h = made();
    EXPECT_EQ(DftiSetValue(h, (DFTI_CONFIG_PARAM)c.parameter, static_cast<int>(c.value)), c.status)
        << c.parameter << " " << c.value;
  }
  DFTI_DESCRIPTOR_HANDLE h = made();
  EXPECT_EQ(DftiSetValue(h, DFTI_NUMBER_OF_USER_THREADS, rvn_int{1} << 31), 3);
  EXPECT_EQ(DftiSetValue(h, DFTI_NUMBER_OF_USER_THREADS, rvn_int{4}), 0);
  // Read from the second node, to show that the setter follows the chain.
  EXPECT_EQ(node(h)->next->user_threads, 4);
  // Setting the storage also changes the packed format, from the 55 given by make_spy to 57, on
  // both nodes.
  EXPECT_EQ(DftiSetValue(h, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX), 0);
  int v = 0;
  EXPECT_EQ(DftiGetValue(h, DFTI_PACKED_FORMAT, &v), 0);
  EXPECT_EQ(v, 57);
  EXPECT_EQ(node(h)->next->packed_format, 57);
  EXPECT_EQ(DftiSetValue(h, DFTI_WORKSPACE, DFTI_AVOID), 0);
  EXPECT_EQ(node(h)->workspace, 52);
  EXPECT_EQ(node(h)->next->workspace, 51);  // the first node only
  EXPECT_EQ(DftiSetValue(h, DFTI_DESTROY_INPUT, DFTI_ALLOW), 0);
  EXPECT_EQ(DftiGetValue(h, DFTI_DESTROY_INPUT, &v), 0);
  EXPECT_EQ(v, 51);
  EXPECT_EQ(DftiSetValue(h, DFTI_DESTROY_INPUT, DFTI_AVOID), 0);
  EXPECT_EQ(DftiGetValue(h, DFTI_DESTROY_INPUT, &v), 0);
  EXPECT_EQ(v, 52);
  g_next_domain = 33;
  DFTI_DESCRIPTOR_HANDLE r = nullptr;
  ASSERT_EQ(DftiCreateDescriptor(&r, DFTI_DOUBLE, DFTI_REAL, 1, rvn_int{8}), 0);
  EXPECT_EQ(DftiSetValue(r, DFTI_ORDERING, DFTI_BACKWARD_SCRAMBLED), 6);
  for (int p : {6, 16, 24, 25}) EXPECT_EQ(DftiSetValue(h, (DFTI_CONFIG_PARAM)p, 0), 3);
}

TEST(Values, StridesAndLengthsReversedForCOnly) {
  DFTI_DESCRIPTOR_HANDLE h = made(3);
  const rvn_int s[] = {0, 24, 6, 1};
  EXPECT_EQ(DftiSetValue(h, DFTI_INPUT_STRIDES, s), 0);
  // The offset stays in front and only the strides turn round: {0, 24, 6, 1} arrives as {0, 1, 6,
  // 24}. Reading turns them back, and the Fortran-convention calls further down leave the order
  // alone both ways.
  EXPECT_EQ(last_call(of(h), 4)->values, (std::vector<rvn_int>{0, 1, 6, 24}));
  rvn_int out[4] = {};
  EXPECT_EQ(DftiGetValue(h, DFTI_INPUT_STRIDES, out), 0);  // slot 2 yields {0, 1, 6, 24}
  EXPECT_EQ((std::vector<rvn_int>(out, out + 4)), (std::vector<rvn_int>{0, 24, 6, 1}));
  rvn_int l[3] = {};
  EXPECT_EQ(DftiGetValue(h, DFTI_LENGTHS, l), 0);
  EXPECT_EQ((std::vector<rvn_int>(l, l + 3)), (std::vector<rvn_int>{4, 5, 6}));
  const rvn_int p12 = 12, p2 = 2;
  auto fh = reinterpret_cast<rvn_dfti_node**>(&h);
  EXPECT_EQ(rvn_dft_dfti_set_value_intvec(fh, &p12, s), 0);
  EXPECT_EQ(last_call(of(h), 4)->values, (std::vector<rvn_int>{0, 24, 6, 1}));
  EXPECT_EQ(rvn_dft_dfti_get_value_intvec(fh, &p2, l), 0);
  EXPECT_EQ((std::vector<rvn_int>(l, l + 3)), (std::vector<rvn_int>{6, 5, 4}));
  EXPECT_EQ(DftiSetValue(h, DFTI_INPUT_STRIDES, static_cast<rvn_int*>(nullptr)), 3);
}

TEST(Values, ScalesByPrecisionAndFailingMethods) {
  DFTI_DESCRIPTOR_HANDLE h = made();
  unsigned char bytes[8];
  // The fill pattern shows how many bytes the getter writes: eight for precision 36, four for 35.
  std::memset(bytes, 0xee, sizeof bytes);
  EXPECT_EQ(DftiGetValue(h, DFTI_FORWARD_SCALE, bytes), 0);
  double d;
  std::memcpy(&d, bytes, 8);
  EXPECT_EQ(d, 2.5);
  node(h)->precision = 35;
  std::memset(bytes, 0xee, sizeof bytes);
  EXPECT_EQ(DftiGetValue(h, DFTI_FORWARD_SCALE, bytes), 0);
  float f;
  std::memcpy(&f, bytes, 4);
  EXPECT_EQ(f, 2.5f);
  EXPECT_EQ(bytes[4], 0xee);  // four bytes written
  of(h)->method_status = 9;
  f = -1;
  EXPECT_EQ(DftiGetValue(h, DFTI_BACKWARD_SCALE, &f), 9);  // the failure is seen, nothing stored
  EXPECT_EQ(f, -1);
  rvn_int n = -1;
  EXPECT_EQ(DftiGetValue(h, DFTI_NUMBER_OF_TRANSFORMS, &n), 9);
  // m_get_int has already produced 77 by now, so the unchanged -1 shows that the layer keeps the
  // result to itself until it has seen the status.
  EXPECT_EQ(n, -1);
  EXPECT_EQ(DftiGetValue(h, DFTI_NUMBER_OF_TRANSFORMS, nullptr), 3);  // after the method ran
  // Succeeds although method_status is still 9, because m_set_scale returns 0 regardless. The
  // value 0.25 is exact in float, so it can be compared for equality as a double.
  EXPECT_EQ(DftiSetValue(h, DFTI_BACKWARD_SCALE, 0.25f), 0);
  EXPECT_EQ(last_call(of(h), 10)->scale, 0.25);
  // A program's own routine serves every entry name.
  float g = 0;
  const rvn_int p4 = 4;
  EXPECT_EQ(DFTI_GET_VALUE_SGLVAL(nullptr, &p4, &g), 42u);
  EXPECT_EQ(dfti_get_value_sglval_(nullptr, &p4, &g), 42u);
  EXPECT_EQ(g_own_sglval, 2);
}

TEST(Values, VersionNameAndCommitStatus) {
  char buffer[DFTI_VERSION_LENGTH];
  // The version needs no descriptor, so a null handle is accepted here, while the commit status
  // query below answers 5.
  EXPECT_EQ(DftiGetValue(nullptr, DFTI_VERSION, buffer), 0);
  EXPECT_STREQ(buffer, "spy version");
  int v;
  EXPECT_EQ(DftiGetValue(nullptr, DFTI_COMMIT_STATUS, &v), 5);
  DFTI_DESCRIPTOR_HANDLE h = made();
  char name[12];
  std::memset(name, 'x', sizeof name);
  EXPECT_EQ(DftiGetValue(h, DFTI_DESCRIPTOR_NAME, name), 0);
  EXPECT_EQ(name[9], 0);
  EXPECT_EQ(name[10], 'x');
  std::string longname(5000, 'a');
  EXPECT_EQ(DftiSetValue(h, DFTI_DESCRIPTOR_NAME, longname.c_str()), 0);
  // The 5000 characters are cut to 4096 and the pad is 0. The Fortran form below passes the
  // declared length, so "ab  " counts as 4 with its trailing blanks, and the pad is 32.
  EXPECT_EQ(last_call(of(h), 8)->values, (std::vector<rvn_int>{4096, 0}));
  const rvn_int p20 = 20;
  EXPECT_EQ(DFTI_SET_VALUE_CHARS(reinterpret_cast<rvn_dfti_node**>(&h), &p20, "ab  ", 4), 0u);
  EXPECT_EQ(last_call(of(h), 8)->values, (std::vector<rvn_int>{4, 32}));
}

TEST(Compute, BufferCountsAndAddresses) {
  DFTI_DESCRIPTOR_HANDLE h = committed();
  int a[2], b[2];
  EXPECT_EQ(DftiComputeForward(h, a), 0);  // no variadic read with one buffer
  EXPECT_EQ(of(h)->data[0], a);
  EXPECT_EQ(of(h)->data[1], nullptr);
  EXPECT_EQ(DftiComputeForward(h, nullptr), 3);
  EXPECT_EQ(DftiComputeForward(nullptr, a), 5);
  // Set by hand: the descriptor was committed in place, so m_commit had left the count at 1. From
  // here the C call reads a second array and refuses a null one.
  node(h)->buffers = 2;
  EXPECT_EQ(DftiComputeBackward(h, a, static_cast<void*>(nullptr)), 3);
  EXPECT_EQ(DftiComputeBackward(h, a, b), 0);
  EXPECT_FALSE(of(h)->forward_called);
  EXPECT_EQ(of(h)->data[1], b);
  node(h)->forward = nullptr;
  EXPECT_EQ(DftiComputeForward(h, a, b), 2);
  // Fortran forms decide by their own number of arrays.
  auto fh = reinterpret_cast<rvn_dfti_node**>(&h);
  // fh holds the address of h, not its value, so it follows h to the new descriptor.
  h = committed();
  // Two arrays against a buffer count of 1 give 3, while the one-array form succeeds and leaves
  // the unused addresses null.
  EXPECT_EQ(DFTI_COMPUTE_FORWARD_CC(fh, a, b), 3u);
  EXPECT_EQ(DFTI_COMPUTE_FORWARD_C(fh, a), 0u);
  EXPECT_EQ(of(h)->data[0], a);
  EXPECT_EQ(of(h)->data[1], nullptr);
  EXPECT_EQ(of(h)->data[3], nullptr);
  node(h)->buffers = 2;
  node(h)->forward = nullptr;
  EXPECT_EQ(dfti_compute_forward_dz_(fh, a, b), 2u);
  node(h)->tag = 1;
  EXPECT_EQ(dfti_compute_forward_dddd(fh, a, b, a, b), 5u);
  EXPECT_EQ(DFTI_COMPUTE_FORWARD_C(nullptr, a), 5u);
  // A foreign pointer is refused before any of its fields is used, even
  // one that looks committed.
  h = committed();
  node(h)->tag = 0;
  // The compute functions are still installed, so a call that got past the tag check would raise
  // this counter.
  const int before = of(h)->computes;
  EXPECT_EQ(DFTI_COMPUTE_FORWARD_C(fh, a), 5u);
  EXPECT_EQ(DftiComputeForward(h, a), 5);
  EXPECT_EQ(of(h)->computes, before);
}

TEST(Copy, CommitsACopyOfACommittedDescriptor) {
  DFTI_DESCRIPTOR_HANDLE h = made(), c = nullptr;
  EXPECT_EQ(DftiCopyDescriptor(h, &c), 0);
  EXPECT_EQ(node(c)->commit_status, 31);
  h = committed();
  EXPECT_EQ(DftiCopyDescriptor(h, &c), 0);
  EXPECT_EQ(node(c)->commit_status, 30);
  // The source is already committed, so this changes only what the copy inherits. The layer then
  // commits the copy, gets 7, frees it and leaves the caller's variable as it was.
  of(h)->commit_status = 7;  // the copy's commit fails
  DFTI_DESCRIPTOR_HANDLE keep = reinterpret_cast<DFTI_DESCRIPTOR_HANDLE>(0x10);
  EXPECT_EQ(DftiCopyDescriptor(h, &keep), 7);
  EXPECT_EQ(keep, reinterpret_cast<DFTI_DESCRIPTOR_HANDLE>(0x10));
  EXPECT_EQ(g_spies.back()->frees, 1);
  EXPECT_EQ(DftiCopyDescriptor(h, nullptr), 3);
}

TEST(Free, NullsTheVariable) {
  DFTI_DESCRIPTOR_HANDLE h = made();
  // Taken before the free, which nulls h. The spy itself stays alive in g_spies, and the second
  // free answers 5 because the handle is now null.
  Spy* s = of(h);
  EXPECT_EQ(DftiFreeDescriptor(&h), 0);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(s->frees, 1);
  EXPECT_EQ(DftiFreeDescriptor(&h), 5);
}

TEST(Messages, ClassTestAndMessageNumbers) {
  EXPECT_EQ(DftiErrorClass(5, 5), 1);
  EXPECT_EQ(DftiErrorClass(5, 3), 0);
  struct Case {
    rvn_int status;
    int message;
  } cases[] = {{0, 761}, {3, 764}, {4, 771}, {5, 766}, {9, 770}, {12, 771}, {-1, 771}};
  for (const Case& c : cases) {
    DftiErrorMessage(c.status);
    EXPECT_EQ(g_last_msg, c.message) << c.status;
  }
  char buffer[80];
  const rvn_int two = 2;
  DFTI_ERROR_MESSAGE_EXTERNAL(buffer, sizeof buffer, &two);
  // The Fortran form fills the whole buffer and writes no terminator: 11 characters of text and 69
  // blanks make 80. A buffer of 5 just cuts the text.
  EXPECT_EQ(std::string(buffer, 80), std::string("message 763") + std::string(69, ' '));
  char small[5];
  rvn_dft_dfti_error_message_external(small, 5, &two);
  EXPECT_EQ(std::string(small, 5), "messa");
}

// FFTW3 planners: what reaches DFTI.
struct Planned {
  Spy* s;
  void* plan;
};
// Also finds the descriptor of a refused plan, provided the planner got as far as creating one.
Spy* latest() { return g_spies.back().get(); }

TEST(Planners, ContiguousAndRealStrides) {
  fftw_complex a[64], b[64];
  fftw_plan p = fftw_plan_dft_1d(8, a, a, FFTW_FORWARD, 0);
  ASSERT_NE(p, nullptr);
  Spy* s = latest();
  EXPECT_EQ(last_call(s, 4)->values, (std::vector<rvn_int>{0, 1}));
  // An in-place complex plan sets no output strides, so slot 5 was never called.
  EXPECT_EQ(last_call(s, 5), nullptr);
  EXPECT_EQ(s->node[0].placement, 43);
  fftw_execute(p);
  EXPECT_TRUE(s->forward_called);
  EXPECT_EQ(s->data[0], a);
  fftw_destroy_plan(p);
  p = fftw_plan_dft_2d(4, 6, a, b, FFTW_BACKWARD, 0);
  s = latest();
  EXPECT_EQ((std::vector<rvn_int>(g_created.begin(), g_created.begin() + 2)), (std::vector<rvn_int>{6, 4}));
  // For 4 by 6 in row-major order the last dimension has stride 1 and the first has stride 6. The
  // core lists the fastest dimension first, giving {0, 1, 6}.
  EXPECT_EQ(last_call(s, 4)->values, (std::vector<rvn_int>{0, 1, 6}));
  EXPECT_EQ(last_call(s, 5)->values, (std::vector<rvn_int>{0, 1, 6}));
  EXPECT_EQ(s->node[0].placement, 44);
  fftw_execute(p);
  EXPECT_FALSE(s->forward_called);
  EXPECT_EQ(s->data[1], b);
  fftw_destroy_plan(p);
  double* r = reinterpret_cast<double*>(a);
  // A row of n1 reals becomes n1 / 2 + 1 complex values, and in place the real row is padded to
  // twice that. For n1 = 6 this is 4 complex and 8 reals, for n1 = 5 it is 3 and 6. Out of place
  // the real row keeps its 6.
  struct Case {
    int n0, n1;
    bool in_place;
    std::vector<rvn_int> in, out;
  } cases[] = {{4, 6, true, {0, 1, 8}, {0, 1, 4}}, {4, 6, false, {0, 1, 6}, {0, 1, 4}}, {4, 5, true, {0, 1, 6}, {0, 1, 3}}};
  for (const Case& c : cases) {
    fftw_plan q = fftw_plan_dft_r2c_2d(c.n0, c.n1, r, c.in_place ? a : b, 0);
    s = latest();
    EXPECT_EQ(s->node[0].conjugate_even_storage, 39);
    EXPECT_EQ(last_call(s, 4)->values, c.in);
    EXPECT_EQ(last_call(s, 5)->values, c.out);
    fftw_destroy_plan(q);
  }
  p = fftw_plan_dft_r2c_3d(2, 4, 6, r, b, 0);
  EXPECT_EQ(last_call(latest(), 4)->values, (std::vector<rvn_int>{0, 1, 6, 24}));
  EXPECT_EQ(last_call(latest(), 5)->values, (std::vector<rvn_int>{0, 1, 4, 16}));
  fftw_destroy_plan(p);
  // r is the same memory as a, so this plan is in place: the complex rows are 4 long and the real
  // output rows are padded to 8.
  p = fftw_plan_dft_c2r_2d(4, 6, a, r, 0);
  EXPECT_EQ(last_call(latest(), 4)->values, (std::vector<rvn_int>{0, 1, 4}));
  EXPECT_EQ(last_call(latest(), 5)->values, (std::vector<rvn_int>{0, 1, 8}));
  fftw_destroy_plan(p);
}

TEST(Planners, BatchesThreadsFlagsAndRefusals) {
  fftw_complex a[64], b[64];
  const int n[] = {8};
  fftw_plan many = fftw_plan_many_dft(1, n, 1, a, nullptr, 1, 8, b, nullptr, 1, 8, FFTW_FORWARD, FFTW_CONSERVE_MEMORY);
  Spy* s = latest();
  EXPECT_EQ(last_call(s, 17)->values, (std::vector<rvn_int>{1}));
  EXPECT_EQ(last_call(s, 15)->values, (std::vector<rvn_int>{8}));
  EXPECT_EQ(last_call(s, 16)->values, (std::vector<rvn_int>{8}));
  EXPECT_EQ(s->node[0].workspace, 52);
  EXPECT_EQ(last_call(s, 19)->values, (std::vector<rvn_int>{1}));
  fftw_destroy_plan(many);
  // Set through the single-precision entry but seen by the double-precision planner, so the
  // setting is shared. With -1 the thread limit method isn't called at all, while 0 is passed on
  // as 0.
  fftwf_plan_with_nthreads(-1);
  fftw_plan q = fftw_plan_dft_1d(8, a, b, FFTW_FORWARD, FFTW_ESTIMATE);
  EXPECT_EQ(last_call(latest(), 19), nullptr);
  EXPECT_EQ(latest()->node[0].workspace, 51);
  fftw_destroy_plan(q);
  fftw_plan_with_nthreads(0);
  q = fftw_plan_dft_1d(8, a, b, FFTW_FORWARD, 0);
  EXPECT_EQ(last_call(latest(), 19)->values, (std::vector<rvn_int>{0}));
  fftw_destroy_plan(q);
  fftw_cleanup_threads();
  EXPECT_EQ(fftw3_rvn.nthreads, 1);
  // An in-place request whose strides differ is refused and its
  // descriptor released.
  fftw_iodim64 dims[2] = {{4, 8, 8}, {8, 2, 3}};
  EXPECT_EQ(fftw_plan_guru64_dft(2, dims, 0, nullptr, a, a, FFTW_FORWARD, 0), nullptr);
  EXPECT_EQ(latest()->frees, 1);
  // Ranks 8 and 0 are turned down before a descriptor is made, so the number of spies must not
  // change.
  const size_t before = g_spies.size();
  const int n8[8] = {2, 2, 2, 2, 2, 2, 2, 2};
  EXPECT_EQ(fftw_plan_dft(8, n8, a, b, FFTW_FORWARD, 0), nullptr);
  EXPECT_EQ(fftw_plan_dft(0, n8, a, b, FFTW_FORWARD, 0), nullptr);
  EXPECT_EQ(g_spies.size(), before);
  double* r = reinterpret_cast<double*>(a);
  fftw_iodim d1[1] = {{8, 1, 1}};
  EXPECT_EQ(fftw_plan_guru_split_dft_r2c(1, d1, 0, nullptr, r, r, r, 0), nullptr);
  EXPECT_EQ(fftwf_plan_guru64_split_dft_c2r(1, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0), nullptr);
  // Real-to-real plans of more than one dimension or with a batch are
  // refused before anything is made.
  const fftw_r2r_kind kinds[3] = {FFTW_REDFT10, FFTW_REDFT10, FFTW_REDFT10};
  const int n4[1] = {4};
  float* f = reinterpret_cast<float*>(a);
  const size_t made = g_spies.size();
  EXPECT_EQ(fftw_plan_r2r_2d(4, 4, r, r, kinds[0], kinds[1], 0), nullptr);
  EXPECT_EQ(fftwf_plan_r2r_3d(2, 2, 2, f, f, kinds[0], kinds[1], kinds[2], 0), nullptr);
  EXPECT_EQ(fftw_plan_many_r2r(1, n4, 1, r, nullptr, 1, 4, r, nullptr, 1, 4, kinds, 0), nullptr);
  EXPECT_EQ(g_spies.size(), made);
  // A failing commit refuses the plan.
  fftw_plan p = fftw_plan_dft_1d(8, a, b, FFTW_FORWARD, 0);
  Spy* ok = latest();
  fftw_execute_dft(p, a, nullptr);  // a null new address: nothing runs
  EXPECT_EQ(ok->computes, 0);
  // The arrays are swapped from those given to the planner, which shows that the new addresses are
  // used and not the planned ones.
  fftw_execute_dft(p, b, a);
  EXPECT_EQ(ok->data[0], b);
  EXPECT_EQ(ok->data[1], a);
  fftw_destroy_plan(p);
}

TEST(Planners, EmbeddedListsAndTheStatusRule) {
  fftw_complex a[256], b[256];
  const int n[] = {4, 6}, inembed[] = {99, 8};
  // With inembed[1] = 8 and stride 2, the outer input stride is 2 * 8 = 16. The output has no
  // embed list, so the length 6 takes its place: 1 * 6 = 6.
  fftw_plan p = fftw_plan_many_dft(2, n, 3, a, inembed, 2, 64, b, nullptr, 1, 24, FFTW_FORWARD, 0);
  ASSERT_NE(p, nullptr);
  Spy* s = latest();
  EXPECT_EQ(last_call(s, 4)->values, (std::vector<rvn_int>{0, 2, 16}));  // element 0 of inembed unread
  EXPECT_EQ(last_call(s, 5)->values, (std::vector<rvn_int>{0, 1, 6}));
  EXPECT_EQ(last_call(s, 17)->values, (std::vector<rvn_int>{3}));
  EXPECT_EQ(last_call(s, 15)->values, (std::vector<rvn_int>{64}));
  EXPECT_EQ(last_call(s, 16)->values, (std::vector<rvn_int>{24}));
  fftw_destroy_plan(p);
  // r2c in place without embed arrays: padded real rows, short complex rows.
  double* r = reinterpret_cast<double*>(a);
  p = fftw_plan_many_dft_r2c(2, n, 1, r, nullptr, 1, 32, a, nullptr, 1, 16, 0);
  EXPECT_EQ(last_call(latest(), 4)->values, (std::vector<rvn_int>{0, 1, 8}));
  EXPECT_EQ(last_call(latest(), 5)->values, (std::vector<rvn_int>{0, 1, 4}));
  fftw_destroy_plan(p);
  // 32-bit guru triplets reach DFTI as given.
  fftw_iodim dims[2] = {{4, 12, 1}, {6, 2, 4}};
  p = fftw_plan_guru_dft(2, dims, 0, nullptr, a, b, FFTW_FORWARD, 0);
  EXPECT_EQ(last_call(latest(), 4)->values, (std::vector<rvn_int>{0, 2, 12}));
  EXPECT_EQ(last_call(latest(), 5)->values, (std::vector<rvn_int>{0, 4, 1}));
  fftw_destroy_plan(p);
  // Any DFTI status other than 0 refuses the plan and releases what it held.
  g_fail_next_commit = 6;
  EXPECT_EQ(fftw_plan_dft_1d(8, a, b, FFTW_FORWARD, 0), nullptr);
  EXPECT_EQ(latest()->frees, 1);
}

TEST(Memory, AlignmentAndOverflow) {
  // The addresses are never read, only measured: 0x1048 is 8 past a multiple of 64, and 0x1040 is
  // a multiple of 64.
  EXPECT_EQ(fftw_alignment_of(reinterpret_cast<double*>(0x1048)), 8);
  EXPECT_EQ(fftw_alignment_of(reinterpret_cast<double*>(0x1040)), 0);
  // At 16 bytes per complex the byte count would exceed size_t, as would 4 bytes per float below.
  // The result must be null, not a block of a wrapped size.
  EXPECT_EQ(fftw_alloc_complex(SIZE_MAX / 8), nullptr);
  EXPECT_EQ(fftwf_alloc_real(SIZE_MAX / 2), nullptr);
  void* m = fftw_malloc(1000);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(m) % 64, 0u);
  fftw_free(m);
  fftw3_rvn.alignment = 128;
  m = fftwf_malloc(10);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(m) % 128, 0u);
  fftwf_free(m);
  // The alignment is global and read at each allocation, so it has to be restored for whatever
  // runs next.
  fftw3_rvn.alignment = 64;
  EXPECT_EQ(fftw_init_threads(), 1);
  EXPECT_EQ(fftw_export_wisdom_to_filename("/nonexistent/dir/x"), 0);
  EXPECT_EQ(fftw_import_wisdom_from_string("anything"), 0);
  EXPECT_EQ(fftw_sprint_plan(nullptr), nullptr);
  EXPECT_EQ(fftw_cost(nullptr), 0.0);
  double x = 1, y = 2, z = 3;
  fftw_flops(nullptr, &x, &y, &z);
  // A null plan leaves the three outputs alone, so 1 + 2 + 3 still adds up to 6.
  EXPECT_EQ(x + y + z, 6.0);
  fftw_execute(nullptr);
  fftw_destroy_plan(nullptr);
  fftw_cleanup_threads();
}

}  // namespace
