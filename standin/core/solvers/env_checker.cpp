// The direct solver's auxiliary entries that this core computes: the
// environment strings kept with a handle, the sparse matrix checker and
// the string conversion.
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "export.hpp"
#include "fork_locks.hpp"
#include "rvn/core/solvers.h"
#include "rvn/solver_types.h"

namespace {
// The out-of-core file name (option 1), kept per handle array.
std::mutex g_env_mutex;
// The constant exists so that its initialiser runs the guard call while the statics are set up.
const bool g_env_fork_safe = rvn_fork::guard(g_env_mutex, rvn_fork::kLeaf);
// The key is the address of the handle array itself; the handles in it are never read.
std::map<void**, std::string> g_env;
constexpr rvn_int kFileName = 1;

// Room counts the terminator, so room 1024 yields at most 1023 characters, and a longer name is
// cut without an error.
int32_t get_env(void** pt, const rvn_int* option, char* value, size_t room) {
  if (!pt || !option || !value || *option != kFileName) return -1;
  std::lock_guard<std::mutex> lock(g_env_mutex);
  // Indexing inserts an empty string for an array not seen before, so reading before any set
  // answers 0 with an empty name. The reference is used only while the lock is held.
  const std::string& s = g_env[pt];
  if (room == 0) return -1;
  size_t n = std::min(room - 1, s.size());
  std::memcpy(value, s.data(), n);
  value[n] = '\0';
  return 0;
}
int32_t set_env(void** pt, const rvn_int* option, const char* value, size_t len) {
  if (!pt || !option || !value || *option != kFileName) return -1;
  std::lock_guard<std::mutex> lock(g_env_mutex);
  // The scan stops at the first null or after len characters, so a Fortran string without a
  // terminator is not read past its end.
  g_env[pt] = std::string(value, strnlen(value, len));
  return 0;
}
constexpr size_t kNameRoom = 1024;
}  // namespace

RVN_CORE_EXPORT int32_t rvn_pds_pardiso_getenv(void** pt, const rvn_int* option, char* value) {
  return get_env(pt, option, value, kNameRoom);
}
RVN_CORE_EXPORT int32_t rvn_pds_pardiso_getenv_f(void** pt, const rvn_int* option, char* value, int32_t len) {
  if (len < 0) return -1;
  // A Fortran string: padded with blanks, not terminated.
  char buf[kNameRoom + 1];
  int32_t rc = get_env(pt, option, buf, sizeof buf);
  if (rc != 0) return rc;
  // A name longer than len is cut silently; a shorter one leaves the remainder for the blanks.
  size_t n = std::min(static_cast<size_t>(len), std::strlen(buf));
  std::memcpy(value, buf, n);
  std::memset(value + n, ' ', static_cast<size_t>(len) - n);
  return 0;
}
RVN_CORE_EXPORT int32_t rvn_pds_pardiso_setenv(void** pt, const rvn_int* option, const char* value) {
  return set_env(pt, option, value, kNameRoom);
}
RVN_CORE_EXPORT int32_t rvn_pds_pardiso_setenv_f(void** pt, const rvn_int* option, const char* value, int32_t len) {
  if (len < 0) return -1;
  // Only trailing blanks go: "ab  " with len 4 is stored as "ab", and an all-blank value as an
  // empty name.
  size_t n = static_cast<size_t>(len);
  while (n > 0 && value[n - 1] == ' ') --n;
  return set_env(pt, option, value, n);
}

RVN_CORE_EXPORT void rvn_pds_sparse_matrix_checker_init(void* handle) {
  if (!handle) return;
  auto* h = static_cast<rvn_sparse_checker*>(handle);
  // This also clears n and the array pointers, so the caller must fill them in after this call.
  std::memset(h, 0, sizeof *h);
  h->message_level = RVN_CHECKER_NO_PRINT;
  h->matrix_structure = RVN_CHECKER_GENERAL;
  h->matrix_format = RVN_CHECKER_CSR;
  h->indexing = RVN_CHECKER_ONE_BASED;
  h->print_style = RVN_CHECKER_C_STYLE;
}

// The first fault of the CSR structure, with the row and the position
// (as the caller counts them) in check_result.
RVN_CORE_EXPORT rvn_int rvn_pds_sparse_matrix_checker(void* handle) {
  auto* h = static_cast<rvn_sparse_checker*>(handle);
  // These refusals leave check_result as it was.
  if (!h || !h->csr_ia || !h->csr_ja || h->n < 0) return RVN_CHECKER_OUT_OF_RANGE;
  const rvn_int base = h->indexing == RVN_CHECKER_ZERO_BASED ? 0 : 1;
  const rvn_int n = h->n;
  // Row comes in zero-based and is shifted here; pos must already be in the caller's counting.
  auto fail = [&](rvn_int code, rvn_int row, rvn_int pos) {
    h->check_result[0] = row + base;
    h->check_result[1] = pos;
    h->check_result[2] = 0;
    if (h->message_level == RVN_CHECKER_PRINT)
      std::printf("sparse matrix checker: fault %lld at row %lld\n", static_cast<long long>(code),
                  static_cast<long long>(row + base));
    return code;
  };
  if (h->csr_ia[0] != base) return fail(RVN_CHECKER_NON_MONOTONIC, 0, 0);
  for (rvn_int i = 0; i < n; ++i) {
    // One-based row pointers 1, 3, 2 fail at i = 1, reported as row 2, position 3.
    if (h->csr_ia[i + 1] < h->csr_ia[i]) return fail(RVN_CHECKER_NON_MONOTONIC, i, i + 1 + base);
    for (rvn_int k = h->csr_ia[i] - base; k < h->csr_ia[i + 1] - base; ++k) {
      rvn_int j = h->csr_ja[k] - base;
      if (j < 0 || j >= n) return fail(RVN_CHECKER_OUT_OF_RANGE, i, k + base);
      // Equal columns fail too, so duplicates are refused. The first entry of a row has no
      // predecessor to compare.
      if (k > h->csr_ia[i] - base && j <= h->csr_ja[k - 1] - base) return fail(RVN_CHECKER_NONORDERED, i, k + base);
      // Diagonal entries pass for either triangle.
      if ((h->matrix_structure == RVN_CHECKER_UPPER && j < i) || (h->matrix_structure == RVN_CHECKER_LOWER && j > i))
        return fail(RVN_CHECKER_NONTRIANGULAR, i, k + base);
    }
  }
  h->check_result[0] = h->check_result[1] = h->check_result[2] = 0;
  return RVN_CHECKER_SUCCESS;
}

// Copies a blank-padded string of src_len characters into dest, a buffer
// of *dest_len bytes, trailing blanks dropped, cut to fit with its
// terminator.
RVN_CORE_EXPORT void rvn_pds_rvn_cvt_to_null_terminated_str(char* dest, const rvn_int* dest_len, const char* src,
                                                            rvn_int src_len) {
  if (!dest || !dest_len || *dest_len < 1) return;
  rvn_int n = src ? src_len : 0;
  if (n < 0) n = 0;
  while (n > 0 && src[n - 1] == ' ') --n;
  // With *dest_len 4, "abcdef" becomes "abc" and its terminator.
  if (n > *dest_len - 1) n = *dest_len - 1;
  if (n > 0) std::memcpy(dest, src, static_cast<size_t>(n));
  dest[n] = '\0';
}
