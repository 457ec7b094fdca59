// FFTW's planners and new-array executions of each precision under one set
// of names, for the core's descriptors, the cluster DFT and the FFT mode of
// convolution: data and plans pass as addresses, each call casts them to
// its precision's types. The guru64 planners take any layout; the basic
// ones (contiguous in-order data, int lengths, last index fastest) are
// what the convolution's padded buffers need. The precision's FFTW names
// and types are FftwEngine<R>, written by the build from the FFTW3 records
// (dft/routines.rows).
#pragma once

#include <fftw3.h>

#include <cstddef>
#include <cstdint>

#include "dft/fftw_engine.h" /* written by the build from dft/routines.rows */

namespace rvn::standin {

template <class R>
struct Fftw {
  using E = FftwEngine<R>;
  using plan = typename E::plan;
  using cpx = typename E::complex;
  using dim = typename E::iodim64;
  static plan dft(int r, const dim* d, int h, const dim* hd, void* in, void* out, int sign, unsigned f) {
    return E::plan_guru64_dft(r, d, h, hd, static_cast<cpx*>(in), static_cast<cpx*>(out), sign, f);
  }
  static plan split(int r, const dim* d, int h, const dim* hd, void* ri, void* ii, void* ro, void* io, unsigned f) {
    return E::plan_guru64_split_dft(r, d, h, hd, static_cast<R*>(ri), static_cast<R*>(ii), static_cast<R*>(ro),
                                    static_cast<R*>(io), f);
  }
  static plan r2c(int r, const dim* d, int h, const dim* hd, void* in, void* out, unsigned f) {
    return E::plan_guru64_dft_r2c(r, d, h, hd, static_cast<R*>(in), static_cast<cpx*>(out), f);
  }
  static plan c2r(int r, const dim* d, int h, const dim* hd, void* in, void* out, unsigned f) {
    return E::plan_guru64_dft_c2r(r, d, h, hd, static_cast<cpx*>(in), static_cast<R*>(out), f);
  }
  static plan basic_dft(int r, const int* n, void* in, void* out, int sign, unsigned f) {
    return E::plan_dft(r, n, static_cast<cpx*>(in), static_cast<cpx*>(out), sign, f);
  }
  static plan basic_r2c(int r, const int* n, void* in, void* out, unsigned f) {
    return E::plan_dft_r2c(r, n, static_cast<R*>(in), static_cast<cpx*>(out), f);
  }
  static plan basic_c2r(int r, const int* n, void* in, void* out, unsigned f) {
    return E::plan_dft_c2r(r, n, static_cast<cpx*>(in), static_cast<R*>(out), f);
  }
  static void exec_dft(void* p, void* in, void* out) {
    E::execute_dft(static_cast<plan>(p), static_cast<cpx*>(in), static_cast<cpx*>(out));
  }
  static void exec_split(void* p, void* ri, void* ii, void* ro, void* io) {
    E::execute_split_dft(static_cast<plan>(p), static_cast<R*>(ri), static_cast<R*>(ii), static_cast<R*>(ro),
                         static_cast<R*>(io));
  }
  static void exec_r2c(void* p, void* in, void* out) {
    E::execute_dft_r2c(static_cast<plan>(p), static_cast<R*>(in), static_cast<cpx*>(out));
  }
  static void exec_c2r(void* p, void* in, void* out) {
    E::execute_dft_c2r(static_cast<plan>(p), static_cast<cpx*>(in), static_cast<R*>(out));
  }
  static void destroy(void* p) {
    if (p) E::destroy_plan(static_cast<plan>(p));
  }
  static void* alloc(size_t n) { return E::malloc(n); }
  static void release(void* p) { E::free(p); }
  static void threads(int n) { E::plan_with_nthreads(n); }
  static uintptr_t align(void* p) { return static_cast<uintptr_t>(E::alignment_of(static_cast<R*>(p))); }
};

}  // namespace rvn::standin
