#!/usr/bin/env bash
# Builds the pages and the program into build/.
#   scripts/build.sh [cmake -D args...] [--target NAME...]   (JOBS: parallel jobs, default nproc)
# Without --target every target is built (tests, benchmarks and tools too).
# The pages are built again only when a file under web/ (outside
# node_modules, dist and test-artifacts) has changed since the last build
# into this build folder; the program embeds them only when their bytes
# changed (see src/CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
configure=()
targets=()
naming=0  # after --target, every word is a target until the next option
while [ $# -gt 0 ]; do
  case $1 in
    --target) naming=1 ;;
    -*) naming=0; configure+=("$1") ;;
    *) if [ $naming = 1 ]; then targets+=(--target "$1"); else configure+=("$1"); fi ;;
  esac
  shift
done
bash scripts/setup.sh
bash scripts/build_pages.sh
bash scripts/configure.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}"
cmake --build build -j"${JOBS:-$(nproc)}" "${targets[@]}"
