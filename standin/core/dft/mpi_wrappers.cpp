// The core's MPI wrapper table. This stand-in links no MPI of its own: a
// C communicator is handed on as it is, and a Fortran one is converted by
// the MPI library that the process has loaded (MPI_Comm_f2c and
// MPI_Comm_c2f, found by name when first needed); without one, the
// Fortran handle's address is handed on.
#include <dlfcn.h>

#include <cstdint>

#include "export.hpp"
#include "rvn/core/dft.h"

namespace {

using f2c_fn = void* (*)(int);
using c2f_fn = int (*)(void*);

void* c_in(void* const* communicator) { return *communicator; }
void c_out(void* output, void* const* communicator) { *static_cast<void**>(output) = *communicator; }
void* f_in(const void* fortran_communicator) {
  static const auto f2c = reinterpret_cast<f2c_fn>(dlsym(RTLD_DEFAULT, "MPI_Comm_f2c"));
  if (f2c == nullptr) return const_cast<void*>(fortran_communicator);
  // A Fortran handle is an integer; with 64-bit default integers its low
  // half holds the value.
  return f2c(*static_cast<const int*>(fortran_communicator));
}
void f_out(void* value, void* const* communicator) {
  static const auto c2f = reinterpret_cast<c2f_fn>(dlsym(RTLD_DEFAULT, "MPI_Comm_c2f"));
  if (c2f == nullptr) {
    *static_cast<void**>(value) = *communicator;
    return;
  }
  *static_cast<rvn_int*>(value) = c2f(*communicator);
}

void* const* table() {
  static void* slots[RVN_MPI_WRAPPER_SLOTS] = {};
  slots[60] = reinterpret_cast<void*>(&c_in);
  slots[61] = reinterpret_cast<void*>(&c_out);
  slots[62] = reinterpret_cast<void*>(&f_in);
  slots[63] = reinterpret_cast<void*>(&f_out);
  return slots;
}

}  // namespace

RVN_CORE_EXPORT void* const* rvn_serv_get_mpi_wrappers() {
  static void* const* slots = table();
  return slots;
}
