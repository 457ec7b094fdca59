/* Calls whose arguments the headers type by role, each of which a slip
   the compiler must stop: the test builds it once as it stands, which
   must compile cleanly in C and in C++, and once per SLIP_* macro, which
   must be refused. */
#include <stddef.h>

#include <rvn_df.h>
#include <rvn_dfti.h>
#include <rvn_spblas.h>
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
#ifdef SLIP_DF_DATA
typedef float df_data_t; /* single-precision points for the double task */
#else
typedef double df_data_t;
#endif
#ifdef SLIP_DF_COEFF
typedef float df_coeff_t; /* single-precision coefficients for the double spline */
#else
typedef double df_coeff_t;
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
#ifdef SLIP_SPARSE_INDEX
typedef int sparse_index_t; /* 32-bit index arrays where API integers are due */
#else
typedef rvn_int sparse_index_t;
#endif
#ifdef SLIP_SPARSE_VALUES
typedef float sparse_value_t; /* single-precision values for the double matrix */
#else
typedef double sparse_value_t;
#endif
#ifdef SLIP_SPARSE_EXPORT
typedef int exported_index_t; /* the address of a 32-bit index array pointer */
#else
typedef rvn_int exported_index_t;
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

  const df_data_t dx[4] = {1, 2, 3, 4}, dy[4] = {1, 4, 9, 16};
  df_coeff_t scoeff[12];
  DFTaskPtr df = NULL;
  st |= dfdNewTask1D(&df, 4, dx, DF_NO_HINT, 1, dy, DF_NO_HINT);
  st |= dfdEditPPSpline1D(df, DF_PP_CUBIC, DF_PP_NATURAL, DF_BC_FREE_END, NULL, DF_NO_IC, NULL, scoeff,
                          DF_NO_HINT);
  st |= dfDeleteTask(&df);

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

  /* [ 1 2 ]
     [ 0 3 ]  in zero-based CSR, read back through the export */
  const sparse_index_t start[] = {0, 2, 3}, col[] = {0, 1, 1};
  const sparse_value_t val[] = {1, 2, 3};
  rvn_sparse_matrix_t a = NULL;
  rvn_sparse_status_t sp = rvn_sparse_d_create_csr(&a, RVN_SPARSE_INDEX_BASE_ZERO, 2, 2, start, start + 1, col, val);
  int32_t base = 0;
  rvn_int rows = 0, cols = 0;
  exported_index_t *rs = NULL, *re = NULL, *ci = NULL;
  double *values = NULL;
  sp |= rvn_sparse_d_export_csr(a, &base, &rows, &cols, &rs, &re, &ci, &values);
  sp |= rvn_sparse_destroy(a);

  DFTI_DESCRIPTOR_HANDLE dm = NULL;
  return (int)st + (int)sp + (int)DftiFreeDescriptorDM(&dm);
}
