#!/usr/bin/env bash
# Builds targets in build-san/: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer (undefined behaviour halts), and libFuzzer's
# coverage hooks, so one build serves both the sanitizer run of the tests
# (scripts/sanitize.sh) and the fuzz targets (scripts/fuzz.sh).
#   scripts/sanitizer_build.sh TARGET...
#   VELQUIST_WERROR=ON  warnings are errors (the test command sets it)
#   JOBS                parallel compiles (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/configure.sh build-san -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_CXX_FLAGS="-O1 -fno-omit-frame-pointer" -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
  -DVELQUIST_FUZZ=ON -DVELQUIST_GUI=OFF -DVELQUIST_BENCH=OFF -DVELQUIST_WERROR="${VELQUIST_WERROR:-OFF}"
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build-san -j"${JOBS:-$(nproc)}" "${targets[@]}"
