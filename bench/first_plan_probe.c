// A fresh process for the first-plan benchmark (dft_bench.cpp): loads the
// libraries named after the shape in order, each visible to the next (the
// core first, so that the layer binds to it, or Debian's FFTW alone),
// takes the arrays of the shape from the last one's fftw_malloc, makes the
// process's first plan of the shape, FFTW_ESTIMATE, and prints on one line
// the plan's wall time in nanoseconds and the minor page faults it took.
// The plan is executed once and destroyed afterwards, untimed. Shapes:
// c2c1024 (complex 1-D 1024, out of place), r2c128 and r2c1024 (r2c 2-D
// n x n, out of place). Linked to nothing but the C library, so that the
// process starts with none of what it measures.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

static int64_t now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

static long minor_faults(void) {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

typedef void* (*plan_1d_fn)(int, void*, void*, int, unsigned);
typedef void* (*plan_r2c_2d_fn)(int, int, double*, void*, unsigned);
typedef void* (*alloc_fn)(size_t);
typedef void (*plan_fn)(void*);

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const char* shape = argv[1];
  void* last = NULL;
  for (int i = 2; i < argc; ++i) {
    last = dlopen(argv[i], RTLD_LAZY | RTLD_GLOBAL);
    if (last == NULL) {
      fprintf(stderr, "%s\n", dlerror());
      return 1;
    }
  }
  alloc_fn alloc = (alloc_fn)dlsym(last, "fftw_malloc");
  plan_fn execute = (plan_fn)dlsym(last, "fftw_execute");
  plan_fn destroy = (plan_fn)dlsym(last, "fftw_destroy_plan");
  plan_1d_fn plan_1d = (plan_1d_fn)dlsym(last, "fftw_plan_dft_1d");
  plan_r2c_2d_fn plan_r2c_2d = (plan_r2c_2d_fn)dlsym(last, "fftw_plan_dft_r2c_2d");
  if (!alloc || !execute || !destroy || !plan_1d || !plan_r2c_2d) return 1;
  const int complex = strcmp(shape, "c2c1024") == 0;
  const int n = complex ? 1024 : strcmp(shape, "r2c128") == 0 ? 128 : strcmp(shape, "r2c1024") == 0 ? 1024 : 0;
  if (n == 0) return 2;
  const size_t reals = complex ? 2 * (size_t)n : (size_t)n * (size_t)n;
  const size_t values = complex ? (size_t)n : (size_t)n * (size_t)(n / 2 + 1);
  double* in = (double*)alloc(reals * sizeof(double));
  double* out = (double*)alloc(2 * values * sizeof(double));
  if (in == NULL || out == NULL) return 1;
  memset(in, 0, reals * sizeof(double));
  memset(out, 0, 2 * values * sizeof(double));
  in[1] = 1;
  const long f0 = minor_faults();
  const int64_t t0 = now_ns();
  void* p = complex ? plan_1d(n, in, out, -1, 1u << 6) : plan_r2c_2d(n, n, in, out, 1u << 6);
  const int64_t t1 = now_ns();
  const long f1 = minor_faults();
  if (p == NULL) return 1;
  execute(p);
  destroy(p);
  printf("%lld %ld %g\n", (long long)(t1 - t0), f1 - f0, out[2]);
  return 0;
}
