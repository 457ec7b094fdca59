#!/bin/sh
# Builds everything and runs every test: the regular build, then the test
# suite again under the address and undefined-behaviour sanitizers, then
# the first-call races under the thread sanitizer.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DRVN_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure -j"$jobs" -LE no-sanitize)
# The first-call paths raced from many threads under the thread sanitizer.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DRVN_TSAN=ON -DRVN_BUILD_BENCH=OFF
cmake --build build-tsan -j"$jobs" --target first_calls rvn_vml_kernels
(cd build-tsan && ctest --output-on-failure -L tsan)
