// The error printer, the option comparison, the version query and the
// NaN-check switch of the C LAPACK interface.
#include <atomic>
#include <cstdlib>

#include "lapacke/api.hpp"
#include "rvn/core/service.h"

// LAPACK entries reached through their exported names; an entry missing
// from the process fails when it is called.
extern "C" rvn_int rvn_lapacke_lsame_entry(const char* a, const char* b, int32_t la, int32_t lb) __asm__(
    "rvn_lapack__lsame_");
extern "C" void rvn_lapacke_ilaver_entry(rvn_int* major, rvn_int* minor, rvn_int* patch) __asm__(
    "rvn_lapack__ilaver_") __attribute__((weak));

namespace {
// -1: not decided yet; then 0 (checks off) or 1 (on).
std::atomic<int32_t> g_nancheck{-1};

// Whether the value's decimal number is nonzero: blanks and a sign may lead,
// whatever follows the digits is ignored, and no digits read as 0. The
// number is never formed, so a value of any length (one past 32 or 64 bits
// among them) keeps its sign of zero.
bool nonzero_number(const char* v) {
  while (*v == ' ' || (*v >= '\t' && *v <= '\r')) ++v;
  if (*v == '+' || *v == '-') ++v;
  for (; *v >= '0' && *v <= '9'; ++v) {
    if (*v != '0') return true;
  }
  return false;
}
}  // namespace

extern "C" RVN_EXPORT void LAPACKE_xerbla(const char* name, rvn_int info) {
  if (info == -1010) {
    rvn_serv_printf_s("Not enough memory to allocate work array in %s\n", name);
  } else if (info == -1011) {
    rvn_serv_printf_s("Not enough memory to transpose matrix in %s\n", name);
  } else if (info < 0) {
    // The position is minus the low 32 bits of the status.
    const int position = static_cast<int32_t>(0u - static_cast<uint32_t>(info));
    rvn_serv_printf_s("Wrong parameter %d in %s\n", position, name);
  }
}

extern "C" RVN_EXPORT rvn_int LAPACKE_lsame(char ca, char cb) {
  const char a = ca, b = cb;
  return rvn_lapacke_lsame_entry(&a, &b, 1, 1);
}

extern "C" RVN_EXPORT void LAPACKE_ilaver(rvn_int* vers_major, rvn_int* vers_minor, rvn_int* vers_patch) {
  rvn_lapacke_ilaver_entry(vers_major, vers_minor, vers_patch);
}

extern "C" RVN_EXPORT void LAPACKE_set_nancheck(int flag) {
  g_nancheck.store(flag ? 1 : 0, std::memory_order_relaxed);
}

extern "C" RVN_EXPORT int LAPACKE_get_nancheck(void) {
  const int32_t v = g_nancheck.load(std::memory_order_relaxed);
  if (v != -1) return v;
  char buffer[256];
  int32_t got = rvn_serv_getenv("LAPACKE_NANCHECK", buffer, 256);
  char* whole = nullptr;
  if (got >= 256) {  // longer than the buffer: read it whole
    whole = static_cast<char*>(std::malloc(static_cast<size_t>(got) + 1));
    if (whole) got = rvn_serv_getenv("LAPACKE_NANCHECK", whole, got + 1);
  }
  const int32_t decided = got <= 0 ? 1 : (nonzero_number(whole ? whole : buffer) ? 1 : 0);
  std::free(whole);
  g_nancheck.store(decided, std::memory_order_relaxed);
  return decided;
}
