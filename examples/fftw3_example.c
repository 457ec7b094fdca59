/* An FFTW3 program as a textbook writes it: the spectrum of a real signal
   (r2c), then the signal back (c2r, unnormalised, so divided by n). */
#include <fftw3.h>
#include <math.h>
#include <stdio.h>

int main(void) {
  enum { N = 16 };
  const double pi = 3.14159265358979323846;
  double *in = fftw_alloc_real(N), *back = fftw_alloc_real(N);
  fftw_complex *spec = fftw_alloc_complex(N / 2 + 1);
  fftw_plan fwd = fftw_plan_dft_r2c_1d(N, in, spec, FFTW_ESTIMATE);
  fftw_plan bwd = fftw_plan_dft_c2r_1d(N, spec, back, FFTW_ESTIMATE);
  int i, ok = fwd != NULL && bwd != NULL;
  /* 3 + 2 cos(2 pi 3 t / N): a mean of 3 and one cosine at frequency 3. */
  for (i = 0; i < N; ++i) in[i] = 3 + 2 * cos(2 * pi * 3 * i / N);
  fftw_execute(fwd);
  for (i = 0; i <= N / 2; ++i) {
    const double expect = i == 0 ? 3.0 * N : i == 3 ? 1.0 * N : 0.0;
    printf("X[%d] = %8.4f %+8.4fi\n", i, spec[i][0], spec[i][1]);
    ok = ok && fabs(spec[i][0] - expect) < 1e-12 && fabs(spec[i][1]) < 1e-12;
  }
  fftw_execute(bwd);
  for (i = 0; i < N; ++i) ok = ok && fabs(back[i] / N - in[i]) < 1e-12;
  printf("round trip: %s\n", ok ? "ok" : "WRONG");
  fftw_destroy_plan(fwd);
  fftw_destroy_plan(bwd);
  fftw_free(in);
  fftw_free(back);
  fftw_free(spec);
  return ok ? 0 : 1;
}
