#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test suite.
# The two builds (the program in build/, the sanitizer build of the tests and
# fuzz targets in build-san/) run side by side with the page checks that need
# no compiler; the suites then run one after another. Ends with one line per
# stage: its wall time and the CPU time it used.
set -euo pipefail
cd "$(dirname "$0")/.."
export VELQUIST_WERROR=ON

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
order=()

# run_stage NAME command...: runs it in a subshell that records its exit
# status, wall time and CPU time (user + system of everything it waited for).
run_stage() {
  local name=$1
  shift
  local t0
  t0=$(date +%s.%N)
  local rc=0
  "$@" || rc=$?
  times >"$logs/$name.times"
  echo "$rc $t0 $(date +%s.%N)" >"$logs/$name.rc"
  return 0
}
stage() {  # in the foreground, its output as it comes
  order+=("$1")
  echo "==> $1: ${*:2}"
  (run_stage "$@")
}
stage_start() {  # in the background, its output kept until stage_finish
  order+=("$1")
  touch "$logs/$1.beside"
  (run_stage "$@" >"$logs/$1.log" 2>&1) &
  echo $! >"$logs/$1.pid"
}
stage_finish() {
  wait "$(cat "$logs/$1.pid")" || true
  echo "==> $1 (ran beside the builds)"
  cat "$logs/$1.log"
}
failed() { [ "$(cut -d' ' -f1 "$logs/$1.rc")" != 0 ]; }

started=$(date +%s.%N)
# Setup first, alone: the two builds below would both run it.
stage setup bash scripts/setup.sh
stage_start lint bash -c "cd web && npm run --silent lint"
stage_start format bash scripts/format_check.sh
stage_start sanitizer-build bash scripts/sanitizer_build.sh velquist_tests velquist-invoke $(bash scripts/fuzz.sh --list | sed 's/^/fuzz_/')
# The tests are built and run in build-san/ (clang, warnings as errors there too).
stage build bash scripts/build.sh -DVELQUIST_WERROR=ON --target velquist --target velquist-test-shell \
  --target velquist-invoke --target velquist_durability --target velquist_bench --target bare-webkit-window
for s in lint format sanitizer-build; do stage_finish "$s"; done

# The unit and command tests, once, under AddressSanitizer and UndefinedBehaviorSanitizer.
stage sanitize bash scripts/sanitize.sh
# Every reader of outside data under libFuzzer with the sanitizers, 25 s each.
stage fuzz bash scripts/fuzz.sh --all 25
# At least 100 SIGKILLs of the command layer amid writes; prints its figures.
stage durability build/velquist_durability --kills 100
stage package bash scripts/package.sh
stage vitest bash -c "cd web && npm run --silent test"
stage e2e bash -c "cd web && npm run --silent e2e"
stage contract bash scripts/check-contract.sh
# The real program under Xvfb, a few suites at a time; then the installed
# package alone, since it installs and removes it on this machine.
stage desktop bash scripts/desktop_suites.sh
stage desktop:package bash tests/desktop/package.sh

status=0
echo "==> time per stage ($(nproc) cores; * ran beside the build)"
for name in "${order[@]}"; do
  read -r rc t0 t1 <"$logs/$name.rc"
  [ "$rc" = 0 ] || status=1
  label=$name
  [ ! -f "$logs/$name.beside" ] || label="$name *"
  tail -1 "$logs/$name.times" | awk -v n="$label" -v w="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" -v rc="$rc" '{
    cpu = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); cpu += p[1] * 60 + p[2] }
    printf "%-24s %6.0f s wall %7.0f s cpu%s\n", n, w, cpu, rc == 0 ? "" : "  FAILED (exit " rc ")" }'
done
awk -v t0="$started" -v t1="$(date +%s.%N)" 'BEGIN { printf "%-24s %6.0f s wall\n", "total", t1 - t0 }'
exit $status
