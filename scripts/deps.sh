#!/bin/sh
# Installs the Debian packages the build and the tests need.
set -e
PKGS="build-essential cmake gfortran libgtest-dev libgmock-dev libbenchmark-dev
      libopenblas64-pthread-dev liblapack64-dev liblapacke64-dev libblas64-test liblapack64-test libtmglib64-3 libtmglib64-dev
      libfftw3-dev"
# The vector-math kernel stand-ins compute on SLEEF.
PKGS="$PKGS libsleef-dev"
# Packaging checks: pkg-config for the consumer project.
PKGS="$PKGS pkgconf"
# The distributed-memory Fourier transforms over Open MPI; FFTW's MPI
# interface is their benchmark's baseline.
PKGS="$PKGS libopenmpi-dev openmpi-bin libfftw3-mpi-dev"
# The sparse direct solvers (CHOLMOD, UMFPACK, KLU and their orderings, METIS
# shared) and the cluster solver (MUMPS).
PKGS="$PKGS libsuitesparse-dev libmetis5 libmumps-dev"
# The routine-record generator (tools/rowgen) and the routine index run on
# Debian's Python 3; the vector kernels' coefficient tables are checked
# against their fitting scripts in mpmath's arithmetic.
PKGS="$PKGS python3 python3-mpmath"
# Philox counter-based generators (header-only).
PKGS="$PKGS librandom123-dev"
missing=""
for p in $PKGS; do
  # Installed, not merely known to dpkg (a removed package keeps a record).
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi
