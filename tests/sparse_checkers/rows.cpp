// Rows, variants, checkers and core spies of the classic sparse BLAS, from
// the table.
#include "rows.hpp"

#include <stdexcept>

#include "rvn/pp.h"

extern "C" {
// The digit RVN_KHIDDEN gives for a kind is pasted onto RVT_HP_, so an argument without a hidden
// length adds nothing and one with it adds a trailing length parameter. The comma belongs to the
// second case, which keeps the list well formed when no argument has a length.
#define RVT_HP_0(n)
#define RVT_HP_1(n) , int32_t n##_len
#define RVT_HP_(k, n) RVN_PP_CAT(RVT_HP_, RVN_KHIDDEN(k))(n)
#define RVT_HPARAMS(...) RVN_PP_FOR_EACH(RVT_HP_, RVN_PP_NOTHING, __VA_ARGS__)
#define RVT_HL_0(n)
#define RVT_HL_1(n) n##_len,
#define RVT_HL_(k, n) RVN_PP_CAT(RVT_HL_, RVN_KHIDDEN(k))(n)
#define RVT_AP_(k, n) static_cast<const void*>(n),
// The spied core entries, the layer's names and checkers.
#define RVN_SPB(l, U, REP, XN, TESTS, ...)                                                                    \
  void rvn_spblas_rvn_##l(RVN_PARAMS(__VA_ARGS__) RVT_HPARAMS(__VA_ARGS__)) {                                 \
    spt::g_core_calls.push_back({#l, {RVN_PP_FOR_EACH(RVT_AP_, RVN_PP_NOTHING, __VA_ARGS__)},                 \
                                 {RVN_PP_FOR_EACH(RVT_HL_, RVN_PP_NOTHING, __VA_ARGS__)}});                   \
  }                                                                                                           \
  void rvn_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));                                             \
  void RVN_##U(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));                                             \
  void rvn_##l##_(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));                                          \
  int32_t rvn_spblas_errchk_rvn_##l(RVN_PARAMS(__VA_ARGS__) RVN_HPARAMS(__VA_ARGS__));
#include "sparse/classic.def"
}

namespace spt {

std::vector<CoreCall> g_core_calls;

void* Args::at(int pos, char kind) {
  // The null flag wins over the kind. Otherwise the address points into this store, so the store
  // must outlive the call it feeds.
  if (null[pos]) return nullptr;
  switch (kind) {
    case 'i': return &ints[pos];
    case 'j': return job[pos];
    case 'c':
    case 'd': return text[pos].data();
    default: return blob[pos];
  }
}

// Positions count from 1: names[0] gives 1, matching the index that Args::at takes. An unknown
// name throws instead of returning a position.
int Row::position(const std::string& arg) const {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == arg) return static_cast<int>(i) + 1;
  throw std::invalid_argument(name + " has no argument " + arg);
}

namespace {
constexpr bool eq(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  // The loop stops at the first difference or at the end of a, so the strings are equal only if
  // both stand at their terminators: "I" against "IW" compares the terminator with W and fails.
  return *a == *b;
}
// Kind letters of the test: API integers read by the checkers, letters,
// descriptors, the control array, everything else.
constexpr char kind_letter(const char* k, const char* n) {
  // The name is tested before the kind, so an argument called job becomes 'j' even when its kind
  // is I.
  return eq(n, "job") ? 'j' : eq(k, "I") || eq(k, "IW") ? 'i' : eq(k, "C") ? 'c' : eq(k, "MD") ? 'd' : 'p';
}
#define RVT_KL_(k, n) kind_letter(#k, #n),
#define RVT_NAME_(k, n) #n,
#define RVT_ARG_(i, k, n) static_cast<RVN_KTYPE(k)>(a.at(i, kind_letter(#k, #n)))
#define RVT_ARGS(...) RVN_PP_FOR_EACH_I(RVT_ARG_, RVN_PP_COMMA, __VA_ARGS__)
// The hidden length of the letter or descriptor at position i.
constexpr int hidden_before(const char* ks, int i) {
  // Counts the letters and descriptors before the 1-based position i. With kinds "ciid", position
  // 1 gives 0 and position 4 gives 1, so they take hidden[0] and hidden[1].
  int h = 0;
  for (int q = 0; q < i - 1; ++q) h += ks[q] == 'c' || ks[q] == 'd';
  return h;
}
#define RVT_H_0(i)
#define RVT_H_1(i) , a.hidden[hidden_before(ks, i)]
#define RVT_H_(i, k, n) RVN_PP_CAT(RVT_H_, RVN_KHIDDEN(k))(i)
#define RVT_HARGS(...) RVN_PP_FOR_EACH_I(RVT_H_, RVN_PP_NOTHING, __VA_ARGS__)
#define RVT_HCOUNT_(k, n) +RVN_KHIDDEN(k)
// The lambda captures nothing, so it converts to the plain function pointers Call and Check.
// RVT_H_1 reads the local array by the name ks.
#define RVT_CALL(fn, ...)                                    \
  [](Args& a) {                                              \
    static constexpr char ks[] = {RVN_PP_FOR_EACH(RVT_KL_, RVN_PP_NOTHING, __VA_ARGS__) 0}; \
    return fn(RVT_ARGS(__VA_ARGS__) RVT_HARGS(__VA_ARGS__)); \
  }
#define RVT_MUTED_LOUD false
#define RVT_MUTED_MUTED true
}  // namespace

// The table is built on the first call and kept, so the references returned here and by row() stay
// valid.
const std::vector<Row>& rows() {
  static const std::vector<Row> all = [] {
    std::vector<Row> v;
#define RVN_SPB(l, U, REP, XN, TESTS, ...)                                                                       \
  v.push_back(Row{#l, #U, XN, RVT_MUTED_##REP,                                                                   \
                  {RVN_PP_FOR_EACH(RVT_NAME_, RVN_PP_NOTHING, __VA_ARGS__)},                                     \
                  std::string{RVN_PP_FOR_EACH(RVT_KL_, RVN_PP_NOTHING, __VA_ARGS__)},                            \
                  0 RVN_PP_FOR_EACH(RVT_HCOUNT_, RVN_PP_NOTHING, __VA_ARGS__),                                   \
                  {RVT_CALL(rvn_##l, __VA_ARGS__), RVT_CALL(RVN_##U, __VA_ARGS__), RVT_CALL(rvn_##l##_, __VA_ARGS__)}, \
                  RVT_CALL(rvn_spblas_errchk_rvn_##l, __VA_ARGS__)});
#include "sparse/classic.def"
    return v;
  }();
  return all;
}

const Row& row(const std::string& name) {
  for (const auto& r : rows())
    if (r.name == name) return r;
  throw std::invalid_argument("no row " + name);
}

}  // namespace spt
