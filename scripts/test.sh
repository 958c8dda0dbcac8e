#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build and once
# under AddressSanitizer and UndefinedBehaviorSanitizer. JOBS=N limits the build and the tests
# to N jobs at a time (every core by default).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
scripts/install-deps.sh

cmake -S . -B build -G Ninja -DZIRC_WERROR=ON
cmake --build build -j "$jobs"
# Layers include only downwards, the code is formatted, clang-tidy finds nothing.
JOBS=$jobs scripts/lint.sh build
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DZIRC_WERROR=ON -DZIRC_SANITIZE=ON -DZIRC_BENCH=OFF \
      -DCMAKE_BUILD_TYPE=Debug
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# Fuzz targets, built with clang under the sanitizers in their own directory, each run for a
# short bounded time on its seed corpus (tests/fuzz/README.md has the longer run).
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZIRC_WERROR=ON -DZIRC_FUZZ=ON \
      -DZIRC_SANITIZE=ON -DZIRC_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIRC_FUZZ_SECONDS=30
cmake --build build-fuzz -j "$jobs" --target fuzz_all
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$jobs"
