// Each process holds its slab of rows of an 8 x 6 complex array, computes
// the distributed transform through the C and the Fortran-convention
// entries, and compares its rows with the serial transform of the whole
// array; the backward transform with scale 1/48 gives the data back.
#include <mpi.h>

#include <complex>
#include <cstdio>
#include <vector>

#include "rvn_dfti.h"

// Another name of a distributed-memory entry.
extern "C" int64_t dftisetvaluedmd_internal_(DFTI_DESCRIPTOR_HANDLE const*, const rvn_int*, const double*);

namespace {

constexpr rvn_int kRows = 8, kCols = 6;

// No two elements share a value: the real part is (6i + j) / 7, so element (2, 3) is (15/7, -1/3).
// A row or column put in the wrong place therefore changes the data.
std::complex<double> value(rvn_int i, rvn_int j) { return {double(i * kCols + j) / 7.0, double(i - j) / 3.0}; }

// Counted per process; main adds the counts up before anyone decides the result.
int failures = 0;
void expect(bool ok, const char* what, int rank) {
  if (!ok) {
    std::printf("MISMATCH on process %d: %s\n", rank, what);
    ++failures;
  }
}

// T sets only the precision of the distributed arrays. The reference is computed in double either
// way, so float results are widened before they are compared.
template <class T>
void run(bool fortran, int rank) {
  const bool single = sizeof(T) == sizeof(float);
  DFTI_DESCRIPTOR_HANDLE h = nullptr;
  const rvn_int lengths[] = {kRows, kCols};
  int64_t st;
  if (fortran) {
    // Column-major lengths, the Fortran communicator handle.
    const rvn_int flen[] = {kCols, kRows}, p = single ? DFTI_SINGLE : DFTI_DOUBLE, d = DFTI_COMPLEX, two = 2;
    const rvn_int comm = MPI_Comm_c2f(MPI_COMM_WORLD);
    // Lengths {6, 8}, fastest first, describe the same memory as the row-major 8 x 6 array, so
    // everything below indexes the slab alike for both conventions.
    st = DftiCreateDescriptorDMn_internal(&comm, &h, &p, &d, &two, flen);
  } else {
    st = DftiCreateDescriptorDM(MPI_COMM_WORLD, &h, single ? DFTI_SINGLE : DFTI_DOUBLE, DFTI_COMPLEX, 2, lengths);
  }
  expect(st == 0, "create", rank);
  if (st != 0) return;
  rvn_int size = 0, start = 0, rows = 0, got[2] = {};
  DftiGetValueDM(h, 1000, &size);
  DftiGetValueDM(h, 1002, &rows);
  if (fortran) {
    const rvn_int p1001 = 1001, p2 = 2;
    DftiGetValueDM_internal(&h, &p1001, &start);
    --start;  // Fortran positions count from 1
    DftiGetValueDM_internal(&h, &p2, got);
    expect(got[0] == kCols && got[1] == kRows, "Fortran lengths", rank);
  } else {
    DftiGetValueDM(h, 1001, &start);
    DftiGetValueDM(h, 2, got);
    expect(got[0] == kRows && got[1] == kCols, "C lengths", rank);
  }
  // Sized by the count the library reports, with at least one element so that data() has storage
  // to point to when a process holds nothing.
  std::vector<std::complex<T>> local(static_cast<size_t>(size > 0 ? size : 1));
  for (rvn_int i = 0; i < rows; ++i)
    for (rvn_int j = 0; j < kCols; ++j) local[i * kCols + j] = std::complex<T>(value(start + i, j));
  expect(DftiCommitDescriptorDM(h) == 0, "commit", rank);
  expect(DftiComputeForwardDMi_internal(&h, local.data()) == 0, "forward", rank);
  // The serial transform of the whole array.
  std::vector<std::complex<double>> whole(kRows * kCols);
  for (rvn_int i = 0; i < kRows; ++i)
    for (rvn_int j = 0; j < kCols; ++j) whole[i * kCols + j] = value(i, j);
  DFTI_DESCRIPTOR_HANDLE serial = nullptr;
  DftiCreateDescriptor(&serial, DFTI_DOUBLE, DFTI_COMPLEX, 2, lengths);
  DftiCommitDescriptor(serial);
  DftiComputeForward(serial, whole.data());
  DftiFreeDescriptor(&serial);
  const double tol = single ? 1e-4 : 1e-11;
  double err = 0;
  // Local row i is row start + i of the whole array: with start 4, local (1, 2) is compared with
  // whole[32]. A process without rows keeps err at 0 and passes.
  for (rvn_int i = 0; i < rows; ++i)
    for (rvn_int j = 0; j < kCols; ++j)
      err = std::max(err, std::abs(std::complex<double>(local[i * kCols + j]) - whole[(start + i) * kCols + j]));
  expect(err < tol * 10, "forward values", rank);
  const double scale = 1.0 / (kRows * kCols);
  if (fortran) {
    const rvn_int p5 = DFTI_BACKWARD_SCALE;
    DftiSetValueDMd_internal(&h, &p5, &scale);
  } else {
    const rvn_int p5 = DFTI_BACKWARD_SCALE;
    dftisetvaluedmd_internal_(&h, &p5, &scale);
  }
  // A changed setting leaves the descriptor uncommitted, so it is committed again before the
  // backward transform.
  DftiCommitDescriptorDM(h);
  expect(DftiComputeBackwardDMi_internal(&h, local.data()) == 0, "backward", rank);
  err = 0;
  for (rvn_int i = 0; i < rows; ++i)
    for (rvn_int j = 0; j < kCols; ++j)
      err = std::max(err, std::abs(std::complex<double>(local[i * kCols + j]) - value(start + i, j)));
  expect(err < tol * 10, "round trip", rank);
  // Out of place: the data stay, the transform goes to a second array.
  const rvn_int p11 = DFTI_PLACEMENT, not_in_place = DFTI_NOT_INPLACE;
  // The round trip has brought the input back into local, up to rounding, so the same array can
  // feed a second forward transform and whole is still its reference.
  expect(DftiSetValueDMi_internal(&h, &p11, &not_in_place) == 0, "placement", rank);
  expect(DftiCommitDescriptorDM_internal(&h) == 0, "commit out of place", rank);
  std::vector<std::complex<T>> result(local.size());
  // Copied after the round trip, because the check below is for exact equality and local no longer
  // matches value() to the last bit.
  const std::vector<std::complex<T>> kept = local;
  expect(DftiComputeForwardDMo_internal(&h, local.data(), result.data()) == 0, "forward out of place", rank);
  err = 0;
  for (rvn_int i = 0; i < rows; ++i)
    for (rvn_int j = 0; j < kCols; ++j)
      err = std::max(err, std::abs(std::complex<double>(result[i * kCols + j]) - whole[(start + i) * kCols + j]));
  expect(err < tol * 10, "forward out of place values", rank);
  expect(local == kept, "input kept", rank);
  expect(DftiFreeDescriptorDM(&h) == 0 && h == nullptr, "free", rank);
}

}  // namespace

int main(int argc, char** argv) {
  MPI_Init(&argc, &argv);
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  // The calls in run are collective, so every process has to go through the four combinations in
  // this same order.
  for (bool fortran : {false, true}) {
    run<double>(fortran, rank);
    run<float>(fortran, rank);
  }
  int total = 0;
  // Every process receives the sum, so all of them return the same exit code even when only one
  // saw a mismatch.
  MPI_Allreduce(&failures, &total, 1, MPI_INT, MPI_SUM, MPI_COMM_WORLD);
  if (rank == 0 && total == 0) std::printf("distributed transforms agree\n");
  MPI_Finalize();
  return total != 0;
}
