#!/usr/bin/env bash
# Builds and starts the widget on the current desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what a user runs: no tests, benchmarks or fuzzers.
bash scripts/build.sh --target velquist
if [ -x build/velquist ]; then
  exec build/velquist "$@"
fi
exec build/velquist-invoke "$@"
