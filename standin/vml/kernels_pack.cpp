// The stand-in kernels and tables of pack and unpack. The interface calls
// the kernel at the table index directly, once, with the whole count; the
// last argument is the calling form, which this library has only one of.
// The kernels move elements without arithmetic and set no status; every
// address they are led to is the caller's to make valid. The constant
// table exists for the interface's lookup and is not read.

#include "kernel_common.hpp"

namespace rvn::standin::vml {

// y[i] = a[i*inc]: any increment, 0 and negative ones included, as an
// element stride from a.
struct PackI {
  template <int Index, class T>
  static void run(int64_t n, const T* a, int64_t inc, T* y, int32_t) {
    for (int64_t i = 0; i < n; ++i) y[i] = a[i * inc];
  }
};
// y[i] = a[index[i]], indices from 0.
struct PackV {
  template <int Index, class T>
  static void run(int64_t n, const T* a, const rvn_int* index, T* y, int32_t) {
    for (int64_t i = 0; i < n; ++i) y[i] = a[index[i]];
  }
};
// The elements of a whose mask element is not 0, in order, to the front
// of y; n counts the elements of a and of the mask.
struct PackM {
  template <int Index, class T>
  static void run(int64_t n, const T* a, const rvn_int* mask, T* y, int32_t) {
    int64_t j = 0;
    for (int64_t i = 0; i < n; ++i) {
      if (mask[i] != 0) y[j++] = a[i];
    }
  }
};
// y[i*inc] = a[i].
struct UnpackI {
  template <int Index, class T>
  static void run(int64_t n, const T* a, T* y, int64_t inc, int32_t) {
    for (int64_t i = 0; i < n; ++i) y[i * inc] = a[i];
  }
};
// y[index[i]] = a[i].
struct UnpackV {
  template <int Index, class T>
  static void run(int64_t n, const T* a, T* y, const rvn_int* index, int32_t) {
    for (int64_t i = 0; i < n; ++i) y[index[i]] = a[i];
  }
};
// The consecutive elements of a to the elements of y whose mask element is
// not 0; the others keep their values. n counts the elements of y and of
// the mask.
struct UnpackM {
  template <int Index, class T>
  static void run(int64_t n, const T* a, T* y, const rvn_int* mask, int32_t) {
    int64_t j = 0;
    for (int64_t i = 0; i < n; ++i) {
      if (mask[i] != 0) y[i] = a[j++];
    }
  }
};

// The tables of the form Form (one of the structs above) on elements of
// type T.
template <class Form, class T>
struct pack_table {
  using kernel = decltype(&Form::template run<0, T>);
  template <int I> static constexpr kernel at = &Form::template run<I, T>;
};

#include "vml/kernel_tables/pack.inc"

}  // namespace rvn::standin::vml
