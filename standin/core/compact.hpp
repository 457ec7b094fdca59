// The compact layout of the stand-in core: nm matrices of one shape in one
// array, interleaved in packs of P matrices. Matrix p is lane p % P of pack
// p / P; within a pack the P lanes of one element lie side by side, and the
// elements follow in column order (layout 'C': element (i, j) at i + j*ld)
// or in row order (layout 'R': at j + i*ld). A pack spans ld times the
// number of columns ('C') or rows ('R') of elements. Complex elements stay
// whole, real part first. The array holds whole packs: the lanes past nm in
// the last pack are padding, never read or written.
#pragma once

#include <complex>
#include <type_traits>

#include "rvn_types.h"

namespace rvn_standin {

// Matrices per pack for the format argument (the compact format value less
// 181): 4, 8 or 16 in single precision, 2, 4 or 8 in double; 0 for a format
// outside 0 to 2.
template <class T>
constexpr rvn_int compact_pack(rvn_int format) {
  constexpr bool single =
      std::is_same_v<T, float> || std::is_same_v<T, RVN_Complex8> || std::is_same_v<T, std::complex<float>>;
  const rvn_int base = single ? 4 : 2;
  return format >= 0 && format <= 2 ? base << format : 0;
}
static_assert(compact_pack<float>(2) == 16 && compact_pack<RVN_Complex8>(0) == 4);
static_assert(compact_pack<double>(2) == 8 && compact_pack<RVN_Complex16>(1) == 4 && compact_pack<double>(3) == 0);

template <class T>
struct CompactView {
  T* base;
  bool row_major;
  rvn_int ld, pack, pack_span;

  CompactView(T* base, bool row_major, rvn_int rows, rvn_int cols, rvn_int ld, rvn_int pack)
      : base(base), row_major(row_major), ld(ld), pack(pack), pack_span(ld * (row_major ? rows : cols) * pack) {}

  T& at(rvn_int mat, rvn_int i, rvn_int j) const {
    const rvn_int off = row_major ? j + i * ld : i + j * ld;
    return base[(mat / pack) * pack_span + off * pack + mat % pack];
  }
};

}  // namespace rvn_standin
