// The core's MPI wrapper table. This stand-in has no MPI of its own: its
// communicator conversions hand the communicator on as it is (a C
// communicator's value; the address of a Fortran one).
#include "export.hpp"
#include "rvn/core/dft.h"

namespace {

void* c_in(void* const* communicator) { return *communicator; }
void c_out(void* output, void* const* communicator) { *static_cast<void**>(output) = *communicator; }
void* f_in(const void* fortran_communicator) { return const_cast<void*>(fortran_communicator); }
void f_out(void* value, void* const* communicator) { *static_cast<void**>(value) = *communicator; }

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
