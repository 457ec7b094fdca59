// What the DFTI sources share: the handle test, the exported names they
// call one another by, and the message number of a status.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "rvn/core/dft.h"
#include "rvn/core/service.h"
#include "rvn/core/vml.h"
#include "rvn/export.h"
#include "rvn/kinds.h"

extern "C" {
#include "dft/routines.h" /* the Fortran-convention routines, written by the build from dft/routines.rows */

// The C entries the layer itself calls.
RVN_EXPORT rvn_int DftiCreateDescriptor_d_1d(rvn_dfti_node** h, int32_t domain, ...);
RVN_EXPORT rvn_int DftiCreateDescriptor_d_md(rvn_dfti_node** h, int32_t domain, rvn_int dimension, ...);
RVN_EXPORT rvn_int DftiCreateDescriptor_s_1d(rvn_dfti_node** h, int32_t domain, ...);
RVN_EXPORT rvn_int DftiCreateDescriptor_s_md(rvn_dfti_node** h, int32_t domain, rvn_int dimension, ...);
RVN_EXPORT rvn_int DftiCommitDescriptor(rvn_dfti_node* d);
RVN_EXPORT rvn_int DftiComputeForward(rvn_dfti_node* d, void* first, ...);
RVN_EXPORT rvn_int DftiComputeBackward(rvn_dfti_node* d, void* first, ...);
RVN_EXPORT rvn_int DftiFreeDescriptor(rvn_dfti_node** h);
RVN_EXPORT rvn_int DftiErrorClass(rvn_int status, rvn_int error_class);
RVN_EXPORT rvn_int DftiSetValue(rvn_dfti_node* d, int32_t parameter, ...);
RVN_EXPORT rvn_int DftiGetValue(rvn_dfti_node* d, int32_t parameter, ...);

// This library's own definitions of the two compute entries, by names that
// no other image can take over (hidden aliases, dft/c.cpp).
[[gnu::visibility("hidden")]] rvn_int rvn_dft_own_compute_forward(rvn_dfti_node* d, void* first, ...);
[[gnu::visibility("hidden")]] rvn_int rvn_dft_own_compute_backward(rvn_dfti_node* d, void* first, ...);
}

namespace rvn::dft {

inline bool valid(const rvn_dfti_node* d) { return d != nullptr && d->tag == RVN_DFTI_TAG; }

// Catalogue message of a status: 761 + status for 0 to 3, 766 + (status -
// 5) for 5 to 9, 771 for everything else.
inline int32_t message_number(uint64_t status) {
  if (status <= 3) return static_cast<int32_t>(761 + status);
  if (status >= 5 && status <= 9) return static_cast<int32_t>(766 + status - 5);
  return 771;
}

// The md creator of a precision and domain, or null.
using md_creator = int32_t (*)(rvn_dfti_node**, int32_t, const rvn_int*);
using one_creator = int32_t (*)(rvn_dfti_node**, rvn_int);
inline md_creator md_creator_of(rvn_int precision, rvn_int domain) {
  if (precision == RVN_DFTI_DOUBLE && domain == RVN_DFTI_COMPLEX) return &rvn_dft_dfti_create_dcmd;
  if (precision == RVN_DFTI_DOUBLE && domain == RVN_DFTI_REAL) return &rvn_dft_dfti_create_drmd;
  if (precision == RVN_DFTI_SINGLE && domain == RVN_DFTI_COMPLEX) return &rvn_dft_dfti_create_scmd;
  if (precision == RVN_DFTI_SINGLE && domain == RVN_DFTI_REAL) return &rvn_dft_dfti_create_srmd;
  return nullptr;
}
inline one_creator one_creator_of(rvn_int precision, rvn_int domain) {
  if (precision == RVN_DFTI_DOUBLE && domain == RVN_DFTI_COMPLEX) return &rvn_dft_dfti_create_dc1d;
  if (precision == RVN_DFTI_DOUBLE && domain == RVN_DFTI_REAL) return &rvn_dft_dfti_create_dr1d;
  if (precision == RVN_DFTI_SINGLE && domain == RVN_DFTI_COMPLEX) return &rvn_dft_dfti_create_sc1d;
  if (precision == RVN_DFTI_SINGLE && domain == RVN_DFTI_REAL) return &rvn_dft_dfti_create_sr1d;
  return nullptr;
}

// A create's ending: bless the new descriptor after a success.
inline int32_t blessed(rvn_dfti_node** h, int32_t status) {
  if (status == 0) rvn_dft_bless_node_omp(*h);
  return status;
}

// Copy: slot 11 into a local handle; a committed source commits its copy,
// which is freed again when that fails; the caller's variable receives it.
inline int32_t copy_descriptor(rvn_dfti_node* const* source, rvn_dfti_node** copy) {
  rvn_dfti_node* made = nullptr;
  int32_t st = (*source)->methods->copy(*source, &made);
  if (st != 0) return st;
  if ((*source)->commit_status == RVN_DFTI_COMMITTED) {
    st = made->methods->commit(made);
    if (st != 0) {
      made->free_fn(made);
      return st;
    }
  }
  *copy = made;
  return 0;
}

// A compute form with k data arrays: the compute function when the buffer
// count is k and the function is set. The handle test comes first, so that
// a stale or foreign pointer gets a status instead of a call through
// whatever its fields hold.
inline int32_t compute(rvn_dfti_node** h, bool forward, int k, void* a, void* b, void* c, void* e) {
  if (h == nullptr || !valid(*h)) return RVN_DFTI_BAD_DESCRIPTOR;
  rvn_dfti_node* d = *h;
  if (d->buffers == k) {
    if (rvn_dfti_compute_fn fn = forward ? d->forward : d->backward) return fn(d, a, b, c, e);
  }
  return d->buffers == k ? RVN_DFTI_INVALID_CONFIGURATION : RVN_DFTI_BAD_ARGUMENT;
}

// The steps of DftiComputeForward and DftiComputeBackward on data addresses
// already in an array (as many as the buffer count asks, up to four; the
// rest are not read): the handle test, the addresses' test, then the
// compute function.
inline rvn_int compute_on(rvn_dfti_node* d, bool forward, void* const* given) {
  if (!valid(d)) return RVN_DFTI_BAD_DESCRIPTOR;
  void* data[4] = {};
  for (int i = 0; i < 4 && (i == 0 || i < d->buffers); ++i) {
    data[i] = given[i];
    if (data[i] == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  }
  rvn_dfti_compute_fn fn = forward ? d->forward : d->backward;
  if (fn == nullptr) return RVN_DFTI_INVALID_CONFIGURATION;
  return fn(d, data[0], data[1], data[2], data[3]);
}

template <class... A>
inline int32_t compute_form(bool forward, rvn_dfti_node** h, A... data) {
  void* v[4] = {static_cast<void*>(data)...};
  return compute(h, forward, static_cast<int>(sizeof...(A)), v[0], v[1], v[2], v[3]);
}

}  // namespace rvn::dft
