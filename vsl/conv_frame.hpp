// The convolution and correlation entries: what they take of their
// arguments, and the row type with which they enter the one step sequence
// (service/frame.hpp), untraced.
//
// The layer computes and checks nothing of the task: it narrows the
// caller's 64-bit integers for the core, which takes 32-bit ones, calls the
// core once and returns its status. Each name variant takes every argument
// as its kind says (rvn/kinds.h), in argument order, making the integer
// copies in order (an array becomes a 128-byte-aligned block of its low 32
// bits, one element per dimension; a scalar its low 32 bits in the entry's
// own frame), and enters the row with the copies in place of the caller's
// integers: its screen answers a refusal the copies met, else its core
// calls the core entry once and the status is returned. The blocks are
// released in the order they were made when the call ends, on either path.
//
// Two paths leave the core uncalled: a block that cannot be obtained for
// elements that must be copied (the blocks already made are released and
// the core's memory status is returned), and a one-dimensional form used
// on a task of more dimensions, whose core call would read stride arrays of
// one element as arrays of several. A null task is never read: its core
// call gets null arrays and the core reports the task.
#pragma once

#include <cstdint>
#include <cstring>

#include "rvn/core/conv.h"
#include "rvn/core/service.h"
#include "rvn/export.h"
#include "rvn/kinds.h"
#include "rvn/names.h"
#include "service/frame.hpp"

namespace rvn::conv {

// The low 32 bits of an API integer, as a signed value.
inline int32_t low32(rvn_int v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
// The 32-bit integer at a Fortran-convention scalar's address: on this
// platform the low half of a 64-bit variable.
inline int32_t low32(const rvn_int* v) {
  int32_t out;
  std::memcpy(&out, v, sizeof out);
  return out;
}
// A handle's value: C convention the value, Fortran convention through the
// address (a null address holds no task).
inline void* handle(rvn_conv_task t) { return t; }
inline void* handle(const rvn_conv_task* t) { return t ? *t : nullptr; }

constexpr int32_t kAlignment = 128;
constexpr int kMaxBlocks = 4;

// The copies of one call.
class Call {
 public:
  Call() = default;
  ~Call() { release(); }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  // The task whose dimension count sizes the arrays that follow.
  void* counted_task(void* task) {
    if (task) {
      count_ = static_cast<const rvn_conv_task_record*>(task)->dims;
    } else {
      no_task_ = true;
    }
    return task;
  }
  // The task of a one-dimensional form.
  void* one_dim_task(void* task) {
    if (task && static_cast<const rvn_conv_task_record*>(task)->dims > 1) refuse(RVN_CONV_ERROR_DIMS);
    return task;
  }
  // The dimension count given at creation.
  int32_t count(int32_t n) {
    count_ = n;
    return n;
  }
  // The narrowing copy of a caller's array: null for a null array (and for
  // every array of a null task), else a block of 4 x count bytes holding
  // the elements' low 32 bits.
  const int32_t* narrow(const rvn_int* source) {
    if (!source || no_task_ || refused_) return nullptr;
    const uint64_t bytes = 4 * static_cast<uint64_t>(static_cast<int64_t>(count_));
    auto* block = static_cast<int32_t*>(rvn_serv_iface_malloc(bytes, kAlignment));
    if (!block) {
      if (count_ > 0) refuse(RVN_CONV_ERROR_MEMORY);
      return nullptr;
    }
    blocks_[made_++] = block;
    for (int32_t i = 0; i < count_; ++i) block[i] = low32(source[i]);
    return block;
  }
  bool refused() const { return refused_ != 0; }
  int32_t refusal() const { return refused_; }
 private:
  // Gives the blocks back in the order they were made.
  void release() {
    for (int i = 0; i < made_; ++i) rvn_serv_iface_free(blocks_[i]);
    made_ = 0;
  }

  void refuse(int32_t status) {
    if (!refused_) refused_ = status;
  }
  int32_t count_ = 0;
  bool no_task_ = false;
  int32_t refused_ = 0;
  int made_ = 0;
  int32_t* blocks_[kMaxBlocks] = {};
};

}  // namespace rvn::conv

// One step per argument: its local a<position>, then what the core gets.
#define RVN_CONV_STEP_(pos, k, n) RVN_PP_CAT(RVN_CONV_TAKE_, RVN_CVK_STEP(k))(a##pos, n)
#define RVN_CONV_TAKE_ADDR(a, n) auto a = n;
#define RVN_CONV_TAKE_TASKN(a, n) void* a = call_.counted_task(rvn::conv::handle(n));
#define RVN_CONV_TAKE_TASK1(a, n) void* a = call_.one_dim_task(rvn::conv::handle(n));
#define RVN_CONV_TAKE_TASKV(a, n) void* a = rvn::conv::handle(n);
#define RVN_CONV_TAKE_LOW(a, n) const int32_t a = rvn::conv::low32(n);
#define RVN_CONV_TAKE_COUNT(a, n) const int32_t a = call_.count(rvn::conv::low32(n));
#define RVN_CONV_TAKE_NARROW(a, n) const int32_t* a = call_.narrow(n);
#define RVN_CONV_TAKE_ONE(a, n) const int32_t a = rvn::conv::low32(n);
#define RVN_CONV_TAKE_CONST(a, n)
#define RVN_CONV_ARG_(pos, k, n) RVN_PP_CAT(RVN_CONV_GIVE_, RVN_CVK_STEP(k))(a##pos, n)
#define RVN_CONV_GIVE_ADDR(a, n) a
#define RVN_CONV_GIVE_TASKN(a, n) a
#define RVN_CONV_GIVE_TASK1(a, n) a
#define RVN_CONV_GIVE_TASKV(a, n) a
#define RVN_CONV_GIVE_LOW(a, n) a
#define RVN_CONV_GIVE_COUNT(a, n) a
#define RVN_CONV_GIVE_NARROW(a, n) a
#define RVN_CONV_GIVE_ONE(a, n) &a
#define RVN_CONV_GIVE_CONST(a, n) n

// The row type of a row: entered untraced with the call's copies, it
// answers the refusal they met or continues at the core entry CORE.
#define RVN_CONV_ROW(M, CORE)                                                                    \
  namespace {                                                                                    \
  struct rvn_convrow_##M {                                                                       \
    using result = int32_t;                                                                      \
    static constexpr rvn::Hook hook = rvn::Hook::none;                                           \
    template <class... A>                                                                        \
    [[gnu::always_inline]] static bool screen(int32_t& status, const rvn::conv::Call* call, A...) { \
      return !call->refused() || rvn::answer(status, call->refusal());                           \
    }                                                                                            \
    template <class... A>                                                                        \
    [[gnu::always_inline]] static int32_t core(const rvn::conv::Call*, A... a) {                 \
      return CORE(a...);                                                                         \
    }                                                                                            \
  };                                                                                             \
  }

// The exported entries of a row: the C-convention name and the three
// Fortran-convention names of its set.
#define RVN_CONV_ENTRY_C_(name, row) RVN_CONV_ENTRY_(name, C, RVN_PP_UNPACK row)
#define RVN_CONV_ENTRY_F_(name, row) RVN_CONV_ENTRY_(name, F, RVN_PP_UNPACK row)
#define RVN_CONV_ENTRY_(...) RVN_CONV_ENTRY__(__VA_ARGS__)
#define RVN_CONV_ENTRY__(name, cv, M, ...)                                                  \
  extern "C" RVN_EXPORT int32_t name(RVN_CVK_PARAMS_##cv(__VA_ARGS__)) {                   \
    rvn::conv::Call call_;                                                                 \
    RVN_PP_FOR_EACH_I(RVN_CONV_STEP_, RVN_PP_NOTHING, __VA_ARGS__)                         \
    return rvn::enter<rvn_convrow_##M>(rvn::Untraced{}, &call_,                            \
                                       RVN_PP_FOR_EACH_I(RVN_CONV_ARG_, RVN_PP_COMMA, __VA_ARGS__)); \
  }
#define RVN_CONV_ENTRIES(M, l, U, core, ...)                     \
  RVN_CONV_ROW(M, core)                                          \
  RVN_NAMES_CONV_C(RVN_CONV_ENTRY_C_, (M, __VA_ARGS__), M) \
  RVN_NAMES_CONV_F(RVN_CONV_ENTRY_F_, (M, __VA_ARGS__), l, U)
