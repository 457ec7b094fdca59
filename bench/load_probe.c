// A fresh process for the load benchmark (load_bench.cpp): loads the
// libraries named on the command line in order, each visible to the next
// (the core first, so that the layer binds to it), makes one first ddot_
// call through the last, and prints on one line the load's wall time in
// nanoseconds, then the resident and proportional set sizes in KiB that
// the load and the load and the call added, then the call's result.
// Linked to nothing but the C library, so that the process starts with
// none of what it measures.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

struct sizes {
  long rss, pss;
};

static struct sizes resident(void) {
  struct sizes s = {-1, -1};
  FILE* f = fopen("/proc/self/smaps_rollup", "r");
  if (f == NULL) return s;
  char line[256];
  while (fgets(line, sizeof line, f) != NULL) {
    if (strncmp(line, "Rss:", 4) == 0) s.rss = atol(line + 4);
    if (strncmp(line, "Pss:", 4) == 0) s.pss = atol(line + 4);
  }
  fclose(f);
  return s;
}

static int64_t now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

typedef double (*ddot_fn)(const int64_t*, const double*, const int64_t*, const double*, const int64_t*);

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const struct sizes before = resident();
  void* last = NULL;
  const int64_t t0 = now_ns();
  for (int i = 1; i < argc; ++i) {
    last = dlopen(argv[i], RTLD_LAZY | RTLD_GLOBAL);
    if (last == NULL) {
      fprintf(stderr, "%s\n", dlerror());
      return 1;
    }
  }
  const int64_t t1 = now_ns();
  const struct sizes loaded = resident();
  ddot_fn ddot = (ddot_fn)dlsym(last, "ddot_");
  if (ddot == NULL) return 1;
  double x[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const int64_t n = 8, one = 1;
  const double r = ddot(&n, x, &one, x, &one);
  const struct sizes called = resident();
  printf("%lld %ld %ld %ld %ld %g\n", (long long)(t1 - t0), loaded.rss - before.rss, loaded.pss - before.pss,
         called.rss - before.rss, called.pss - before.pss, r);
  return 0;
}
