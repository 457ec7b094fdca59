// Linux: dladdr for this library's own file, /proc/self/exe for the
// executable, realpath for the canonical form.

#include "platform.hpp"

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

namespace rvn::vml::platform {

bool image_path(const void* addr, const char** path) {
  Dl_info info;
  if (dladdr(addr, &info) == 0) return false;
  *path = info.dli_fname;
  return true;
}

bool executable_path(char* buffer) {
  const ssize_t n = readlink("/proc/self/exe", buffer, kPathSize - 1);
  if (n <= 0 || static_cast<size_t>(n) >= kPathSize - 1) {
    buffer[0] = '\0';
    return false;
  }
  buffer[n] = '\0';
  return true;
}

bool canonical_path(const char* path, char* buffer) {
  if (realpath(path, buffer) == nullptr) {
    buffer[0] = '\0';
    return false;
  }
  return true;
}

}  // namespace rvn::vml::platform
