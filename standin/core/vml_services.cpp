// Services of the core stand-in for vector math: the lock object around
// the first load of the kernel library, the numbered message catalogue and
// its printer, bounded string copies, the branch and instruction-level
// queries.

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <pthread.h>

#include "export.hpp"
#include "fork_locks.hpp"
#include "rvn/core/service.h"
#include "rvn/core/vml.h"
#include "vml/rvn_vml_kernel.h"

struct rvn_serv_lock_object {
  pthread_mutex_t mutex;
};

extern "C" {
__attribute__((visibility("default"))) rvn_serv_lock_object RVN_Detect_Cpu_Global_Lock = {PTHREAD_MUTEX_INITIALIZER};
}

RVN_CORE_EXPORT void rvn_serv_lock(rvn_serv_lock_object* lock) { pthread_mutex_lock(&lock->mutex); }
RVN_CORE_EXPORT void rvn_serv_unlock(rvn_serv_lock_object* lock) { pthread_mutex_unlock(&lock->mutex); }

namespace {

struct Message {
  int32_t id;
  const char* text;  // each %s takes the next string argument
};

constexpr Message kCatalogue[] = {
    {1, "Internal error: %s cannot determine the directory of a library or of the program."},
    {753, "The setting %s names a vector math tier this processor cannot run."},
    {754, "The vector math kernels do not support this processor."},
    {755, "Cannot load %s."},
    {756, "Cannot load %s or %s."},
    {757, "%s is not meant for this processor."},
    {758, "The vector math kernel library is not loaded."},
    {759, "Cannot find %s in the vector math kernel library."},
    {760, "The setting %s names a vector math tier that has no kernel library."},
    {761, "No error."},
    {762, "Memory allocation failed."},
    {763, "Invalid configuration."},
    {764, "Bad argument."},
    {766, "Bad descriptor."},
    {767, "Unimplemented value."},
    {768, "Internal error."},
    {769, "Inconsistent configuration."},
    {770, "Too many transforms."},
    {771, "Unknown error."},
};

const char* catalogue_text(int32_t id) {
  for (const Message& m : kCatalogue) {
    if (m.id == id) return m.text;
  }
  return nullptr;
}

std::mutex g_print_mutex;

// A fork waits for a load of the kernel library in progress (which may
// print) to end.
const bool g_fork_safe =
    rvn_fork::guard(
        &RVN_Detect_Cpu_Global_Lock,
        [](void* p) { pthread_mutex_lock(&static_cast<rvn_serv_lock_object*>(p)->mutex); },
        [](void* p) { pthread_mutex_unlock(&static_cast<rvn_serv_lock_object*>(p)->mutex); }, rvn_fork::kLoader) &&
    rvn_fork::guard(g_print_mutex, rvn_fork::kLeaf);

}  // namespace

RVN_CORE_EXPORT const char* rvn_serv_get_msg(int32_t id, int32_t) { return catalogue_text(id); }

// Prints "RVN ERROR: <text>" on standard error, each %s of the text filled
// with the next of the argc string arguments (an empty string once they
// run out). The text is never used as a format.
RVN_CORE_EXPORT void rvn_serv_print(int32_t, int32_t id, int32_t argc, ...) {
  const char* args[2] = {"", ""};
  va_list ap;
  va_start(ap, argc);
  for (int32_t i = 0; i < argc && i < 2; ++i) {
    const char* s = va_arg(ap, const char*);
    args[i] = s ? s : "";
  }
  va_end(ap);

  char line[1024];
  size_t len = 0;
  auto put = [&](const char* s, size_t n) {
    if (len + n >= sizeof line) n = sizeof line - 1 - len;
    std::memcpy(line + len, s, n);
    len += n;
  };
  const char* text = catalogue_text(id);
  if (text == nullptr) {
    char unknown[48];
    std::snprintf(unknown, sizeof unknown, "Message %d.", static_cast<int>(id));
    put(unknown, std::strlen(unknown));
  } else {
    int next = 0;
    for (const char* p = text; *p; ++p) {
      if (p[0] == '%' && p[1] == 's') {
        const char* s = next < 2 ? args[next++] : "";
        put(s, std::strlen(s));
        ++p;
      } else {
        put(p, 1);
      }
    }
  }
  line[len] = '\0';
  std::lock_guard<std::mutex> lock(g_print_mutex);
  std::fprintf(stderr, "RVN ERROR: %s\n", line);
  std::fflush(stderr);
}

// Copies at most count characters of src and a terminator into dst of size
// bytes; 0 on success, else nonzero with dst empty (or untouched when it
// has no room at all).
RVN_CORE_EXPORT int rvn_serv_strncpy_s(char* dst, size_t size, const char* src, size_t count) {
  if (dst == nullptr || size == 0) return 1;
  if (src == nullptr) {
    dst[0] = '\0';
    return 1;
  }
  const size_t n = strnlen(src, count);
  if (n >= size) {
    dst[0] = '\0';
    return 1;
  }
  std::memcpy(dst, src, n);
  dst[n] = '\0';
  return 0;
}

// Appends at most count characters of src to the string in dst of size
// bytes; 0 on success, else nonzero with dst unchanged.
RVN_CORE_EXPORT int rvn_serv_strncat_s(char* dst, size_t size, const char* src, size_t count) {
  if (dst == nullptr || size == 0 || src == nullptr) return 1;
  const size_t have = strnlen(dst, size);
  if (have == size) return 1;
  const size_t n = strnlen(src, count);
  if (have + n >= size) return 1;
  std::memcpy(dst + have, src, n);
  dst[have + n] = '\0';
  return 0;
}

// The branch in force, read without the settings lock.
RVN_CORE_EXPORT int32_t rvn_serv_cbwr_get_nolock(int32_t what) { return rvn_serv_cbwr_get(what); }

// The stand-in restricts no instruction level.
RVN_CORE_EXPORT int32_t rvn_serv_is_sse4_2_enabled(void) { return 1; }
RVN_CORE_EXPORT int32_t rvn_serv_is_avx_enabled(void) { return 1; }
RVN_CORE_EXPORT int32_t rvn_serv_is_avx2_enabled(void) { return 1; }
RVN_CORE_EXPORT int32_t rvn_serv_is_avx512_enabled(void) { return 1; }

RVN_CORE_EXPORT int32_t rvn_serv_libc_is_static(void) { return 0; }
