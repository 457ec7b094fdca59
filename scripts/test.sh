#!/bin/sh
# Builds everything and runs every test: the regular build, then the test
# suite again under the address and undefined-behaviour sanitizers, then
# the first-call races under the thread sanitizer. Each folder is
# configured with its tests on, whatever its cache holds from before, and
# a step that finds no test fails. With RVN_WERROR=ON in the environment
# (as CI runs it) a warning in the layer's or the stand-ins' own code
# stops the regular build.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
jobs=$(nproc)
werror=-DRVN_WERROR=${RVN_WERROR:-OFF}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRVN_BUILD_TESTING=ON -DRVN_BUILD_BENCH=ON "$werror"
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure --no-tests=error -j"$jobs")
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DRVN_SANITIZE=ON -DRVN_BUILD_TESTING=ON
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure --no-tests=error -j"$jobs" -LE no-sanitize)
# The first-call paths raced from many threads under the thread sanitizer.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DRVN_TSAN=ON -DRVN_BUILD_TESTING=ON -DRVN_BUILD_BENCH=OFF
cmake --build build-tsan -j"$jobs" --target first_calls rvn_vml_kernels vml_threads_test
(cd build-tsan && ctest --output-on-failure --no-tests=error -L tsan)
