/* An FFTW3 program as its users write it: plans of every planner family,
   executed and checked against a plain DFT. */
#include <fftw3.h>
#include <math.h>
#include <stdio.h>

static const double kPi = 3.14159265358979323846;

/* The planner flags have FFTW's values. */
_Static_assert(FFTW_ESTIMATE_PATIENT == 1U << 7 && FFTW_NO_INDIRECT_OP == 1U << 12 && FFTW_NO_SIMD == 1U << 17,
               "planner flags");
static int failures = 0;

/* Every result is printed, so that the output can be compared with the same
   program built against another FFTW3 implementation. */
static void show(const char *what, const double *v, int count) {
  int i;
  for (i = 0; i < count; ++i) printf("V %s %d %.17g\n", what, i, v[i]);
}

static void check(const char *what, double err, double tol) {
  if (!(err <= tol)) {
    printf("FAILED %s: error %g\n", what, err);
    ++failures;
  }
}

/* The plain transform of n complex values with the given strides. */
static double dft_error(int n, int sign, const double *in, int is, const double *out, int os) {
  double worst = 0;
  int k, j;
  for (k = 0; k < n; ++k) {
    double re = 0, im = 0;
    for (j = 0; j < n; ++j) {
      const double a = sign * 2 * kPi * (double)((long)j * k % n) / n;
      re += in[2 * j * is] * cos(a) - in[2 * j * is + 1] * sin(a);
      im += in[2 * j * is] * sin(a) + in[2 * j * is + 1] * cos(a);
    }
    worst = fmax(worst, fabs(re - out[2 * k * os]) + fabs(im - out[2 * k * os + 1]));
  }
  return worst;
}

int main(void) {
  enum { N = 16, HOW = 3 };
  fftw_complex *in = fftw_alloc_complex(N * HOW * 2), *out = fftw_alloc_complex(N * HOW * 2);
  double *r = fftw_alloc_real(2 * (N / 2 + 1));
  fftwf_complex *fin = fftwf_alloc_complex(N), *fout = fftwf_alloc_complex(N);
  fftw_plan p;
  fftwf_plan q;
  int i, t;
  double copy[2 * N * HOW * 2];
  if (!fftw_init_threads()) return 1;
  fftw_plan_with_nthreads(2);
  for (i = 0; i < N * HOW * 2; ++i) {
    in[i][0] = sin(i + 1.0);
    in[i][1] = cos(3.0 * i);
  }
  for (i = 0; i < 2 * N * HOW * 2; ++i) copy[i] = ((double *)in)[i];

  /* basic */
  p = fftw_plan_dft_1d(N, in, out, FFTW_FORWARD, FFTW_ESTIMATE);
  fftw_execute(p);
  check("basic 1-D", dft_error(N, -1, copy, 1, (double *)out, 1), 1e-12);
  show("basic", (double *)out, 2 * N);
  fftw_destroy_plan(p);

  /* advanced: HOW transforms of every other element */
  {
    const int n[1] = {N};
    p = fftw_plan_many_dft(1, n, HOW, in, NULL, 2, 2 * N, out, NULL, 1, N, FFTW_BACKWARD, FFTW_ESTIMATE);
    fftw_execute(p);
    for (t = 0; t < HOW; ++t)
      check("advanced", dft_error(N, 1, copy + 2 * t * 2 * N, 2, (double *)(out + t * N), 1), 1e-12);
    show("advanced", (double *)out, 2 * N * HOW);
    fftw_destroy_plan(p);
  }

  /* guru and guru64: a strided output */
  {
    fftw_iodim d = {N, 1, 2};
    fftw_iodim64 d64 = {N, 1, 2};
    p = fftw_plan_guru_dft(1, &d, 0, NULL, in, out, FFTW_FORWARD, FFTW_ESTIMATE);
    fftw_execute(p);
    check("guru", dft_error(N, -1, copy, 1, (double *)out, 2), 1e-12);
    show("guru", (double *)out, 4 * N);
    fftw_destroy_plan(p);
    p = fftw_plan_guru64_dft(1, &d64, 0, NULL, in, out, FFTW_BACKWARD, FFTW_ESTIMATE);
    fftw_execute(p);
    check("guru64", dft_error(N, 1, copy, 1, (double *)out, 2), 1e-12);
    fftw_destroy_plan(p);
  }

  /* split arrays: out of place from parts in separate blocks, backward in
     place by exchanging the parts of one block, and again on new arrays */
  {
    enum { S = 12 };
    double *re = fftw_alloc_real(S), *im = fftw_alloc_real(S);
    double *both = fftw_alloc_real(2 * S), *other = fftw_alloc_real(2 * S);
    double packed[2 * S], result[2 * S];
    fftw_iodim d = {S, 1, 1};
    fftw_iodim64 d64 = {S, 1, 1};
    for (i = 0; i < S; ++i) {
      re[i] = packed[2 * i] = copy[2 * i];
      im[i] = packed[2 * i + 1] = copy[2 * i + 1];
    }
    p = fftw_plan_guru_split_dft(1, &d, 0, NULL, re, im, both, both + S, FFTW_ESTIMATE | FFTW_NO_SIMD);
    fftw_execute(p);
    for (i = 0; i < S; ++i) result[2 * i] = both[i], result[2 * i + 1] = both[S + i];
    check("split out of place", dft_error(S, -1, packed, 1, result, 1), 1e-12);
    show("split", result, 2 * S);
    fftw_destroy_plan(p);
    for (i = 0; i < S; ++i) both[i] = other[i] = re[i], both[S + i] = other[S + i] = im[i];
    p = fftw_plan_guru64_split_dft(1, &d64, 0, NULL, both + S, both, both + S, both, FFTW_ESTIMATE_PATIENT);
    fftw_execute(p);
    for (i = 0; i < S; ++i) result[2 * i] = both[i], result[2 * i + 1] = both[S + i];
    check("split backward in place", dft_error(S, 1, packed, 1, result, 1), 1e-12);
    show("split backward", result, 2 * S);
    fftw_execute_split_dft(p, other + S, other, other + S, other);
    for (i = 0; i < S; ++i) result[2 * i] = other[i], result[2 * i + 1] = other[S + i];
    check("split new arrays", dft_error(S, 1, packed, 1, result, 1), 1e-12);
    fftw_destroy_plan(p);
    fftw_free(re);
    fftw_free(im);
    fftw_free(both);
    fftw_free(other);
  }

  /* r2c in place and back through c2r */
  for (i = 0; i < N; ++i) r[i] = sin(0.3 * i) + 1;
  p = fftw_plan_dft_r2c_1d(N, r, (fftw_complex *)r, FFTW_ESTIMATE | FFTW_NO_INDIRECT_OP);
  fftw_execute(p);
  fftw_destroy_plan(p);
  check("r2c dc", fabs(r[1]), 1e-12);
  show("r2c", r, 2 * (N / 2 + 1));
  p = fftw_plan_dft_c2r_1d(N, (fftw_complex *)r, r, FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  {
    double worst = 0;
    for (i = 0; i < N; ++i) worst = fmax(worst, fabs(r[i] / N - (sin(0.3 * i) + 1)));
    check("r2c then c2r", worst, 1e-12);
  }

  /* r2r: a DCT-II of a constant is N times 2 in its first value only */
  for (i = 0; i < N; ++i) r[i] = 1;
  p = fftw_plan_r2r_1d(N, r, r, FFTW_REDFT10, FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  check("r2r", fabs(r[0] - 2.0 * N) + fabs(r[1]) + fabs(r[N - 1]), 1e-12);
  for (i = 0; i < N; ++i) r[i] = cos(0.7 * i * i);
  p = fftw_plan_r2r_1d(N, r, r, FFTW_RODFT00, FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  show("rodft00", r, N);

  /* single precision */
  for (i = 0; i < N; ++i) {
    fin[i][0] = (float)copy[2 * i];
    fin[i][1] = (float)copy[2 * i + 1];
  }
  q = fftwf_plan_dft_1d(N, fin, fout, FFTW_FORWARD, FFTW_ESTIMATE);
  fftwf_execute(q);
  {
    double cin[2 * N], cout[2 * N];
    for (i = 0; i < N; ++i) {
      cin[2 * i] = fin[i][0], cin[2 * i + 1] = fin[i][1];
      cout[2 * i] = fout[i][0], cout[2 * i + 1] = fout[i][1];
    }
    check("single", dft_error(N, -1, cin, 1, cout, 1), 1e-4);
    show("single", cout, 2 * N);
  }
  fftwf_destroy_plan(q);

  fftw_cleanup_threads();
  fftw_free(in);
  fftw_free(out);
  fftw_free(r);
  fftwf_free(fin);
  fftwf_free(fout);
  printf("%s\n", failures ? "FAILED" : "ALL PASSED");
  return failures != 0;
}
