// The convolution and correlation entries: what they take of their
// arguments before they enter the one step sequence (service/frame.hpp),
// untraced, with the row types tools/rowgen/vsl_gen.py writes.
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
