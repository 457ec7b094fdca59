// Element access for the stand-in's own BLAS code: the interface's complex
// structs seen as std::complex (same layout, real part first).
#pragma once

#include <complex>

#include "rvn_types.h"

namespace rvn_standin {

template <class T> struct Elem { using type = T; };
template <> struct Elem<RVN_Complex8> { using type = std::complex<float>; };
template <> struct Elem<RVN_Complex16> { using type = std::complex<double>; };
template <class T> using elem_t = typename Elem<T>::type;

template <class T> auto* el(T* p) { return reinterpret_cast<elem_t<T>*>(p); }
template <class T> auto* el(const T* p) { return reinterpret_cast<const elem_t<T>*>(p); }

template <class T> T conj_if(T v, bool) { return v; }
template <class R> std::complex<R> conj_if(std::complex<R> v, bool conj) { return conj ? std::conj(v) : v; }

}  // namespace rvn_standin
