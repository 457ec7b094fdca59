// The vector-math threaders' split of a chunk over threads, written once
// for every shape (vml_gen.py writes the threaders over it).
//
// A count below the shape's threshold runs on the calling thread as one
// kernel call, at the cost of one compare. A larger one is cut into pieces
// of whole blocks of kBlock elements (only the last piece has a tail)
// that the caller and the workers of the core's pool take in turn, as many
// threads as the vector-math domain's thread setting allows (with dynamic
// adjustment on: no more than the processors the caller may run on, none
// inside an OpenMP parallel region, and at least half a threshold of
// elements each). Each worker runs with the caller's floating-point
// environment and VML mode; the pieces' error statuses merge into the
// caller's as one kernel call over the whole chunk would have set it: the
// most severe status of any piece, or the caller's status left as it was
// when no piece set one. The call stays on the calling thread whole when
// the split could not keep that: an error callback installed, the kernel
// library's state entries not found, an output overlapping an array in
// part (the kernel's element order then matters), or the pool taken by
// another call (a caller never waits for another's vectors).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace rvn::standin::vml {

// A multiple of every tier's turn of vector blocks, in elements.
inline constexpr int32_t kBlock = 1024;

// An array of a chunk: its address and its element size.
struct Span {
  const void* address;
  std::size_t element;
};
template <class T>
inline Span span(const T* p) {
  return {p, sizeof(T)};
}

using Piece = void (*)(const void* closure, int32_t first, int32_t count);

// The split of a chunk of at least its threshold (vml_threads.cpp).
void split_over_threads(int32_t n, int32_t threshold, void* handle, std::initializer_list<Span> inputs,
                        std::initializer_list<Span> outputs, const void* closure, Piece piece);

// Runs kernel(first, count) over the chunk's n elements: whole on the
// calling thread below threshold, else over the pool.
template <class Kernel>
[[gnu::always_inline]] inline void split(int32_t n, int32_t threshold, void* handle, std::initializer_list<Span> inputs,
                                         std::initializer_list<Span> outputs, const Kernel& kernel) {
  if (n < threshold) [[likely]] return kernel(0, n);
  split_over_threads(n, threshold, handle, inputs, outputs, &kernel, [](const void* c, int32_t first, int32_t count) {
    (*static_cast<const Kernel*>(c))(first, count);
  });
}

}  // namespace rvn::standin::vml
