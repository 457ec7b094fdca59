// The distributed-memory DFTI entries: thin C and Fortran conventions over
// the functions that the cluster DFT library stores in seven pointer
// variables, with the null tests, the dimension test, the lengths copies
// (reversed for Fortran callers), the communicator conversions through the
// core's MPI wrapper table, and the shift of two positions to counting
// from 1 for Fortran callers. The cluster library's lengths are row-major.
#include <cstdarg>
#include <cstring>

#include "dft/dfti.hpp"

extern "C" {
// All seven pointers start null and are read again at each call, so an entry answers kAbsent until
// its function has been stored and uses it from the next call on.
RVN_EXPORT rvn_cdft_create_fn rvn_cdft_DftiCreateDescriptorDM_symbol = nullptr;
RVN_EXPORT rvn_cdft_handle_fn rvn_cdft_DftiCommitDescriptorDM_symbol = nullptr;
RVN_EXPORT rvn_cdft_handle_fn rvn_cdft_DftiFreeDescriptorDM_symbol = nullptr;
RVN_EXPORT rvn_cdft_value_fn rvn_cdft_DftiGetValueDM_symbol = nullptr;
RVN_EXPORT rvn_cdft_value_fn DftiSetValueDM_symbol = nullptr;
RVN_EXPORT rvn_cdft_compute_fn DftiComputeForwardDM_symbol = nullptr;
RVN_EXPORT rvn_cdft_compute_fn DftiComputeBackwardDM_symbol = nullptr;
}

namespace {

using I = const rvn_int*;
using Handle = void*;

// The statuses are held as int64_t because the entries here return that width; the library's own
// results pass through unchanged beside them.
constexpr int64_t kBadArgument = RVN_DFTI_BAD_ARGUMENT;
constexpr int64_t kInvalid = RVN_DFTI_INVALID_CONFIGURATION;
// The status of a call whose function the cluster library has not stored.
constexpr int64_t kAbsent = RVN_DFTI_INTERNAL;

// Parameters that need their own handling: the dimension is fetched before the lengths to bound
// them, and a communicator must be converted before a caller can use it.
enum : int32_t { kDimension = 1, kLengths = 2, kCommunicator = 1003 };

// Fortran callers pass API integers by address, while the library takes 32-bit parameters. The
// first four bytes are copied: on a little-endian target these are the low half of an 8-byte
// integer, so 1003 reads as 1003. memcpy avoids reading the integer through a pointer of another
// type.
int32_t low32(const void* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Parameters whose value is one API integer. The get functions fetch these into a local first, so
// the caller's variable is written only after the library reports success.
bool plain_integer(int32_t parameter) {
  return parameter == 1 || parameter == 1000 || parameter == 1001 || parameter == 1002 || parameter == 1005 ||
         parameter == 1006;
}
// The positions that Fortran counts from 1. Each must also be listed in plain_integer, because
// get_internal asks this question only inside that branch.
bool from_one(int32_t parameter) { return parameter == 1001 || parameter == 1005; }

// The cast is unchecked, so Fn must match the slot. Slots 60 and 61 convert a communicator in and
// out for C callers, 62 and 63 for Fortran callers.
template <class Fn>
Fn wrapper(int slot) {
  return reinterpret_cast<Fn>(rvn_serv_get_mpi_wrappers()[slot]);
}

// The lengths through a local array: the dimension first, then the
// lengths; a dimension outside 1 to 7 is refused before anything is
// written.
int64_t lengths_of(rvn_cdft_value_fn get, Handle h, rvn_int* local, rvn_int* dim) {
  int64_t st = get(h, kDimension, dim);
  if (st != 0) return st;
  // The callers' arrays hold RVN_DFTI_MAX_RANK entries, so a larger dimension has to stop here,
  // before the library fills local.
  if (*dim < 0 || *dim > RVN_DFTI_MAX_RANK) return kInvalid;
  return get(h, kLengths, local);
}

// The variadic argument depends on the dimension: for 1 it is the length itself, above 1 the
// address of the lengths. Reading it as the wrong type would be undefined, so the dimension is
// tested before ap is touched.
int64_t create_dm(void* comm, void* handle, int32_t precision, int32_t domain, rvn_int dimension, va_list ap) {
  if (dimension < 1 || dimension > RVN_DFTI_MAX_RANK) return kInvalid;
  rvn_cdft_create_fn create = rvn_cdft_DftiCreateDescriptorDM_symbol;
  if (create == nullptr) return kAbsent;
  // The wrapper takes the address of a communicator, so the by-value argument gets a local to
  // point at.
  void* const local_comm = comm;
  void* library_comm = wrapper<rvn_mpi_comm_in_c>(60)(&local_comm);
  if (dimension == 1) return create(library_comm, handle, precision, domain, dimension, va_arg(ap, rvn_int));
  const rvn_int* lengths = va_arg(ap, const rvn_int*);
  if (lengths == nullptr) return kBadArgument;
  rvn_int local[RVN_DFTI_MAX_RANK] = {};
  // C lengths are already row-major and keep their order: {4, 6} is passed as {4, 6}.
  for (rvn_int i = 0; i < dimension; ++i) local[i] = lengths[i];
  return create(library_comm, handle, precision, domain, dimension, local);
}

int64_t get_dm(Handle h, int32_t parameter, void* out) {
  rvn_cdft_value_fn get = rvn_cdft_DftiGetValueDM_symbol;
  if (get == nullptr) return kAbsent;
  if (parameter == kLengths) {
    rvn_int local[RVN_DFTI_MAX_RANK] = {}, dim = 0;
    const int64_t st = lengths_of(get, h, local, &dim);
    if (st != 0) return st;
    // The null test follows the library call, so a failure status from the library takes
    // precedence over kBadArgument. get_internal tests its address first instead.
    if (out == nullptr) return kBadArgument;
    for (rvn_int i = 0; i < dim; ++i) static_cast<rvn_int*>(out)[i] = local[i];
    return 0;
  }
  if (plain_integer(parameter)) {
    rvn_int v = 0;
    const int64_t st = get(h, parameter, &v);
    if (st != 0) return st;
    if (out == nullptr) return kBadArgument;
    *static_cast<rvn_int*>(out) = v;
    return 0;
  }
  if (parameter == kCommunicator) {
    void* comm = nullptr;
    const int64_t st = get(h, parameter, &comm);
    if (st != 0) return st;
    if (out == nullptr) return kBadArgument;
    wrapper<rvn_mpi_comm_out_c>(61)(out, &comm);
    return 0;
  }
  // Other parameters go straight to the library, which writes through the caller's address in its
  // own type.
  return get(h, parameter, out);
}

// Shared body of the two Fortran create entries: many selects a lengths array, otherwise lengths
// addresses a single length that is passed on by value.
int64_t create_internal(const void* comm, void* handle, I precision, I domain, I dimension, const rvn_int* lengths,
                        bool many) {
  if (!precision || !domain || !dimension || !lengths) return kBadArgument;
  const rvn_int dim = *dimension;
  if (many && dim > RVN_DFTI_MAX_RANK) return kInvalid;
  rvn_cdft_create_fn create = rvn_cdft_DftiCreateDescriptorDM_symbol;
  if (create == nullptr) return kAbsent;
  void* library_comm = wrapper<rvn_mpi_comm_in_f>(62)(comm);
  const int32_t p = low32(precision), d = low32(domain);
  if (!many) return create(library_comm, handle, p, d, dim, *lengths);
  rvn_int local[RVN_DFTI_MAX_RANK] = {};
  // Fortran lists the fastest dimension first, so the order is reversed: for lengths 4, 6, 8 local
  // becomes 8, 6, 4, with i = 0 reading lengths[2].
  for (rvn_int i = 0; i < dim; ++i) local[i] = lengths[dim - 1 - i];
  return create(library_comm, handle, p, d, dim, local);
}

// The function is variadic, so the one-array form passes exactly one address and the two-array
// form both. The Fortran handle arrives by address and is dereferenced only after its null test.
int64_t compute(rvn_cdft_compute_fn fn, const Handle* h, void* a, void* b, bool two) {
  if (h == nullptr) return kBadArgument;
  if (fn == nullptr) return kAbsent;
  return two ? fn(*h, a, b) : fn(*h, a);
}

// The Fortran set entries: the value read through its address by kind.
enum class Kind { DOUBLE, FLOAT, INTEGER, ADDRESS };
// The library's set function is variadic, so the type of the argument passed here is what it
// receives; kind must therefore match the type behind value.
int64_t set_internal(const Handle* h, I parameter, const void* value, Kind kind) {
  if (h == nullptr || parameter == nullptr) return kBadArgument;
  // For ADDRESS the pointer is itself the value and is never read, so null is allowed through.
  if (kind != Kind::ADDRESS && value == nullptr) return kBadArgument;
  rvn_cdft_value_fn set = DftiSetValueDM_symbol;
  if (set == nullptr) return kAbsent;
  const int32_t p = low32(parameter);
  switch (kind) {
    case Kind::DOUBLE: return set(*h, p, *static_cast<const double*>(value));
    // A variadic call promotes float to double in any case; the cast makes that visible, and the
    // library receives DOUBLE and FLOAT values alike.
    case Kind::FLOAT: return set(*h, p, static_cast<double>(*static_cast<const float*>(value)));
    case Kind::INTEGER: return set(*h, p, *static_cast<const rvn_int*>(value));
    default: return set(*h, p, value);
  }
}

int64_t get_internal(const Handle* h, I parameter, void* value) {
  if (h == nullptr || parameter == nullptr || value == nullptr) return kBadArgument;
  rvn_cdft_value_fn get = rvn_cdft_DftiGetValueDM_symbol;
  if (get == nullptr) return kAbsent;
  const int32_t p = low32(parameter);
  if (p == kLengths) {
    rvn_int local[RVN_DFTI_MAX_RANK] = {}, dim = 0;
    const int64_t st = lengths_of(get, *h, local, &dim);
    if (st != 0) return st;
    // Undoes the reversal made at creation: a stored 8, 6, 4 is returned as 4, 6, 8. The caller's
    // array needs room for dim entries.
    for (rvn_int i = 0; i < dim; ++i) static_cast<rvn_int*>(value)[i] = local[dim - 1 - i];
    return 0;
  }
  // The shift to counting from 1 is applied after success only: a position of 0 is returned as 1,
  // while other integers such as the dimension are unchanged.
  if (plain_integer(p)) {
    rvn_int v = 0;
    const int64_t st = get(*h, p, &v);
    if (st != 0) return st;
    *static_cast<rvn_int*>(value) = from_one(p) ? v + 1 : v;
    return 0;
  }
  if (p == kCommunicator) {
    void* comm = nullptr;
    const int64_t st = get(*h, p, &comm);
    if (st != 0) return st;
    wrapper<rvn_mpi_comm_out_f>(63)(value, &comm);
    return 0;
  }
  return get(*h, p, value);
}

}  // namespace

// Each entry is its first name, defined here; its other four names are
// aliases of it (build/gen/dft/cluster.inc, from the records).
extern "C" {
// create_dm has several early returns, so ap is opened and closed here, where one va_end covers
// them all.
RVN_EXPORT int64_t DftiCreateDescriptorDM(void* comm, void* handle, int32_t precision, int32_t domain,
                                          rvn_int dimension, ...) {
  va_list ap;
  va_start(ap, dimension);
  const int64_t st = create_dm(comm, handle, precision, domain, dimension, ap);
  va_end(ap);
  return st;
}
RVN_EXPORT int64_t DftiCommitDescriptorDM(Handle h) {
  if (h == nullptr) return kBadArgument;
  rvn_cdft_handle_fn commit = rvn_cdft_DftiCommitDescriptorDM_symbol;
  return commit ? commit(h) : kAbsent;
}
RVN_EXPORT int64_t DftiGetValueDM(Handle h, int32_t parameter, ...) {
  va_list ap;
  va_start(ap, parameter);
  void* out = va_arg(ap, void*);
  va_end(ap);
  return get_dm(h, parameter, out);
}
// Free passes the address of the handle where commit passes the handle. Both share one function
// type and convert to void*, so the compiler would not notice a mix-up.
RVN_EXPORT int64_t DftiFreeDescriptorDM(Handle* h) {
  rvn_cdft_handle_fn release = rvn_cdft_DftiFreeDescriptorDM_symbol;
  return release ? release(h) : kAbsent;
}
RVN_EXPORT int64_t DftiCreateDescriptorDM1_internal(const void* comm, void* handle, I precision, I domain, I dimension,
                                                    I length) {
  return create_internal(comm, handle, precision, domain, dimension, length, false);
}
RVN_EXPORT int64_t DftiCreateDescriptorDMn_internal(const void* comm, void* handle, I precision, I domain, I dimension,
                                                    I lengths) {
  return create_internal(comm, handle, precision, domain, dimension, lengths, true);
}
// Takes the handle's address, as Fortran passes it, and hands the library the handle itself.
RVN_EXPORT int64_t DftiCommitDescriptorDM_internal(const Handle* h) {
  if (h == nullptr) return kBadArgument;
  rvn_cdft_handle_fn commit = rvn_cdft_DftiCommitDescriptorDM_symbol;
  return commit ? commit(*h) : kAbsent;
}
RVN_EXPORT int64_t DftiComputeForwardDMi_internal(const Handle* h, void* data) {
  return compute(DftiComputeForwardDM_symbol, h, data, nullptr, false);
}
RVN_EXPORT int64_t DftiComputeBackwardDMi_internal(const Handle* h, void* data) {
  return compute(DftiComputeBackwardDM_symbol, h, data, nullptr, false);
}
RVN_EXPORT int64_t DftiComputeForwardDMo_internal(const Handle* h, void* in, void* out) {
  return compute(DftiComputeForwardDM_symbol, h, in, out, true);
}
RVN_EXPORT int64_t DftiComputeBackwardDMo_internal(const Handle* h, void* in, void* out) {
  return compute(DftiComputeBackwardDM_symbol, h, in, out, true);
}
RVN_EXPORT int64_t DftiSetValueDMd_internal(const Handle* h, I parameter, const double* value) {
  return set_internal(h, parameter, value, Kind::DOUBLE);
}
RVN_EXPORT int64_t DftiSetValueDMf_internal(const Handle* h, I parameter, const float* value) {
  return set_internal(h, parameter, value, Kind::FLOAT);
}
RVN_EXPORT int64_t DftiSetValueDMi_internal(const Handle* h, I parameter, I value) {
  return set_internal(h, parameter, value, Kind::INTEGER);
}
RVN_EXPORT int64_t DftiSetValueDMp_internal(const Handle* h, I parameter, void* value) {
  return set_internal(h, parameter, value, Kind::ADDRESS);
}
RVN_EXPORT int64_t DftiGetValueDM_internal(const Handle* h, I parameter, void* value) {
  return get_internal(h, parameter, value);
}
// Unlike the Fortran commit, the address is passed on without dereferencing, since the library's
// free function takes it in that form from C callers too.
RVN_EXPORT int64_t DftiFreeDescriptorDM_internal(Handle* h) {
  rvn_cdft_handle_fn release = rvn_cdft_DftiFreeDescriptorDM_symbol;
  return release ? release(h) : kAbsent;
}
}  // extern "C"

#include "dft/cluster.inc" /* written by the build from dft/routines.rows */
