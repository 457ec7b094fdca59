// The bytes of memory the machine has: a work array larger than that is
// refused before anything is allocated.
#pragma once
#include <unistd.h>

namespace rvn_standin {

inline double machine_bytes() {
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  return pages > 0 && page > 0 ? static_cast<double>(pages) * static_cast<double>(page) : 1e15;
}

}  // namespace rvn_standin
