// The Fortran-convention DFTI routines of their own (every argument by
// address; lengths and strides in the core's order). The compute forms and
// every routine's four entry names are written by the build from
// dft/routines.rows.
#include <cmath>
#include <cstring>

#include "dft/dfti.hpp"
#include "rvn/names.h"

namespace {

using rvn::dft::blessed;
using rvn::dft::valid;

// The creates' shared steps after the precision test: the dimension and
// length tests of the one-length forms, the lengths copy of the others.
int32_t create_one(rvn_dfti_node** h, rvn_int precision, const rvn_int* domain, const rvn_int* dimension,
                   const rvn_int* length) {
  // Both tests run before a creator is looked up, so the creator is handed a length of at least 1.
  if (*dimension != 1) return RVN_DFTI_INVALID_CONFIGURATION;
  if (*length <= 0) return RVN_DFTI_INVALID_CONFIGURATION;
  // The creator is chosen by precision and domain together, and a null answer for that pair is
  // reported as a bad configuration.
  rvn::dft::one_creator make = rvn::dft::one_creator_of(precision, *domain);
  if (make == nullptr) return RVN_DFTI_INVALID_CONFIGURATION;
  return blessed(h, make(h, *length));
}

int32_t create_many(rvn_dfti_node** h, rvn_int precision, const rvn_int* domain, const rvn_int* dimension,
                    const rvn_int* lengths) {
  const rvn_int dim = *dimension;
  // The range is tested on the whole API integer, before the cast to int32_t below and before dim
  // bounds the copy loop. A dimension of 1 is accepted here too.
  if (dim < 1 || dim > RVN_DFTI_MAX_RANK) return RVN_DFTI_INVALID_CONFIGURATION;
  // The creator gets a local array, with the entries past dim left at 0, so it does not work on
  // the caller's memory. The lengths are passed on in the order given.
  rvn_int copy[RVN_DFTI_MAX_RANK] = {};
  for (rvn_int i = 0; i < dim; ++i) copy[i] = lengths[i];
  rvn::dft::md_creator make = rvn::dft::md_creator_of(precision, *domain);
  if (make == nullptr) return RVN_DFTI_INVALID_CONFIGURATION;
  return blessed(h, make(h, static_cast<int32_t>(dim), copy));
}

// The REAL precision forms accept exactly the expected value (DFTI_DOUBLE
// or DFTI_SINGLE as a real number).
template <class Real>
bool exact(const Real* precision, int32_t expected) {
  // The expected constant is converted to the caller's type and compared without tolerance, so a
  // value off by a fraction, or a NaN, is refused.
  return *precision == static_cast<Real>(expected);
}

}  // namespace

extern "C" {

RVN_EXPORT int32_t rvn_dft_dfti_commit_descriptor_external(rvn_dfti_node** h) {
  // A null handle address gives the same status as a bad descriptor here, while the copy and free
  // entries below answer BAD_ARGUMENT for it.
  if (h == nullptr || !valid(*h)) return RVN_DFTI_BAD_DESCRIPTOR;
  if ((*h)->methods->commit == nullptr) return RVN_DFTI_INTERNAL;
  // The status is kept aside so that the verbose call follows a failed commit as well as a
  // successful one and cannot change what is returned.
  const int32_t st = (*h)->methods->commit(*h);
  rvn_dft_dfti_verbose(*h);
  return st;
}

RVN_EXPORT int32_t rvn_dft_dfti_copy_descriptor_external(rvn_dfti_node** source, rvn_dfti_node** copy) {
  // The order of the tests decides the status: with a bad source descriptor and a null copy
  // address the answer is BAD_DESCRIPTOR.
  if (source == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  if (!valid(*source)) return RVN_DFTI_BAD_DESCRIPTOR;
  if (copy == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  return rvn::dft::copy_descriptor(source, copy);
}

RVN_EXPORT int32_t rvn_dft_dfti_create_descriptor_1d(rvn_dfti_node** h, const rvn_int* precision,
                                                     const rvn_int* domain, const rvn_int* dimension,
                                                     const rvn_int* length) {
  // This is the only test made before the handle is cleared. Any configuration refused after it,
  // such as a length of 0, leaves the caller with a null handle and not a stale one.
  if (h == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  *h = nullptr;
  return create_one(h, *precision, domain, dimension, length);
}

RVN_EXPORT int32_t rvn_dft_dfti_create_descriptor_highd(rvn_dfti_node** h, const rvn_int* precision,
                                                        const rvn_int* domain, const rvn_int* dimension,
                                                        const rvn_int* lengths) {
  if (h == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  *h = nullptr;
  return create_many(h, *precision, domain, dimension, lengths);
}

RVN_EXPORT int32_t rvn_dft_dfti_create_descriptor_d_1d(rvn_dfti_node** h, const double* precision,
                                                       const rvn_int* domain, const rvn_int* dimension,
                                                       const rvn_int* length) {
  if (h == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  *h = nullptr;
  // The handle is already null when the precision is refused. After this test the integer constant
  // stands in for the real argument, so the shared steps see one kind of precision.
  if (!exact(precision, RVN_DFTI_DOUBLE)) return RVN_DFTI_INVALID_CONFIGURATION;
  return create_one(h, RVN_DFTI_DOUBLE, domain, dimension, length);
}

RVN_EXPORT int32_t rvn_dft_dfti_create_descriptor_s_1d(rvn_dfti_node** h, const float* precision,
                                                       const rvn_int* domain, const rvn_int* dimension,
                                                       const rvn_int* length) {
  if (h == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  *h = nullptr;
  if (!exact(precision, RVN_DFTI_SINGLE)) return RVN_DFTI_INVALID_CONFIGURATION;
  return create_one(h, RVN_DFTI_SINGLE, domain, dimension, length);
}

RVN_EXPORT int32_t rvn_dft_dfti_create_descriptor_d_md(rvn_dfti_node** h, const double* precision,
                                                       const rvn_int* domain, const rvn_int* dimension,
                                                       const rvn_int* lengths) {
  if (h == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  *h = nullptr;
  if (!exact(precision, RVN_DFTI_DOUBLE)) return RVN_DFTI_INVALID_CONFIGURATION;
  return create_many(h, RVN_DFTI_DOUBLE, domain, dimension, lengths);
}

RVN_EXPORT int32_t rvn_dft_dfti_create_descriptor_s_md(rvn_dfti_node** h, const float* precision,
                                                       const rvn_int* domain, const rvn_int* dimension,
                                                       const rvn_int* lengths) {
  if (h == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  *h = nullptr;
  if (!exact(precision, RVN_DFTI_SINGLE)) return RVN_DFTI_INVALID_CONFIGURATION;
  return create_many(h, RVN_DFTI_SINGLE, domain, dimension, lengths);
}

RVN_EXPORT rvn_int rvn_dft_dfti_error_class_external(const rvn_int* status, const rvn_int* error_class) {
  // A class is simply a status value: the answer is 1 when the two are equal, so status 0 belongs
  // to class 0 and to no other.
  return *status == *error_class ? 1 : 0;
}

RVN_EXPORT char* rvn_dft_dfti_error_message_external(char* buffer, rvn_int buffer_len, const rvn_int* status) {
  const char* text = rvn_serv_get_msg(rvn::dft::message_number(static_cast<uint64_t>(*status)), 0);
  size_t n = 0;
  // A length of zero or less becomes 0, which makes the copy and the padding below do nothing.
  // Without this a negative length would turn into a huge size_t.
  const size_t size = buffer_len > 0 ? static_cast<size_t>(buffer_len) : 0;
  if (text != nullptr) {
    n = rvn_serv_strnlen_s(text, size);
    std::memcpy(buffer, text, n);
  }
  // The result is blank-padded as Fortran strings are, with no terminating zero. A 4-character
  // text in a buffer of 10 gives n = 4 and 6 blanks; a text that fills the buffer gets none; a
  // null text leaves n at 0 and the whole buffer blank.
  if (size > n) std::memset(buffer + n, ' ', size - n);
  return buffer;
}

RVN_EXPORT int32_t rvn_dft_dfti_free_descriptor_external(rvn_dfti_node** h) {
  if (h == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  if (!valid(*h)) return RVN_DFTI_BAD_DESCRIPTOR;
  // The node brings its own release function, and it must run before the handle is cleared because
  // it is reached through that handle. A node without one is just dropped from the handle, and the
  // status is 0 in both cases.
  if ((*h)->free_fn != nullptr) (*h)->free_fn(*h);
  *h = nullptr;
  return 0;
}

}  // extern "C"
