/* Calls whose arguments the headers type by role, each of which a slip
   the compiler must stop: the test builds it once as it stands, which
   must compile cleanly in C and in C++, and once per SLIP_* macro, which
   must be refused. */
#include <stddef.h>

#include <rvn_dfti.h>
#include <rvn_vsl.h>

#ifdef SLIP_STATS_COUNT
typedef int count_t; /* a 32-bit count where an API integer is due */
#else
typedef rvn_int count_t;
#endif
#ifdef SLIP_STATS_DATA
typedef float stats_data_t; /* single-precision data for the double task */
#else
typedef double stats_data_t;
#endif
#ifdef SLIP_TRIG_SIZE
typedef int trig_size_t;
#else
typedef rvn_int trig_size_t;
#endif
#ifdef SLIP_POISSON_SIZE
typedef int grid_size_t;
#else
typedef rvn_int grid_size_t;
#endif
#ifdef SLIP_POISSON_HANDLE
typedef void *poisson_handle_t; /* the address of a plain pointer for a descriptor handle */
#else
typedef DFTI_DESCRIPTOR_HANDLE poisson_handle_t;
#endif

int typed_calls(void);
int typed_calls(void) {
  count_t p = 2;
  rvn_int n = 3, storage = VSL_SS_MATRIX_STORAGE_ROWS;
  stats_data_t x[6] = {1, 2, 3, 4, 5, 6};
  double mean[2], r2m[2];
  VSLSSTaskPtr task = NULL;
  int32_t st = vsldSSNewTask(&task, &p, &n, &storage, x, NULL, NULL);
  st |= vsldSSEditMoments(task, mean, r2m, NULL, NULL, NULL, NULL, NULL);

  trig_size_t tn = 8;
  rvn_int tt = 0, ipar[128] = {0}, stat = 0;
  double dpar[24] = {0}, f[9] = {0};
  DFTI_DESCRIPTOR_HANDLE th = NULL;
  d_init_trig_transform(&tn, &tt, ipar, dpar, &stat);
  d_commit_trig_transform(f, &th, ipar, dpar, &stat);
  free_trig_transform(&th, ipar, &stat);

  const double ax = 0, bx = 1, ay = 0, by = 1, q = 0;
  grid_size_t nx = 4, ny = 4;
  double par[16], u[25] = {0}, side[5] = {0};
  poisson_handle_t xh = NULL;
  d_init_helmholtz_2d(&ax, &bx, &ay, &by, &nx, &ny, "DDDD", &q, ipar, par, &stat);
  d_commit_helmholtz_2d(u, side, side, side, side, &xh, ipar, par, &stat);
  free_helmholtz_2d(&xh, ipar, &stat);

  DFTI_DESCRIPTOR_HANDLE dm = NULL;
  return (int)st + (int)DftiFreeDescriptorDM(&dm);
}
