#!/usr/bin/env bash
# The unit and command tests (ctest) built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-san/ (scripts/sanitizer_build.sh).
# Undefined behaviour halts at once, leaks included. Only what ctest runs is
# built: the tests and velquist-invoke. Extra arguments go to ctest (e.g.
# -R Tasks); JOBS sets the parallelism (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
bash scripts/sanitizer_build.sh velquist_tests velquist-invoke

# Reports go to files, one per process: the command tests start
# velquist-invoke and read only its output, so a report from one of those
# children would not fail its test by itself. Any file here fails the run.
reports="$PWD/build-san/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:log_path=$reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
status=0
ctest --test-dir build-san --output-on-failure -j"$jobs" "$@" || status=1
shopt -s nullglob
found=("$reports"/*)
if [ ${#found[@]} -gt 0 ]; then
  echo "[sanitize] ${#found[@]} sanitizer report(s):"
  for f in "${found[@]}"; do
    echo "--- $(basename "$f")"
    cat "$f"
  done
  status=1
else
  echo "[sanitize] no sanitizer report"
fi
exit $status
