/* A C MPI program of the distributed transforms, written as a user writes
   one: it names MPI's predefined objects (MPI_COMM_WORLD, MPI_MAX,
   MPI_DOUBLE), sets and computes through the header's DftiSetValueDM and
   DftiComputeForwardDM, and compares each process's part of the forward
   transform with the serial transform of the whole array, then the
   backward transform scaled by 1/N with the data. Complex and real data
   of rank 1 to 3, in and out of place, both precisions; then the statuses
   of sizes that cannot be computed. */
#include <math.h>
#include <mpi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "rvn_dfti.h"

static int failures = 0;
static int me = 0;

static void expect(int ok, const char *what, const char *which) {
  if (!ok) {
    printf("MISMATCH on process %d: %s (%s)\n", me, what, which);
    ++failures;
  }
}

static double value(rvn_int i, int part) { return part == 0 ? sin(0.37 * (double)i + 0.1) : cos(1.3 * (double)i) / 3.0; }

struct Case {
  const char *name;
  enum DFTI_CONFIG_VALUE domain, precision, placement;
  int rank;
  rvn_int n[3];
};

/* The serial forward transform of the whole array, as complex values. */
static double *serial(const struct Case *c, rvn_int total) {
  double *x = malloc(sizeof(double) * 2 * (size_t)total);
  for (rvn_int i = 0; i < total; ++i) {
    x[2 * i] = value(i, 0);
    x[2 * i + 1] = c->domain == DFTI_REAL ? 0.0 : value(i, 1);
  }
  DFTI_DESCRIPTOR_HANDLE h = NULL;
  rvn_int st = c->rank == 1 ? DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 1, c->n[0])
                            : DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, (rvn_int)c->rank, c->n);
  st += DftiCommitDescriptor(h);
  st += DftiComputeForward(h, x);
  DftiFreeDescriptor(&h);
  expect(st == 0, "serial transform", c->name);
  return x;
}

/* Element e of the local array as double, for either precision. */
static double get(const void *a, int single, rvn_int e) {
  return single ? (double)((const float *)a)[e] : ((const double *)a)[e];
}
static void put(void *a, int single, rvn_int e, double v) {
  if (single) ((float *)a)[e] = (float)v;
  else ((double *)a)[e] = v;
}

static void run(const struct Case *c) {
  const int single = c->precision == DFTI_SINGLE, real = c->domain == DFTI_REAL;
  const int in_place = c->placement == DFTI_INPLACE;
  const double tol = single ? 2e-4 : 1e-10;
  rvn_int total = 1;
  for (int k = 0; k < c->rank; ++k) total *= c->n[k];
  const rvn_int last = c->n[c->rank - 1], half = last / 2 + 1;
  /* Complex values per row of the first dimension, real values per row
     of the input, the rows of the last dimension in a row. */
  rvn_int lines = 1;
  for (int k = 1; k + 1 < c->rank; ++k) lines *= c->n[k];
  const rvn_int padded = in_place ? 2 * half : last;
  const rvn_int cpx_row = real ? lines * half : total / c->n[0];
  double *ref = serial(c, total);

  DFTI_DESCRIPTOR_HANDLE h = NULL;
  int64_t st = c->rank == 1 ? DftiCreateDescriptorDM(MPI_COMM_WORLD, &h, c->precision, c->domain, 1, c->n[0])
                            : DftiCreateDescriptorDM(MPI_COMM_WORLD, &h, c->precision, c->domain, (rvn_int)c->rank, c->n);
  expect(st == 0, "create", c->name);
  if (st != 0) {
    free(ref);
    return;
  }
  expect(DftiSetValueDM(h, DFTI_PLACEMENT, c->placement) == 0, "placement", c->name);
  expect(DftiSetValueDM(h, DFTI_BACKWARD_SCALE, 1.0 / (double)total) == 0, "scale", c->name);
  rvn_int size = 0, first = 0, rows = 0, out_first = 0, out_rows = 0;
  DftiGetValueDM(h, DFTI_DM_LOCAL_SIZE, &size);
  DftiGetValueDM(h, DFTI_DM_LOCAL_FIRST_ROW, &first);
  DftiGetValueDM(h, DFTI_DM_LOCAL_ROWS, &rows);
  DftiGetValueDM(h, DFTI_DM_LOCAL_OUT_FIRST_ROW, &out_first);
  DftiGetValueDM(h, DFTI_DM_LOCAL_OUT_ROWS, &out_rows);
  /* Every value belongs to exactly one process. */
  rvn_int counted = c->rank == 1 ? rows : rows * (total / c->n[0]), all = 0;
  MPI_Allreduce(&counted, &all, 1, MPI_INT64_T, MPI_SUM, MPI_COMM_WORLD);
  expect(all == total, "distribution", c->name);
  expect(DftiCommitDescriptorDM(h) == 0, "commit", c->name);

  const size_t bytes = (single ? sizeof(float) : sizeof(double)) * 2 * (size_t)(size > 0 ? size : 1);
  void *data = calloc(1, bytes), *out = in_place ? data : calloc(1, bytes), *back = calloc(1, bytes);
  /* The local input: rank 1 elements first .. first + rows - 1; otherwise
     rows of the first dimension, real rows padded in place. */
  if (c->rank == 1 && real) {
    for (rvn_int i = 0; i < rows; ++i) put(data, single, i, value(first + i, 0));
  } else if (c->rank == 1) {
    for (rvn_int i = 0; i < rows; ++i)
      for (int p = 0; p < 2; ++p) put(data, single, 2 * i + p, value(first + i, p));
  } else if (!real) {
    for (rvn_int i = 0; i < rows * cpx_row; ++i)
      for (int p = 0; p < 2; ++p) put(data, single, 2 * i + p, value(first * cpx_row + i, p));
  } else {
    for (rvn_int l = 0; l < rows * lines; ++l)
      for (rvn_int e = 0; e < last; ++e) put(data, single, l * padded + e, value((first * lines + l) * last + e, 0));
  }
  expect(DftiComputeForwardDM(h, data, out) == 0, "forward", c->name);
  double err = 0;
  if (c->rank == 1) {
    /* Real data: the conjugate-even values 0 .. n/2, each on one process. */
    rvn_int held = out_rows, every = 0;
    MPI_Allreduce(&held, &every, 1, MPI_INT64_T, MPI_SUM, MPI_COMM_WORLD);
    expect(every == (real ? half : total), "output distribution", c->name);
    for (rvn_int i = 0; i < out_rows; ++i)
      for (int p = 0; p < 2; ++p) err = fmax(err, fabs(get(out, single, 2 * i + p) - ref[2 * (out_first + i) + p]));
  } else {
    for (rvn_int l = 0; l < out_rows * cpx_row / (real ? half : last); ++l) {
      for (rvn_int e = 0; e < (real ? half : last); ++e) {
        const rvn_int global = (out_first * (total / c->n[0]) / last + l) * last + e;
        const rvn_int local = l * (real ? half : last) + e;
        for (int p = 0; p < 2; ++p) err = fmax(err, fabs(get(out, single, 2 * local + p) - ref[2 * global + p]));
      }
    }
  }
  expect(err < tol * (double)total, "forward values", c->name);
  /* Backward with scale 1/N gives the input back (out of place into a
     third array, the transform kept). */
  void *target = in_place ? out : back;
  expect(DftiComputeBackwardDM(h, out, target) == 0, "backward", c->name);
  err = 0;
  if (c->rank == 1 && real) {
    for (rvn_int i = 0; i < rows; ++i) err = fmax(err, fabs(get(target, single, i) - value(first + i, 0)));
  } else if (c->rank == 1 || !real) {
    const rvn_int count = c->rank == 1 ? rows : rows * cpx_row, base = c->rank == 1 ? first : first * cpx_row;
    for (rvn_int i = 0; i < count; ++i)
      for (int p = 0; p < 2; ++p) err = fmax(err, fabs(get(target, single, 2 * i + p) - value(base + i, p)));
  } else {
    for (rvn_int l = 0; l < rows * lines; ++l)
      for (rvn_int e = 0; e < last; ++e)
        err = fmax(err, fabs(get(target, single, l * padded + e) - value((first * lines + l) * last + e, 0)));
  }
  expect(err < tol * 10, "round trip", c->name);
  expect(DftiFreeDescriptorDM(&h) == 0 && h == NULL, "free", c->name);
  if (!in_place) free(out);
  free(data);
  free(back);
  free(ref);
}

int main(int argc, char **argv) {
  MPI_Init(&argc, &argv);
  MPI_Comm_rank(MPI_COMM_WORLD, &me);
  static const struct Case cases[] = {
      {"complex 48", DFTI_COMPLEX, DFTI_DOUBLE, DFTI_INPLACE, 1, {48}},
      {"complex 35 out of place", DFTI_COMPLEX, DFTI_DOUBLE, DFTI_NOT_INPLACE, 1, {35}},
      {"complex 13, prime", DFTI_COMPLEX, DFTI_SINGLE, DFTI_INPLACE, 1, {13}},
      {"complex 8 x 6", DFTI_COMPLEX, DFTI_SINGLE, DFTI_NOT_INPLACE, 2, {8, 6}},
      {"complex 3 x 7, fewer rows than processes", DFTI_COMPLEX, DFTI_DOUBLE, DFTI_INPLACE, 2, {3, 7}},
      {"complex 5 x 4 x 6", DFTI_COMPLEX, DFTI_DOUBLE, DFTI_INPLACE, 3, {5, 4, 6}},
      {"real 48 in place", DFTI_REAL, DFTI_DOUBLE, DFTI_INPLACE, 1, {48}},
      {"real 35 out of place", DFTI_REAL, DFTI_DOUBLE, DFTI_NOT_INPLACE, 1, {35}},
      {"real 30 out of place", DFTI_REAL, DFTI_SINGLE, DFTI_NOT_INPLACE, 1, {30}},
      {"real 13, prime, in place", DFTI_REAL, DFTI_DOUBLE, DFTI_INPLACE, 1, {13}},
      {"real 8 x 6 in place", DFTI_REAL, DFTI_DOUBLE, DFTI_INPLACE, 2, {8, 6}},
      {"real 7 x 5 out of place", DFTI_REAL, DFTI_SINGLE, DFTI_NOT_INPLACE, 2, {7, 5}},
      {"real 4 x 6 x 5 in place", DFTI_REAL, DFTI_DOUBLE, DFTI_INPLACE, 3, {4, 6, 5}},
      {"real 6 x 3 x 4 out of place", DFTI_REAL, DFTI_DOUBLE, DFTI_NOT_INPLACE, 3, {6, 3, 4}},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) run(&cases[i]);

  /* Sizes that cannot be computed answer statuses on every process. */
  struct {
    const char *name;
    rvn_int n[2];
    int64_t create, commit;
  } sizes[] = {
      {"2^40 x 2^40", {(rvn_int)1 << 40, (rvn_int)1 << 40}, DFTI_MEMORY_ERROR, 0},
      {"2^32 x 2^32", {(rvn_int)1 << 32, (rvn_int)1 << 32}, DFTI_MEMORY_ERROR, 0},
      {"2^31 x 4", {(rvn_int)1 << 31, 4}, 0, DFTI_MEMORY_ERROR},
  };
  for (size_t i = 0; i < sizeof sizes / sizeof sizes[0]; ++i) {
    DFTI_DESCRIPTOR_HANDLE h = NULL;
    const int64_t st = DftiCreateDescriptorDM(MPI_COMM_WORLD, &h, DFTI_DOUBLE, DFTI_COMPLEX, 2, sizes[i].n);
    expect(st == sizes[i].create, "create status", sizes[i].name);
    if (st == 0) {
      expect(DftiCommitDescriptorDM(h) == sizes[i].commit, "commit status", sizes[i].name);
      DftiFreeDescriptorDM(&h);
    }
  }
  /* The worst error count of any process decides. */
  double mine = failures, worst = 0;
  MPI_Allreduce(&mine, &worst, 1, MPI_DOUBLE, MPI_MAX, MPI_COMM_WORLD);
  if (me == 0 && worst == 0) printf("distributed transforms agree\n");
  MPI_Finalize();
  return worst != 0;
}
