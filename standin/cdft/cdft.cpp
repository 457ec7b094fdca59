// The cluster DFT library stand-in: distributed transforms of complex and
// real data of rank 1 to 7, in double or single precision, over the
// caller's MPI communicator.
//
// Lengths are row-major. A transform of rank 2 or more is distributed in
// slabs of its first (slowest) dimension, in blocks of ceil(n0 / P) rows,
// and its output has the distribution of its input. Each process
// transforms its rows along the other dimensions with a local FFTW plan;
// a global transpose over the second dimension (the communicator's
// point-to-point messages) gives each process whole columns of the first
// dimension to transform, and a second transpose brings the result back
// into slabs. Real data: the forward transform takes n0 x ... x n(r-1)
// real values (the last dimension padded to 2 (n(r-1) / 2 + 1) in place)
// to n0 x ... x (n(r-1) / 2 + 1) complex ones.
//
// A transform of rank 1 (length n = n1 n2, n1 the largest divisor not
// above the square root) runs the four-step algorithm: the input is the
// n1 x n2 matrix of x[n2 j1 + j2] distributed in blocks of its n1 rows,
// the output the n2 x n1 matrix of X[n1 k2 + k1] distributed in blocks of
// its n2 rows; the backward transform takes the forward's output
// distribution to its input one. Real data of rank 1 go through that
// complex transform: the forward input holds the real values of the
// input distribution, the output the conjugate-even values 0 .. n/2 of
// the output distribution (fewer, or none, on the last processes).
//
// Parameters: 0 the forward domain, 1 dimension, 2 lengths, 3 precision,
// 4 and 5 the forward and backward scales, 11 the placement (43 in place,
// 44 not), 22 the commit status; 1000 the complex elements each process
// allocates, 1001 the first row of the process's input slab (counted from
// 0; elements at rank 1), 1002 its number of rows (elements at rank 1),
// 1003 the communicator, 1005 and 1006 the same two for the output.
// Statuses are DFTI's: 1 memory (also a transform whose values do not fit
// in 64-bit offsets), 2 a configuration outside the above, 3 a bad
// argument or parameter, 5 a bad descriptor, 7 a failed MPI call, 8
// processes whose configurations differ.
//
// Create, commit and compute are collective over the communicator, and
// every process answers each of them the same status: before any exchange
// of data the processes reduce their statuses and a digest of their
// configuration (rank, lengths, precision, domain, and at compute the
// direction) in one reduction, so that a refusal or a failed allocation on
// one process ends the call on all of them, and a configuration that
// differs between them answers 8 on each. A compute agrees again before
// each of its exchanges. What a process cannot take part in, it cannot
// tell the others of: a null or foreign handle (5), a null communicator
// or MPI not running; the layer's own refusals are local too. The
// descriptor works on its own duplicate of the caller's communicator,
// whose MPI errors are returned, never fatal.
//
// The local transforms use FFTW's own planner from its static archives,
// kept private to this image (copies whose allocation failures come back
// to the call that made them, as in the core); its types are those of
// FFTW's own headers.
#include <fftw3.h>
#include <mpi.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "dft/fftw_memory.hpp"
#include "digest.hpp"
#include "fftw_traits.hpp"
#include "fork_locks.hpp"
#include "rvn/core/dft.h"

extern "C" {
extern rvn_cdft_create_fn rvn_cdft_DftiCreateDescriptorDM_symbol;
extern rvn_cdft_handle_fn rvn_cdft_DftiCommitDescriptorDM_symbol;
extern rvn_cdft_handle_fn rvn_cdft_DftiFreeDescriptorDM_symbol;
extern rvn_cdft_value_fn rvn_cdft_DftiGetValueDM_symbol;
extern rvn_cdft_value_fn DftiSetValueDM_symbol;
extern rvn_cdft_compute_fn DftiComputeForwardDM_symbol;
extern rvn_cdft_compute_fn DftiComputeBackwardDM_symbol;
}

namespace {

constexpr uint32_t kTag = 0x544643u;  // "CFT"
constexpr unsigned kFlags = FFTW_ESTIMATE | FFTW_UNALIGNED;
// The most elements one message carries.
constexpr rvn_int kChunk = rvn_int{1} << 28;

std::mutex g_planner;  // FFTW's planner is not reentrant
// A fork waits for the descriptors in use and a planning in progress.
const bool g_fork_safe = rvn_fork::guard_objects() && rvn_fork::guard(g_planner, rvn_fork::kPlanning);

using rvn::standin::Fftw;

// The MPI type of a precision's complex values.
template <class R>
MPI_Datatype complex_type();
template <>
MPI_Datatype complex_type<double>() { return MPI_C_DOUBLE_COMPLEX; }
template <>
MPI_Datatype complex_type<float>() { return MPI_C_FLOAT_COMPLEX; }

// Items 0 .. count - 1 dealt to processes in blocks of ceil(count / P).
struct Blocks {
  rvn_int count = 0, size = 0;
  Blocks() = default;
  Blocks(rvn_int n, int procs) : count(n), size(n / procs + (n % procs != 0)) {}
  rvn_int start(int p) const { return std::min(count, size * p); }
  rvn_int length(int p) const { return std::min(count, start(p) + size) - start(p); }
};

struct Desc {
  uint32_t tag = kTag;
  MPI_Comm comm = MPI_COMM_NULL;
  int procs = 1, me = 0;
  int32_t precision = 0, domain = 0;
  int rank = 0;
  rvn_int n[RVN_DFTI_MAX_RANK] = {};
  rvn_int placement = RVN_DFTI_INPLACE;
  double scale[2] = {1.0, 1.0};
  // Rank 2 and more: the complex array is rows x cols x inner (cols the
  // second dimension, inner the rest, the last halved for real data).
  // Rank 1: rows x cols is n1 x n2.
  rvn_int rows = 0, cols = 0, inner = 1;
  rvn_int padded = 0;  // real values a row of the last dimension holds
  rvn_int local_size = 1, in_start = 0, in_count = 0, out_start = 0, out_count = 0;
  // Committed state: four work arrays of `work` complex elements, the
  // plans of each direction along the rows and along the columns, and at
  // rank 1 each direction's twiddle factors.
  rvn_int work = 0;
  void* buffer[4] = {};
  void* twiddle[2] = {};
  void* along_rows[2] = {};
  void* along_cols[2] = {};
  bool committed = false;
  rvn_fork::ObjectMutex lock;
};

Desc* of(void* h) {
  Desc* d = static_cast<Desc*>(h);
  return d != nullptr && d->tag == kTag ? d : nullptr;
}
bool single(const Desc* d) { return d->precision == RVN_DFTI_SINGLE; }
bool real(const Desc* d) { return d->domain == RVN_DFTI_REAL; }

void drop(Desc* d) {
  std::lock_guard<std::mutex> plan_hold(g_planner);
  for (void** group : {d->along_rows, d->along_cols}) {
    for (int dir = 0; dir < 2; ++dir) {
      if (group[dir] == nullptr) continue;
      if (single(d)) Fftw<float>::destroy(group[dir]);
      else Fftw<double>::destroy(group[dir]);
      group[dir] = nullptr;
    }
  }
  auto release = [d](void** arrays, int count) {
    for (int i = 0; i < count; ++i) {
      if (arrays[i] == nullptr) continue;
      if (single(d)) Fftw<float>::release(arrays[i]);
      else Fftw<double>::release(arrays[i]);
      arrays[i] = nullptr;
    }
  };
  release(d->buffer, 4);
  release(d->twiddle, 2);
  d->committed = false;
}

rvn_int largest_divisor_to_root(rvn_int n) {
  rvn_int best = 1;
  for (rvn_int f = 1; f <= n / f; ++f) if (n % f == 0) best = f;
  return best;
}

// The distribution and the local size; false when the values of the
// transform do not fit in 64-bit byte offsets.
bool shape(Desc* d) {
  const int P = d->procs, me = d->me;
  rvn_int bytes = 2 * static_cast<rvn_int>(single(d) ? sizeof(float) : sizeof(double));
  for (int k = 0; k < d->rank; ++k) if (__builtin_mul_overflow(bytes, d->n[k], &bytes)) return false;
  if (d->rank == 1) {
    d->rows = largest_divisor_to_root(d->n[0]);
    d->cols = d->n[0] / d->rows;
    const Blocks r(d->rows, P), c(d->cols, P);
    d->in_start = r.start(me) * d->cols;
    d->in_count = r.length(me) * d->cols;
    d->out_start = c.start(me) * d->rows;
    d->out_count = c.length(me) * d->rows;
    d->work = std::max(d->in_count, d->out_count);
    // Real data: the output keeps the values 0 .. n/2 of the complex one.
    if (real(d)) d->out_count = std::max<rvn_int>(0, std::min(d->out_count, d->n[0] / 2 + 1 - d->out_start));
  } else {
    const rvn_int last = d->n[d->rank - 1];
    d->rows = d->n[0];
    d->cols = d->rank == 2 && real(d) ? last / 2 + 1 : d->n[1];
    d->inner = 1;
    for (int k = 2; k < d->rank; ++k) d->inner *= k == d->rank - 1 && real(d) ? last / 2 + 1 : d->n[k];
    d->padded = d->placement == RVN_DFTI_INPLACE ? 2 * (last / 2 + 1) : last;
    const Blocks r(d->rows, P), c(d->cols, P);
    d->in_start = d->out_start = r.start(me);
    d->in_count = d->out_count = r.length(me);
    d->work = std::max(r.length(me) * d->cols, c.length(me) * d->rows) * d->inner;
  }
  d->local_size = std::max<rvn_int>(1, d->rank == 1 ? d->work : d->in_count * d->cols * d->inner);
  return true;
}

// The processes' agreement: the largest of their statuses where one is
// not 0, else 8 where their digests differ, else 0; every process answers
// the same.
int32_t agreed(MPI_Comm comm, int32_t st, int64_t digest) {
  const int64_t mine[3] = {st, digest, -digest};
  int64_t all[3] = {};
  if (MPI_Allreduce(mine, all, 3, MPI_INT64_T, MPI_MAX, comm) != MPI_SUCCESS) return RVN_DFTI_INTERNAL;
  if (all[0] != 0) return static_cast<int32_t>(all[0]);
  return all[1] != -all[2] ? RVN_DFTI_INCONSISTENT : 0;
}
// The status so far of every process of a compute, before an exchange.
int32_t agreed(const Desc* d, int32_t st) { return agreed(d->comm, st, 0); }

// What the processes of a transform must share.
int64_t config_digest(const Desc* d, int64_t more) {
  return rvn::standin::digest({d->rank, d->precision, d->domain, more}, d->n, d->rank);
}

// Runs FFTW's f, whose allocations that fail come back here: false then.
template <class F>
int32_t engine_call(F f) {
  return rvn::dft::recoverable(f) ? 0 : RVN_DFTI_MEMORY;
}

template <class R>
struct Engine {
  using F = Fftw<R>;
  using C = std::complex<R>;
  using dim = typename F::dim;

  // The offsets of an exchange's pieces and its requests.
  struct Pieces {
    std::vector<rvn_int> send_at, recv_at;
    std::vector<MPI_Request> requests;
  };
  // Room for an exchange of the descriptor's work arrays; false for want
  // of memory.
  static bool make(Pieces& x, const Desc* d) {
    const size_t P = static_cast<size_t>(d->procs);
    try {
      x.send_at.assign(P + 1, 0);
      x.recv_at.assign(P + 1, 0);
      x.requests.reserve(2 * (P + static_cast<size_t>(d->work / kChunk)));
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

  // Sends piece q of `send` (from send_at[q] to send_at[q + 1]) to process
  // q and receives piece p of `recv` from process p, in messages of at
  // most kChunk values, once every process has agreed that its status st
  // is 0; the agreed status, or that of a failed transfer.
  static int32_t swap_pieces(Desc* d, C* send, C* recv, Pieces& x, int32_t st) {
    st = agreed(d, st);
    if (st != 0) return st;
    const int P = d->procs, me = d->me;
    auto post = [&](C* at, rvn_int count, int peer, bool receive) {
      for (rvn_int done = 0, part = 0; done < count; done += kChunk, ++part) {
        const int n = static_cast<int>(std::min(kChunk, count - done));
        x.requests.emplace_back();
        const int e = receive ? MPI_Irecv(at + done, n, complex_type<R>(), peer, static_cast<int>(part), d->comm, &x.requests.back())
                              : MPI_Isend(at + done, n, complex_type<R>(), peer, static_cast<int>(part), d->comm, &x.requests.back());
        if (e != MPI_SUCCESS) st = RVN_DFTI_INTERNAL;
      }
    };
    for (int p = 0; p < P; ++p) if (p != me) post(recv + x.recv_at[p], x.recv_at[p + 1] - x.recv_at[p], p, true);
    for (int q = 0; q < P; ++q) if (q != me) post(send + x.send_at[q], x.send_at[q + 1] - x.send_at[q], q, false);
    std::copy(send + x.send_at[me], send + x.send_at[me + 1], recv + x.recv_at[me]);
    if (MPI_Waitall(static_cast<int>(x.requests.size()), x.requests.data(), MPI_STATUSES_IGNORE) != MPI_SUCCESS)
      st = RVN_DFTI_INTERNAL;
    return st;
  }

  // Real data of rank 1: the whole output range [start, start + count) of
  // process q's complex values, and the part up to n/2 that its real
  // output holds.
  struct Span {
    rvn_int start, end, held;
  };
  static Span span_of(const Desc* d, int q) {
    const Blocks c(d->cols, d->procs);
    const rvn_int start = c.start(q) * d->rows, end = start + c.length(q) * d->rows;
    return {start, end, std::max<rvn_int>(start, std::min(end, d->n[0] / 2 + 1))};
  }

  // The complex values of this process's output range from the
  // conjugate-even ones 0 .. n/2 of `given` (this process's part of
  // them): X(k) = conj X(n - k) above n/2, those from their holders.
  static int32_t conjugate_even_to_full(Desc* d, const C* given, C* full) {
    const int P = d->procs, me = d->me;
    Pieces x;
    if (!make(x, d)) return swap_pieces(d, nullptr, nullptr, x, RVN_DFTI_MEMORY);
    std::vector<rvn_int>& send_at = x.send_at;
    std::vector<rvn_int>& recv_at = x.recv_at;
    const rvn_int n = d->n[0], h = n / 2 + 1;
    const Span mine = span_of(d, me);
    std::copy(given, given + (mine.held - mine.start), full);
    // The values j that process q needs (its k from max(start, h) up, j =
    // n - k), within the range [lo, hi) that a holder has.
    auto needed = [&](int q, rvn_int lo, rvn_int hi, rvn_int* from, rvn_int* to) {
      const Span s = span_of(d, q);
      const rvn_int k0 = std::max(s.start, h);
      *from = std::max(lo, n - s.end + 1);
      *to = std::min(hi, k0 < s.end ? n - k0 + 1 : 0);
      if (*to < *from) *to = *from;
    };
    C* send = static_cast<C*>(d->buffer[2]);
    C* recv = static_cast<C*>(d->buffer[3]);
    for (int q = 0; q < P; ++q) {
      rvn_int from, to;
      needed(q, mine.start, mine.held, &from, &to);
      std::copy(given + (from - mine.start), given + (to - mine.start), send + send_at[q]);
      send_at[q + 1] = send_at[q] + (to - from);
      const Span theirs = span_of(d, q);
      needed(me, theirs.start, theirs.held, &from, &to);
      recv_at[q + 1] = recv_at[q] + (to - from);
    }
    const int32_t st = swap_pieces(d, send, recv, x, 0);
    if (st != 0) return st;
    for (int p = 0; p < P; ++p) {
      rvn_int from, to;
      const Span theirs = span_of(d, p);
      needed(me, theirs.start, theirs.held, &from, &to);
      for (rvn_int j = from; j < to; ++j) full[n - j - mine.start] = std::conj(recv[recv_at[p] + (j - from)]);
    }
    return 0;
  }

  // Moves the rows_loc x cols x inner array `src`, distributed over its
  // rows, into the cols_loc x rows x inner array `dst`, distributed over
  // its columns, each value multiplied by s, once every process has agreed
  // that its status st so far is 0; the agreed status.
  static int32_t transpose(Desc* d, const C* src, C* dst, rvn_int rows, rvn_int cols, rvn_int inner, R s,
                           int32_t st) {
    const int P = d->procs, me = d->me;
    const Blocks br(rows, P), bc(cols, P);
    const rvn_int my_rows = br.length(me), my_cols = bc.length(me);
    C* send = static_cast<C*>(d->buffer[2]);
    C* recv = static_cast<C*>(d->buffer[3]);
    Pieces x;
    if (!make(x, d)) st = RVN_DFTI_MEMORY;
    if (st != 0) return swap_pieces(d, send, recv, x, st);
    std::vector<rvn_int>& send_at = x.send_at;
    std::vector<rvn_int>& recv_at = x.recv_at;
    for (int q = 0; q < P; ++q) {
      send_at[q + 1] = send_at[q] + my_rows * bc.length(q) * inner;
      recv_at[q + 1] = recv_at[q] + br.length(q) * my_cols * inner;
      const rvn_int piece = bc.length(q) * inner;
      for (rvn_int i = 0; i < my_rows; ++i)
        std::copy_n(src + (i * cols + bc.start(q)) * inner, piece, send + send_at[q] + i * piece);
    }
    st = swap_pieces(d, send, recv, x, 0);
    if (st != 0) return st;
    for (int p = 0; p < P; ++p) {
      const C* from = recv + recv_at[p];
      for (rvn_int i = 0; i < br.length(p); ++i) {
        for (rvn_int c = 0; c < my_cols; ++c) {
          const C* v = from + (i * my_cols + c) * inner;
          C* to = dst + (c * rows + br.start(p) + i) * inner;
          if (s == R(1)) std::copy_n(v, inner, to);
          else for (rvn_int e = 0; e < inner; ++e) to[e] = v[e] * s;
        }
      }
    }
    return 0;
  }

  // Batched plans of the local transforms, made on the work arrays.
  // A plan of make's into slot: memory where the planner's allocation
  // failed, an invalid configuration where FFTW makes none.
  template <class Make>
  static int32_t planned(void*& slot, Make make) {
    void* made = nullptr;
    if (!rvn::dft::recoverable([&] { made = make(); })) return RVN_DFTI_MEMORY;
    slot = made;
    return made != nullptr ? 0 : RVN_DFTI_INVALID_CONFIGURATION;
  }

  static int32_t plan(Desc* d) {
    int32_t st = 0;
    const int P = d->procs, me = d->me;
    void* a = d->buffer[0];
    void* b = d->buffer[1];
    if (d->rank == 1) {
      // Direction 0 runs n1 then n2; direction 1 the same with the two exchanged.
      for (int dir = 0; dir < 2; ++dir) {
        const int sign = dir == 0 ? FFTW_FORWARD : FFTW_BACKWARD;
        const rvn_int first = dir == 0 ? d->rows : d->cols, second = dir == 0 ? d->cols : d->rows;
        const rvn_int on_b = Blocks(second, P).length(me), on_a = Blocks(first, P).length(me);
        dim one = {static_cast<ptrdiff_t>(first), 1, 1}, many = {static_cast<ptrdiff_t>(on_b), first, first};
        if (on_b > 0 && (st = planned(d->along_cols[dir], [&] { return F::dft(1, &one, 1, &many, b, b, sign, kFlags); })) != 0) return st;
        one = {static_cast<ptrdiff_t>(second), 1, 1};
        many = {static_cast<ptrdiff_t>(on_a), second, second};
        if (on_a > 0 && (st = planned(d->along_rows[dir], [&] { return F::dft(1, &one, 1, &many, a, a, sign, kFlags); })) != 0) return st;
      }
      return 0;
    }
    // Along the first dimension: columns of B (cols_loc x rows x inner).
    const rvn_int my_rows = Blocks(d->rows, P).length(me), my_cols = Blocks(d->cols, P).length(me);
    const ptrdiff_t in = d->inner;
    dim along = {static_cast<ptrdiff_t>(d->rows), in, in};
    dim batch[2] = {{static_cast<ptrdiff_t>(my_cols), d->rows * in, d->rows * in}, {in, 1, 1}};
    for (int dir = 0; dir < 2 && my_cols > 0; ++dir)
      if ((st = planned(d->along_cols[dir], [&] { return F::dft(1, &along, 2, batch, b, b, dir == 0 ? FFTW_FORWARD : FFTW_BACKWARD, kFlags); })) != 0) return st;
    if (my_rows == 0) return 0;
    // Along the other dimensions: the rows of the caller's slab into A
    // (from A into the caller's array for the backward real transform).
    // Complex strides are dense; real ones are padded in the last
    // dimension.
    const int r = d->rank - 1;
    dim dims[RVN_DFTI_MAX_RANK];
    ptrdiff_t cs = 1, rs = 1;
    for (int k = r - 1; k >= 0; --k) {
      const rvn_int len = d->n[k + 1];
      const bool last = k == r - 1;
      dims[k].n = static_cast<ptrdiff_t>(len);
      dims[k].is = real(d) ? rs : cs;
      dims[k].os = cs;
      cs *= last && real(d) ? len / 2 + 1 : len;
      rs *= last ? d->padded : len;
    }
    dim rowsb = {static_cast<ptrdiff_t>(my_rows), real(d) ? rs : cs, cs};
    if (!real(d)) {
      for (int dir = 0; dir < 2; ++dir)
        if ((st = planned(d->along_rows[dir], [&] { return F::dft(r, dims, 1, &rowsb, b, a, dir == 0 ? FFTW_FORWARD : FFTW_BACKWARD, kFlags); })) != 0) return st;
      return 0;
    }
    if ((st = planned(d->along_rows[0], [&] { return F::r2c(r, dims, 1, &rowsb, b, a, kFlags); })) != 0) return st;
    for (int k = 0; k < r; ++k) std::swap(dims[k].is, dims[k].os);
    std::swap(rowsb.is, rowsb.os);
    if ((st = planned(d->along_rows[1], [&] { return F::c2r(r, dims, 1, &rowsb, a, b, kFlags); })) != 0) return st;
    return 0;
  }

  // The four-step transform of rank 1 (from `in` in the direction's input
  // distribution to `out` in its output one, scaled by s); `in` may be
  // work array A, `out` work array B. st is the status so far.
  static int32_t four_step(Desc* d, int dir, const C* in, C* out, R s, int32_t st) {
    C* a = static_cast<C*>(d->buffer[0]);
    C* b = static_cast<C*>(d->buffer[1]);
    const rvn_int first = dir == 0 ? d->rows : d->cols, second = dir == 0 ? d->cols : d->rows;
    st = transpose(d, in, b, first, second, 1, R(1), st);
    if (st == 0 && d->along_cols[dir]) st = engine_call([&] { F::exec_dft(d->along_cols[dir], b, b); });
    if (st == 0) {
      const C* w = static_cast<const C*>(d->twiddle[dir]);
      const rvn_int count = Blocks(second, d->procs).length(d->me) * first;
      for (rvn_int i = 0; i < count; ++i) b[i] *= w[i];
    }
    st = transpose(d, b, a, second, first, 1, R(1), st);
    if (st == 0 && d->along_rows[dir]) st = engine_call([&] { F::exec_dft(d->along_rows[dir], a, a); });
    return transpose(d, a, out, first, second, 1, s, st);
  }

  // The transform; every process answers the same status (st, a refusal
  // of this process's, taken into the first agreement).
  static int32_t compute(Desc* d, int dir, void* in, void* out, int32_t st) {
    const R s = static_cast<R>(d->scale[dir]);
    C* a = static_cast<C*>(d->buffer[0]);
    C* b = static_cast<C*>(d->buffer[1]);
    if (d->rank == 1 && !real(d)) return four_step(d, dir, static_cast<const C*>(in), static_cast<C*>(out), s, st);
    if (d->rank == 1) {
      // Real data through the complex transform: the forward one of the
      // values with zero imaginary parts, keeping 0 .. n/2; the backward
      // one of the whole conjugate-even sequence, keeping the real parts.
      if (dir == 0) {
        if (st == 0) {
          const R* x = static_cast<const R*>(in);
          for (rvn_int i = 0; i < d->in_count; ++i) a[i] = C(x[i], R(0));
        }
        st = four_step(d, 0, a, b, s, st);
        if (st == 0) std::copy(b, b + d->out_count, static_cast<C*>(out));
      } else {
        st = st != 0 ? agreed(d, st) : conjugate_even_to_full(d, static_cast<const C*>(in), a);
        st = four_step(d, 1, a, b, s, st);
        if (st != 0) return st;
        R* x = static_cast<R*>(out);
        for (rvn_int i = 0; i < d->in_count; ++i) x[i] = b[i].real();
      }
      return st;
    }
    if (!real(d) || dir == 0) {
      if (st == 0 && d->along_rows[dir])
        st = engine_call([&] { (real(d) ? F::exec_r2c : F::exec_dft)(d->along_rows[dir], in, a); });
      st = transpose(d, a, b, d->rows, d->cols, d->inner, R(1), st);
      if (st == 0 && d->along_cols[dir]) st = engine_call([&] { F::exec_dft(d->along_cols[dir], b, b); });
      return transpose(d, b, static_cast<C*>(out), d->cols, d->rows, d->inner, s, st);
    }
    st = transpose(d, static_cast<const C*>(in), b, d->rows, d->cols, d->inner, R(1), st);
    if (st == 0 && d->along_cols[dir]) st = engine_call([&] { F::exec_dft(d->along_cols[dir], b, b); });
    st = transpose(d, b, a, d->cols, d->rows, d->inner, R(1), st);
    if (st == 0 && d->along_rows[dir]) st = engine_call([&] { F::exec_c2r(d->along_rows[dir], a, out); });
    // The last step is local: its status is agreed after it.
    st = agreed(d, st);
    if (st != 0 || s == R(1)) return st;
    R* v = static_cast<R*>(out);
    const rvn_int last = d->n[d->rank - 1], lines = d->in_count * (d->cols * d->inner / (last / 2 + 1));
    for (rvn_int i = 0; i < lines; ++i)
      for (rvn_int e = 0; e < last; ++e) v[i * d->padded + e] *= s;
    return 0;
  }

  static int32_t commit(Desc* d) {
    int32_t st = 0;
    std::lock_guard<std::mutex> plan_hold(g_planner);
    // The precision's planner made first, as the core's descriptors do:
    // the way back from a failed planning forgets the solutions of the
    // planners made, whose tables a failure can leave empty.
    if (!rvn::dft::threads_ready(std::is_same_v<R, float>)) return RVN_DFTI_MEMORY;
    const size_t bytes = sizeof(C) * static_cast<size_t>(std::max<rvn_int>(d->work, 1));
    // Work arrays beyond the machine's memory would be granted by the
    // kernel and fail only when touched.
    const double memory = static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
    if (4.0 * static_cast<double>(bytes) > memory) return RVN_DFTI_MEMORY;
    for (void*& buffer : d->buffer) {
      buffer = F::alloc(bytes);
      if (buffer == nullptr) st = RVN_DFTI_MEMORY;
    }
    if (st == 0 && d->rank == 1) st = twiddles(d);
    return st != 0 ? st : plan(d);
  }

  // The factors w^(j2 k1), w = exp(-+2 pi i / n), on the columns j2 that
  // this process holds after the first transpose of each direction.
  static int32_t twiddles(Desc* d) {
    const rvn_int n = d->n[0];
    const long double turn = 2.0L * 3.14159265358979323846264338327950288L / static_cast<long double>(n);
    for (int dir = 0; dir < 2; ++dir) {
      const rvn_int first = dir == 0 ? d->rows : d->cols, second = dir == 0 ? d->cols : d->rows;
      const Blocks bc(second, d->procs);
      const rvn_int held = bc.length(d->me);
      C* w = static_cast<C*>(F::alloc(sizeof(C) * static_cast<size_t>(std::max<rvn_int>(held * first, 1))));
      if (w == nullptr) return RVN_DFTI_MEMORY;
      d->twiddle[dir] = w;
      const R sign = dir == 0 ? R(-1) : R(1);
      for (rvn_int j = 0; j < held; ++j) {
        const rvn_int j2 = bc.start(d->me) + j;
        for (rvn_int k1 = 0; k1 < first; ++k1) {
          const long double angle = turn * static_cast<long double>((j2 * k1) % n);
          w[j * first + k1] = C(static_cast<R>(std::cos(angle)), sign * static_cast<R>(std::sin(angle)));
        }
      }
    }
    return 0;
  }
};

int64_t create(void* comm, void* handle, int32_t precision, int32_t domain, rvn_int dimension, ...) {
  // What this process was given, checked; a refusal is agreed with the
  // others below, so that every process answers it.
  int32_t st = 0;
  rvn_int lengths[RVN_DFTI_MAX_RANK] = {};
  const bool shaped = dimension >= 1 && dimension <= RVN_DFTI_MAX_RANK;
  if (shaped) {
    va_list ap;
    va_start(ap, dimension);
    if (dimension == 1) {
      lengths[0] = va_arg(ap, rvn_int);
    } else {
      const rvn_int* given = va_arg(ap, const rvn_int*);
      if (given != nullptr) std::copy_n(given, dimension, lengths);
      else lengths[0] = -1;
    }
    va_end(ap);
    for (rvn_int i = 0; i < dimension; ++i) if (lengths[i] < 1) st = RVN_DFTI_INVALID_CONFIGURATION;
  }
  if (!shaped || (precision != RVN_DFTI_SINGLE && precision != RVN_DFTI_DOUBLE) ||
      (domain != RVN_DFTI_COMPLEX && domain != RVN_DFTI_REAL))
    st = RVN_DFTI_INVALID_CONFIGURATION;
  if (handle == nullptr) st = RVN_DFTI_BAD_ARGUMENT;
  int ready = 0, over = 0;
  MPI_Initialized(&ready);
  MPI_Finalized(&over);
  if (!ready || over) return RVN_DFTI_INVALID_CONFIGURATION;
  if (static_cast<MPI_Comm>(comm) == MPI_COMM_NULL) return RVN_DFTI_BAD_ARGUMENT;
  // Every process duplicates the communicator, one that refuses too, so
  // that the duplications of one create are paired with each other.
  MPI_Comm own = MPI_COMM_NULL;
  if (MPI_Comm_dup(static_cast<MPI_Comm>(comm), &own) != MPI_SUCCESS) return RVN_DFTI_INTERNAL;
  MPI_Comm_set_errhandler(own, MPI_ERRORS_RETURN);
  Desc* d = nullptr;
  if (st == 0 && (d = new (std::nothrow) Desc) == nullptr) st = RVN_DFTI_MEMORY;
  if (d != nullptr) {
    d->precision = precision;
    d->domain = domain;
    d->rank = static_cast<int>(dimension);
    std::copy_n(lengths, dimension, d->n);
    MPI_Comm_size(own, &d->procs);
    MPI_Comm_rank(own, &d->me);
    if (!shape(d)) st = RVN_DFTI_MEMORY;
  }
  st = agreed(own, st, rvn::standin::digest({dimension, precision, domain}, lengths, shaped ? static_cast<int>(dimension) : 0));
  if (st != 0) {
    delete d;
    MPI_Comm_free(&own);
    return st;
  }
  d->comm = own;
  *static_cast<Desc**>(handle) = d;
  return 0;
}

int64_t commit(void* h) {
  Desc* d = of(h);
  if (d == nullptr) return RVN_DFTI_BAD_DESCRIPTOR;
  std::lock_guard<rvn_fork::ObjectMutex> hold(d->lock);
  drop(d);
  shape(d);
  int32_t st = single(d) ? Engine<float>::commit(d) : Engine<double>::commit(d);
  st = agreed(d->comm, st, config_digest(d, 0));
  if (st != 0) {
    drop(d);
    return st;
  }
  d->committed = true;
  return 0;
}

int64_t compute(int dir, void* h, va_list ap) {
  Desc* d = of(h);
  if (d == nullptr) return RVN_DFTI_BAD_DESCRIPTOR;
  std::lock_guard<rvn_fork::ObjectMutex> hold(d->lock);
  void* in = va_arg(ap, void*);
  void* out = d->placement == RVN_DFTI_INPLACE ? in : va_arg(ap, void*);
  int32_t st = 0;
  if (!d->committed) st = RVN_DFTI_INVALID_CONFIGURATION;
  else if (in == nullptr || out == nullptr) st = RVN_DFTI_BAD_ARGUMENT;
  // The same transform in the same direction on every process, or none.
  st = agreed(d->comm, st, config_digest(d, dir));
  if (st != 0) return st;
  return single(d) ? Engine<float>::compute(d, dir, in, out, 0) : Engine<double>::compute(d, dir, in, out, 0);
}

int64_t forward(void* h, ...) {
  va_list ap;
  va_start(ap, h);
  const int64_t st = compute(0, h, ap);
  va_end(ap);
  return st;
}
int64_t backward(void* h, ...) {
  va_list ap;
  va_start(ap, h);
  const int64_t st = compute(1, h, ap);
  va_end(ap);
  return st;
}

int64_t set(void* h, int32_t parameter, ...) {
  Desc* d = of(h);
  if (d == nullptr) return RVN_DFTI_BAD_DESCRIPTOR;
  va_list ap;
  va_start(ap, parameter);
  int64_t st = 0;
  std::lock_guard<rvn_fork::ObjectMutex> hold(d->lock);
  switch (parameter) {
    case RVN_DFTI_P_FORWARD_SCALE:
    case RVN_DFTI_P_BACKWARD_SCALE:
      d->scale[parameter == RVN_DFTI_P_BACKWARD_SCALE] = va_arg(ap, double);
      break;
    case RVN_DFTI_P_PLACEMENT: {
      // An API integer from Fortran callers, the enumeration's int from C
      // ones: the low half holds the value either way.
      const int32_t v = static_cast<int32_t>(va_arg(ap, rvn_int));
      if (v == RVN_DFTI_INPLACE || v == RVN_DFTI_NOT_INPLACE) {
        d->placement = v;
        drop(d);
        shape(d);
      } else {
        st = RVN_DFTI_BAD_ARGUMENT;
      }
      break;
    }
    default:
      st = RVN_DFTI_BAD_ARGUMENT;
  }
  va_end(ap);
  return st;
}

int64_t get(void* h, int32_t parameter, ...) {
  Desc* d = of(h);
  if (d == nullptr) return RVN_DFTI_BAD_DESCRIPTOR;
  va_list ap;
  va_start(ap, parameter);
  void* out = va_arg(ap, void*);
  va_end(ap);
  if (out == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  rvn_int* v = static_cast<rvn_int*>(out);
  switch (parameter) {
    case RVN_DFTI_P_FORWARD_DOMAIN: *v = d->domain; return 0;
    case RVN_DFTI_P_DIMENSION: *v = d->rank; return 0;
    case RVN_DFTI_P_LENGTHS: std::copy_n(d->n, d->rank, v); return 0;
    case RVN_DFTI_P_PRECISION: *v = d->precision; return 0;
    case RVN_DFTI_P_FORWARD_SCALE:
    case RVN_DFTI_P_BACKWARD_SCALE:
      *static_cast<double*>(out) = d->scale[parameter == RVN_DFTI_P_BACKWARD_SCALE];
      return 0;
    case RVN_DFTI_P_PLACEMENT: *v = d->placement; return 0;
    case RVN_DFTI_P_COMMIT_STATUS: *v = d->committed ? RVN_DFTI_COMMITTED : RVN_DFTI_UNCOMMITTED; return 0;
    case 1000: *v = d->local_size; return 0;
    case 1001: *v = d->in_start; return 0;
    case 1002: *v = d->in_count; return 0;
    case 1003: *static_cast<MPI_Comm*>(out) = d->comm; return 0;
    case 1005: *v = d->out_start; return 0;
    case 1006: *v = d->out_count; return 0;
    default: return RVN_DFTI_BAD_ARGUMENT;
  }
}

int64_t release(void* handle) {
  if (handle == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  Desc* d = of(*static_cast<void**>(handle));
  if (d == nullptr) return RVN_DFTI_BAD_DESCRIPTOR;
  drop(d);
  int over = 0;
  MPI_Finalized(&over);
  if (!over) MPI_Comm_free(&d->comm);
  d->tag = 0;
  delete d;
  *static_cast<void**>(handle) = nullptr;
  return 0;
}

// Loading the library hands the layer its functions.
__attribute__((constructor)) void install() {
  rvn::dft::install_planner_hooks();
  rvn_cdft_DftiCreateDescriptorDM_symbol = &create;
  rvn_cdft_DftiCommitDescriptorDM_symbol = &commit;
  rvn_cdft_DftiFreeDescriptorDM_symbol = &release;
  rvn_cdft_DftiGetValueDM_symbol = &get;
  DftiSetValueDM_symbol = &set;
  DftiComputeForwardDM_symbol = &forward;
  DftiComputeBackwardDM_symbol = &backward;
}

}  // namespace

// The allocator of FFTW's copies (dft/fftw_memory.cpp) asks this image's
// test control, which has none: only the allocation itself can fail.
bool rvn::standin::allocation_refused_by_test(uint64_t) { return false; }
