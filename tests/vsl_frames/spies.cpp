// Spy kernels stand in for the kernel library: the program's own
// rvn_vml_serv_load_vml_dll and rvn_vml_serv_load_vml_func, which the
// layer binds to first, hand out these functions by name.
#include "spies.hpp"

#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

namespace spy {
std::vector<Call> calls;
std::vector<Report> reports;
std::vector<std::string> lookups;
std::vector<int32_t> statuses;
bool empty_lookups = false;
rvn_vsl_stream_head good_stream{0, 1}, bad_stream{0, 2};

// Clears the recordings and the scripted statuses. g_names is left alone, so a slot handed out in
// one test still records under the right name in the next.
void reset() {
  calls.clear();
  reports.clear();
  lookups.clear();
  statuses.clear();
  empty_lookups = false;
}
// Takes from the front, so {5, -9} gives 5 to the first kernel call, -9 to the second and 0 to
// those after it.
int32_t next_status() {
  if (statuses.empty()) return 0;
  const int32_t s = statuses.front();
  statuses.erase(statuses.begin());
  return s;
}
}  // namespace spy

namespace {

// Records a call of kernel K with its arguments.
template <const char* K, class... A>
int32_t record(A... a) {
  // K is a template argument, so each symbol gets a function of its own that knows its name. It
  // must be a named array; a string literal can't be a template argument.
  spy::Call c{K, {}, {}};
  auto add = [&](auto v) {
    using V = decltype(v);
    // A real also puts a 0 into args, so that an index into args stays the parameter's position. A
    // call of the kUniform spy gives six words, the last two 0, and two reals.
    if constexpr (std::is_floating_point_v<V>) {
      c.reals.push_back(static_cast<double>(v));
      c.args.push_back(0);
    } else if constexpr (std::is_pointer_v<V>) {
      c.args.push_back(reinterpret_cast<uint64_t>(v));
    } else {
      // Going through int64_t keeps the sign: an int32_t of -1 becomes 0xffffffffffffffff.
      c.args.push_back(static_cast<uint64_t>(static_cast<int64_t>(v)));
    }
  };
  (add(a), ...);
  spy::calls.push_back(c);
  return spy::next_status();
}

// The signatures the layer calls with (the spies only record).
constexpr char kGaussian[] = "_vsldRngGaussian";
constexpr char kUniform[] = "_vsldRngUniform";
constexpr char kExponential[] = "_vsldRngExponential";
constexpr char kHyper[] = "_vsliRngHypergeometric";
constexpr char kMV[] = "_vsldRngGaussianMV";
constexpr char kPoissonV[] = "_vsliRngPoissonV";
constexpr char kNegbin[] = "_vsliRngNegbinomial";
constexpr char kNewStream[] = "__vslNewStreamEx";
constexpr char kDelete[] = "__vslDeleteStream";
constexpr char kCopyState[] = "__vslCopyStreamState";
constexpr char kSkip[] = "__vslSkipAheadStream";
constexpr char kLeapfrog[] = "__vslLeapfrogStream";
constexpr char kSaveF[] = "__vslSaveStreamF";
constexpr char kLoadM[] = "__vslLoadStreamM";
constexpr char kProps[] = "__vslGetBrngProperties";

// The map's void* drops the signature, so the template arguments written here must match the type
// through which the layer calls the symbol; the compiler can't check it.
const std::map<std::string, void*> kSpies = {
    {kGaussian, reinterpret_cast<void*>(&record<kGaussian, int32_t, void*, int32_t, double*, double, double>)},
    {kUniform, reinterpret_cast<void*>(&record<kUniform, int32_t, void*, int32_t, double*, double, double>)},
    {kExponential, reinterpret_cast<void*>(&record<kExponential, int32_t, void*, int32_t, double*, double, double>)},
    {kHyper, reinterpret_cast<void*>(&record<kHyper, int32_t, void*, int32_t, int32_t*, int32_t, int32_t, int32_t>)},
    {kMV, reinterpret_cast<void*>(
              &record<kMV, int32_t, void*, int32_t, double*, rvn_int, rvn_int, const double*, const double*>)},
    {kPoissonV, reinterpret_cast<void*>(&record<kPoissonV, int32_t, void*, int32_t, int32_t*, const double*>)},
    {kNegbin, reinterpret_cast<void*>(&record<kNegbin, int32_t, void*, int32_t, int32_t*, double, double>)},
    {kNewStream, reinterpret_cast<void*>(&record<kNewStream, void**, int32_t, int32_t, const uint32_t*>)},
    {kDelete, reinterpret_cast<void*>(&record<kDelete, void**>)},
    {kCopyState, reinterpret_cast<void*>(&record<kCopyState, void*, void*>)},
    {kSkip, reinterpret_cast<void*>(&record<kSkip, void*, int64_t>)},
    {kLeapfrog, reinterpret_cast<void*>(&record<kLeapfrog, void*, int32_t, int32_t>)},
    {kSaveF, reinterpret_cast<void*>(&record<kSaveF, void*, const char*, int32_t>)},
    {kLoadM, reinterpret_cast<void*>(&record<kLoadM, void**, const char*>)},
    {kProps, reinterpret_cast<void*>(&record<kProps, int32_t, void*>)},
};

// Statistics and data-fitting kernels are recorded by name only, with
// their leading arguments: every one takes at most 21 words.
std::vector<std::string> g_names;
template <int I>
int32_t by_name(uint64_t a0, uint64_t a1, uint64_t a2, uint64_t a3, uint64_t a4, uint64_t a5, uint64_t a6,
                uint64_t a7, uint64_t a8, uint64_t a9, uint64_t a10, uint64_t a11, uint64_t a12, uint64_t a13,
                uint64_t a14, uint64_t a15, uint64_t a16, uint64_t a17, uint64_t a18, uint64_t a19, uint64_t a20) {
  spy::calls.push_back(spy::Call{g_names[I],
                                 {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17,
                                  a18, a19, a20},
                                 {}});
  return spy::next_status();
}
template <int... I>
constexpr auto make_slots(std::integer_sequence<int, I...>) {
  return std::array<void*, sizeof...(I)>{reinterpret_cast<void*>(&by_name<I>)...};
}
const auto kSlots = make_slots(std::make_integer_sequence<int, 64>{});

}  // namespace

extern "C" {

void rvn_vml_serv_load_vml_dll(void) { spy::lookups.push_back("load"); }

void* rvn_vml_serv_load_vml_func(const char* name) {
  spy::lookups.push_back(name);
  if (spy::empty_lookups) return nullptr;
  if (auto it = kSpies.find(name); it != kSpies.end()) return it->second;
  // A name seen before gets its old slot again; otherwise repeated lookups would use up the 64.
  for (size_t i = 0; i < g_names.size(); ++i)
    if (g_names[i] == name) return kSlots[i];
  g_names.push_back(name);
  // The name just added has the last index. Distinct names must stay within the 64 slots.
  return kSlots[g_names.size() - 1];
}

void xerbla_(const char* name, const rvn_int* pos, int32_t len) {
  // The name comes with a length, as Fortran strings have no ending zero, and the position is
  // copied out of the caller's variable.
  spy::reports.push_back(spy::Report{std::string(name, static_cast<size_t>(len)), *pos, len});
}

}  // extern "C"
