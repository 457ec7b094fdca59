// What the FFTW3 sources share: the plan record, the precision traits
// that name each precision's types and exported entries (every call
// between entries goes through these names), and the settings record.
#pragma once

#include <fftw3.h>

#include <cstdint>
#include <type_traits>

#include "dft/dfti.hpp"
#include "rvn_service.h"

extern "C" {
#include "pde/trig_entries.h" /* written by the build from pde/routines.rows */
}
#include "dft/fftw_names.h" /* written by the build from dft/routines.rows */

namespace rvn::fftw {

// The plan record: eleven pointer-sized slots.
struct Plan {
  rvn_dfti_node* descriptor;
  void* data[4];
  rvn_int* ipar;
  double* dpar;
  float* spar;
  rvn_int (*execute)(Plan*);
  void (*destroy)(Plan*);
  void* spare;
};
static_assert(sizeof(Plan) == 11 * sizeof(void*), "eleven slots");

// A precision's FFTW3 types and entries (Api<R>, from the records), and the
// DFTI and trigonometric-transform entries and parameter array the
// FFTW3 entries of that precision work with.
template <class R>
struct Prec : Api<R> {
  static constexpr bool single = std::is_same_v<R, float>;
  static constexpr auto create_1d = single ? &DftiCreateDescriptor_s_1d : &DftiCreateDescriptor_d_1d;
  static constexpr auto create_md = single ? &DftiCreateDescriptor_s_md : &DftiCreateDescriptor_d_md;
  static constexpr auto tt_init = single ? &s_init_trig_transform : &d_init_trig_transform;
  static constexpr auto tt_commit = single ? &s_commit_trig_transform : &d_commit_trig_transform;
  static constexpr auto tt_forward = single ? &s_forward_trig_transform : &d_forward_trig_transform;
  static constexpr auto tt_backward = single ? &s_backward_trig_transform : &d_backward_trig_transform;
  static R*& par(Plan* p) {
    if constexpr (single) return p->spar;
    else return p->dpar;
  }
};
inline Plan* record(const void* p) { return reinterpret_cast<Plan*>(const_cast<void*>(p)); }

// A fresh record from the settings' constructor.
inline Plan* constructed() { return static_cast<Plan*>(fftw3_rvn.constructor()); }

// Refusal after the constructor: the record's own destroy slot.
inline std::nullptr_t refuse(Plan* p) {
  p->destroy(p);
  return nullptr;
}

// The DFTI status rule of the planners: success, or a status that the
// class test for 0 accepts.
inline bool accepted(rvn_int status) { return status == 0 || DftiErrorClass(status, 0) != 0; }

// An execution has no status to answer with: one that cannot compute (the
// memory for a plan of arrays placed otherwise than the plan's, or for the
// buffers an algorithm makes as it runs) prints its catalogue message and
// takes the exit path, as a failed load does. When an exit handler
// returns, the output holds what the transform had written when it
// stopped: nothing where the memory was wanted before the transform began
// (that plan, or the buffer a prime length's algorithm takes first), part
// of the transform where an algorithm wanted it half-way (some plans of
// misaligned arrays, and long transforms); in place, the input is the
// output. No failure is kept: the next execution computes as the first did.
RVN_COLD void failed_execution(rvn_int status);
inline void run(Plan* p) {
  if (const rvn_int status = p->execute(p)) failed_execution(status);
}

// The planners' shared steps: the rank and batch limits, 32-bit triplets
// widened, and the dimension lists of the basic and advanced planners.
constexpr int kMaxRank = 7;

template <class Dim>
bool refused_shape(int rank, const Dim* dims, int hrank, const Dim* hdims) {
  return rank > kMaxRank || hrank > 1 || dims == nullptr || (hrank > 0 && hdims == nullptr);
}

// 32-bit triplets widened into 64-bit lists.
template <class D64, class D32>
bool widen(int rank, const D32* dims, int hrank, const D32* hdims, D64* out, D64* hout) {
  if (refused_shape(rank, dims, hrank, hdims)) return false;
  for (int k = 0; k < rank; ++k) out[k] = D64{dims[k].n, dims[k].is, dims[k].os};
  if (hrank > 0) hout[0] = D64{hdims[0].n, hdims[0].is, hdims[0].os};
  return true;
}

// The 32-bit guru planners: the triplets widened, then the 64-bit planner
// guru64 on them and what follows them.
template <class R, auto guru64, class Dim, class... A>
typename Prec<R>::plan widened(int rank, const Dim* dims, int hr, const Dim* hd, A... rest) {
  typename Prec<R>::iodim64 d[kMaxRank], h[1];
  if (!widen(rank, dims, hr, hd, d, h)) return nullptr;
  return guru64(rank, d, hr, h, rest...);
}

// The contiguous dimension list of the basic planners.
template <class D64>
bool contiguous(int rank, const int* n, D64* dims) {
  if (rank > kMaxRank || n == nullptr) return false;
  ptrdiff_t is = 1, os = 1;
  for (int k = rank - 1; k >= 0; --k) {
    dims[k] = D64{n[k], is, os};
    is *= n[k];
    os *= n[k];
  }
  return true;
}

// The embedded list of the advanced planners. For r2c and c2r a missing
// embed array gives the padded real or the short complex row next to the
// last dimension, and the sizes before it.
template <class D64>
bool embedded(int kind, int rank, const int* n, const int* inembed, int istride, const int* onembed,
              int ostride, bool in_place, D64* dims) {
  if (rank > kMaxRank || n == nullptr) return false;
  if (rank <= 0) return true;
  const int h = n[rank - 1] / 2;
  const ptrdiff_t real = in_place ? 2 * h + 2 : n[rank - 1], cpx = h + 1;
  auto factor = [&](const int* embed, int k, bool input) -> ptrdiff_t {
    if (embed != nullptr) return embed[k];
    if (kind == 0 || k != rank - 1) return n[k];
    const bool real_side = (kind == 1) == input;  // r2c reads real data, c2r writes it
    return real_side ? real : cpx;
  };
  ptrdiff_t is = istride, os = ostride;
  dims[rank - 1] = D64{n[rank - 1], is, os};
  for (int k = rank - 2; k >= 0; --k) {
    is *= factor(inembed, k + 1, true);
    os *= factor(onembed, k + 1, false);
    dims[k] = D64{n[k], is, os};
  }
  return true;
}

}  // namespace rvn::fftw
