#!/usr/bin/env bash
# Builds and starts the widget on the current desktop. Prints one line per
# step; what the steps print (apt, npm, the bundler, the compiler) goes to
# build/run.log, which a failed step names.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build
log=build/run.log
: >"$log"

step() {
  local name=$1 started=$SECONDS
  shift
  printf '[run] %s… ' "$name"
  echo "=== $name: $*" >>"$log"
  if "$@" >>"$log" 2>&1; then
    echo "done ($((SECONDS - started)) s)"
    return
  fi
  echo "failed"
  tail -n 15 "$log" >&2
  echo "[run] $name failed; the whole output is in $log" >&2
  exit 1
}

step setup bash scripts/setup.sh
step pages bash scripts/build_pages.sh
# Only what a user runs: no tests, benchmarks or fuzzers.
step build bash scripts/build.sh --target velquist
program=build/velquist
[ -x "$program" ] || program=build/velquist-invoke
echo "[run] starting $program"
exec "$program" "$@"
