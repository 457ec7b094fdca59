#!/bin/sh
# Builds the library and the example programs (examples/) and runs them;
# each example checks its own results. The folder is configured with the
# examples on, whatever its cache holds from before, and the run fails
# when it finds no example.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRVN_BUILD_TESTING=ON
examples=$(ls examples/*.c examples/*.f90 examples/cluster/*.c | sed 's|.*/||; s|\.[a-z0-9]*$||')
# The routine index too (build/doc/routines.md), which the README links.
cmake --build build -j"$(nproc)" --target $examples rvn_routine_index
# -V prints what each example prints, with its checks.
(cd build && ctest -V --no-tests=error -L examples)
