// What the programs that watch the vector-math frame from outside share:
// the next definition of an entry they spy on, a symbol of the loaded
// kernel library, and the frame's own events in a spy's event log.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "rvn/core/vml.h"

namespace vml_spy {

// The definition this program's own one stands in front of.
inline void* next_symbol(const char* name) {
  void* p = dlsym(RTLD_NEXT, name);
  if (p == nullptr) std::abort();
  return p;
}

template <class T>
T kernel_symbol(const std::string& name) {
  void* p = dlsym(rvn_vml_serv_get_dll_handle(), name.c_str());
  EXPECT_NE(p, nullptr) << name;
  return static_cast<T>(p);
}

// The frame's own events: lookups of the service entries left out.
inline std::vector<std::string> frame_events(const std::vector<std::string>& events) {
  std::vector<std::string> out;
  for (const std::string& e : events) {
    if (e.rfind("lookup rvn_vml_kernel_", 0) == 0 && e.find("_ttab") == std::string::npos &&
        e.find("_ctab") == std::string::npos && e != "lookup rvn_vml_kernel_GetTTableIndex")
      continue;
    out.push_back(e);
  }
  return out;
}

}  // namespace vml_spy
