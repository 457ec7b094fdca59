/* A program run by the loader tests in a directory layout of their own.
   It records every dlopen the process makes (by defining dlopen and passing
   the call on), can make the core report a static C library, and prints
   what it sees, one fact per line, on standard output.

   loader_probe [--static-libc] [--exit-handler] [--no-dladdr]
                [--no-exe-path] [--no-avx512] [--tier=N] <command>
     sin      vsSin on four elements: the attempts, the loaded file, the
              results and the VML error status
     zero     vsSin with a count of 0: whether anything was loaded
     tier     the CPU tier, twice, the override changed in between
     threads  vsSin from eight threads at once, as their first calls
     service  a service entry as the first call: the loaded file
   A branch code in PROBE_BRANCH is set through RVN_CBWR_Set first.
   --no-dladdr and --no-exe-path make dladdr and the executable's path
   fail; --no-avx512 makes the core report AVX-512 disabled, as on a
   processor without it; --tier=N makes the CPU tier N (also one no
   override can give). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "rvn/core/vml.h"
#include "rvn_service.h"
#include "rvn_vml.h"

static int static_libc = 0;
static int no_dladdr = 0;
static int no_exe_path = 0;
static int forced_tier = -1;
static int no_avx512 = 0;

void *dlopen(const char *file, int mode) {
  static void *(*real)(const char *, int) = NULL;
  if (real == NULL) real = (void *(*)(const char *, int))dlsym(RTLD_NEXT, "dlopen");
  printf("open %s %s\n", file ? file : "(null)",
         mode == (RTLD_LAZY | RTLD_GLOBAL) ? "lazy-global" : "other-mode");
  return real(file, mode);
}

int32_t rvn_serv_libc_is_static(void) { return static_libc; }

int dladdr(const void *addr, Dl_info *info) {
  static int (*real)(const void *, Dl_info *) = NULL;
  if (no_dladdr) return 0;
  if (real == NULL) real = (int (*)(const void *, Dl_info *))dlsym(RTLD_NEXT, "dladdr");
  return real(addr, info);
}

ssize_t readlink(const char *path, char *buffer, size_t size) {
  static ssize_t (*real)(const char *, char *, size_t) = NULL;
  if (no_exe_path && strcmp(path, "/proc/self/exe") == 0) return -1;
  if (real == NULL) real = (ssize_t (*)(const char *, char *, size_t))dlsym(RTLD_NEXT, "readlink");
  return real(path, buffer, size);
}

int32_t rvn_serv_is_avx512_enabled(void) {
  static int32_t (*real)(void) = NULL;
  if (no_avx512) return 0;
  if (real == NULL) real = (int32_t (*)(void))dlsym(RTLD_NEXT, "rvn_serv_is_avx512_enabled");
  return real();
}

int32_t rvn_vml_serv_cpu_detect(void) {
  static int32_t (*real)(void) = NULL;
  if (forced_tier >= 0) return forced_tier;
  if (real == NULL) real = (int32_t (*)(void))dlsym(RTLD_NEXT, "rvn_vml_serv_cpu_detect");
  return real();
}

static void handler(int32_t status) { printf("exit-handler %d\n", (int)status); }

static pthread_barrier_t start;
static int thread_ok[8];

static void *first_call(void *arg) {
  int *ok = (int *)arg;
  const float a[2] = {0.5f, 1.0f};
  float y[2] = {0, 0};
  pthread_barrier_wait(&start);
  vsSin(2, a, y);
  *ok = fabsf(y[0] - sinf(0.5f)) <= 1e-6f && fabsf(y[1] - sinf(1.0f)) <= 1e-6f;
  return NULL;
}

static void print_loaded(void) {
  void *h = rvn_vml_serv_get_dll_handle();
  struct link_map *map = NULL;
  if (h == NULL || dlinfo(h, RTLD_DI_LINKMAP, &map) != 0 || map == NULL) {
    printf("loaded none\n");
    return;
  }
  printf("loaded %s\n", map->l_name);
}

int main(int argc, char **argv) {
  setvbuf(stdout, NULL, _IONBF, 0);
  const char *command = "sin";
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--static-libc") == 0) static_libc = 1;
    else if (strcmp(argv[i], "--exit-handler") == 0) rvn_set_exit_handler(handler);
    else if (strcmp(argv[i], "--no-dladdr") == 0) no_dladdr = 1;
    else if (strcmp(argv[i], "--no-exe-path") == 0) no_exe_path = 1;
    else if (strcmp(argv[i], "--no-avx512") == 0) no_avx512 = 1;
    else if (strncmp(argv[i], "--tier=", 7) == 0) forced_tier = atoi(argv[i] + 7);
    else command = argv[i];
  }
  const char *branch = getenv("PROBE_BRANCH");
  if (branch != NULL) RVN_CBWR_Set(atoi(branch));

  if (strcmp(command, "tier") == 0) {
    printf("tier %d\n", (int)rvn_vml_serv_cpu_detect());
    setenv("RVN_VML_CPU_TIER_FORCE", "4", 1);
    printf("tier %d\n", (int)rvn_vml_serv_cpu_detect());
    return 0;
  }
  if (strcmp(command, "threads") == 0) {
    pthread_t t[8];
    pthread_barrier_init(&start, NULL, 8);
    for (int i = 0; i < 8; ++i) pthread_create(&t[i], NULL, first_call, &thread_ok[i]);
    int all = 1;
    for (int i = 0; i < 8; ++i) {
      pthread_join(t[i], NULL);
      all = all && thread_ok[i];
    }
    printf("results %s\n", all ? "ok" : "wrong");
    print_loaded();
    return 0;
  }
  if (strcmp(command, "again") == 0) {
    /* Two calls after a failed load, then the status. */
    const float a[1] = {1.0f};
    float y[1] = {-7.0f};
    vsSin(1, a, y);
    printf("first call done\n");
    vsSin(1, a, y);
    printf("second call done\n");
    printf("status %d\n", (int)vmlGetErrStatus());
    printf("results %s\n", y[0] == -7.0f ? "untouched" : "written");
    return 0;
  }
  if (strcmp(command, "service") == 0) {
    printf("status %d\n", (int)vmlGetErrStatus());
    print_loaded();
    return 0;
  }
  if (strcmp(command, "zero") == 0) {
    vsSin(0, NULL, NULL);
    vmsSin(0, NULL, NULL, 1);
    printf("handle %s\n", rvn_vml_serv_get_dll_handle() ? "set" : "null");
    return 0;
  }
  const float a[4] = {0.0f, 0.5f, 1.0f, 2.0f};
  float y[4] = {-7.0f, -7.0f, -7.0f, -7.0f};
  vsSin(4, a, y);
  printf("returned\n");
  print_loaded();
  int ok = 1;
  for (int i = 0; i < 4; ++i) ok = ok && fabsf(y[i] - sinf(a[i])) <= 1e-6f;
  int untouched = 1;
  for (int i = 0; i < 4; ++i) untouched = untouched && y[i] == -7.0f;
  printf("results %s\n", ok ? "ok" : untouched ? "untouched" : "wrong");
  printf("status %d\n", (int)vmlGetErrStatus());
  return 0;
}
