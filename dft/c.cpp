// The C DFTI entries: create, commit, compute, copy, free, the class test
// and the message text. Lengths arrive row-major and reach the core in its
// order, fastest dimension first; every status leaves widened to an API
// integer.
#include "dft/dfti.hpp"

namespace rvn::dft {

rvn_int set_value(rvn_dfti_node* d, int32_t parameter, va_list ap);
rvn_int get_value(rvn_dfti_node* d, int32_t parameter, va_list ap);

namespace {

// The md path of every C create: the lengths copy (seven entries, zero
// beyond the dimension), reversed for dimensions above 1.
int32_t create_md(rvn_dfti_node** h, md_creator make, rvn_int dimension, const rvn_int* lengths) {
  rvn_int copy[RVN_DFTI_MAX_RANK] = {};
  for (rvn_int i = 0; i < dimension; ++i) copy[i] = lengths[dimension - 1 - i];
  return blessed(h, make(h, static_cast<int32_t>(dimension), copy));
}

rvn_int create_descriptor(rvn_dfti_node** h, int32_t precision, int32_t domain, rvn_int dimension, va_list ap) {
  if (h == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  *h = nullptr;
  if (dimension < 1 || dimension > RVN_DFTI_MAX_RANK) return RVN_DFTI_INVALID_CONFIGURATION;
  rvn_int one = 0;
  const rvn_int* lengths = &one;
  if (dimension == 1) {
    one = va_arg(ap, rvn_int);
    if (one <= 0) return RVN_DFTI_INVALID_CONFIGURATION;
  } else {
    lengths = va_arg(ap, const rvn_int*);
    if (lengths == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  }
  md_creator make = md_creator_of(precision, domain);
  if (make == nullptr) return RVN_DFTI_INVALID_CONFIGURATION;
  return create_md(h, make, dimension, lengths);
}

rvn_int create_1d(rvn_dfti_node** h, rvn_int precision, int32_t domain, va_list ap) {
  if (h == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  *h = nullptr;
  const rvn_int length = va_arg(ap, rvn_int);
  if (length <= 0) return RVN_DFTI_INVALID_CONFIGURATION;
  one_creator make = one_creator_of(precision, domain);
  if (make == nullptr) return RVN_DFTI_INVALID_CONFIGURATION;
  return blessed(h, make(h, length));
}

rvn_int create_md_entry(rvn_dfti_node** h, rvn_int precision, int32_t domain, rvn_int dimension, va_list ap) {
  if (h == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  *h = nullptr;
  if (dimension < 1 || dimension > RVN_DFTI_MAX_RANK) return RVN_DFTI_INVALID_CONFIGURATION;
  const rvn_int* lengths = va_arg(ap, const rvn_int*);
  if (lengths == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  md_creator make = md_creator_of(precision, domain);
  if (make == nullptr) return RVN_DFTI_INVALID_CONFIGURATION;
  return create_md(h, make, dimension, lengths);
}

rvn_int create_d_1d(rvn_dfti_node** h, int32_t domain, va_list ap) { return create_1d(h, RVN_DFTI_DOUBLE, domain, ap); }
rvn_int create_s_1d(rvn_dfti_node** h, int32_t domain, va_list ap) { return create_1d(h, RVN_DFTI_SINGLE, domain, ap); }
rvn_int create_d_md(rvn_dfti_node** h, int32_t domain, rvn_int dimension, va_list ap) {
  return create_md_entry(h, RVN_DFTI_DOUBLE, domain, dimension, ap);
}
rvn_int create_s_md(rvn_dfti_node** h, int32_t domain, rvn_int dimension, va_list ap) {
  return create_md_entry(h, RVN_DFTI_SINGLE, domain, dimension, ap);
}

rvn_int commit(rvn_dfti_node* d) {
  if (!valid(d)) return RVN_DFTI_BAD_DESCRIPTOR;
  if (d->methods->commit == nullptr) return RVN_DFTI_INTERNAL;
  const int32_t st = d->methods->commit(d);
  rvn_dft_dfti_verbose(d);
  return st;
}

// Up to four data addresses, as many as the buffer count asks, each tested
// as it is read.
// The handle test comes first, so that a stale or foreign pointer gets a
// status instead of a call through whatever its fields hold.
rvn_int compute(rvn_dfti_node* d, bool forward, void* first, va_list ap) {
  if (!valid(d)) return RVN_DFTI_BAD_DESCRIPTOR;
  if (first == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  void* data[4] = {first, nullptr, nullptr, nullptr};
  for (int i = 1; i < 4 && i < d->buffers; ++i) {
    data[i] = va_arg(ap, void*);
    if (data[i] == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  }
  rvn_dfti_compute_fn fn = forward ? d->forward : d->backward;
  if (fn == nullptr) return RVN_DFTI_INVALID_CONFIGURATION;
  return fn(d, data[0], data[1], data[2], data[3]);
}
rvn_int compute_forward(rvn_dfti_node* d, void* first, va_list ap) { return compute(d, true, first, ap); }
rvn_int compute_backward(rvn_dfti_node* d, void* first, va_list ap) { return compute(d, false, first, ap); }

rvn_int copy(rvn_dfti_node* d, rvn_dfti_node** h) {
  if (!valid(d)) return RVN_DFTI_BAD_DESCRIPTOR;
  if (h == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  return copy_descriptor(&d, h);
}

rvn_int free_descriptor(rvn_dfti_node** h) { return rvn_dft_dfti_free_descriptor_external(h); }

rvn_int error_class(rvn_int status, rvn_int error_class) {
  return rvn_dft_dfti_error_class_external(&status, &error_class);
}

char* error_message(rvn_int status) {
  return const_cast<char*>(rvn_serv_get_msg(message_number(static_cast<uint32_t>(status)), 0));
}

}  // namespace
}  // namespace rvn::dft

// The entries, each of its two names calling its body above.
#include "dft/c_entries.inc"

extern "C" rvn_int rvn_dft_own_compute_forward(rvn_dfti_node*, void*, ...) __attribute__((alias("DftiComputeForward")));
extern "C" rvn_int rvn_dft_own_compute_backward(rvn_dfti_node*, void*, ...) __attribute__((alias("DftiComputeBackward")));
