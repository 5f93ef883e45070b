#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test suite.
# Ends with one line per stage: its wall time and the CPU time it used.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
stages=()
cpu_file="$(mktemp)"
trap 'rm -f "$cpu_file"' EXIT
children_cpu() {  # user + system seconds of every finished child so far, into $cpu
  times >"$cpu_file"  # in this shell: a subshell would count none of its parent's children
  cpu=$(tail -1 "$cpu_file" | awk '{ s = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); s += p[1] * 60 + p[2] } print s }')
}
stage() {  # stage NAME command...: runs it and records its times; a failure fails the run
  local name=$1 t0 c0 rc=0
  shift
  echo "==> $name: $*"
  t0=$(date +%s.%N)
  children_cpu
  c0=$cpu
  "$@" || rc=$?
  children_cpu
  stages+=("$(awk -v n="$name" -v t0="$t0" -v t1="$(date +%s.%N)" -v c0="$c0" -v c1="$cpu" -v rc="$rc" 'BEGIN {
    printf "%-24s %6.0f s wall %7.0f s cpu%s", n, t1 - t0, c1 - c0, rc == 0 ? "" : "  FAILED (exit " rc ")" }')")
  [ "$rc" = 0 ] || status=1
}
started=$(date +%s.%N)

stage build bash scripts/build.sh -DVELQUIST_WERROR=ON
stage ctest ctest --test-dir build --output-on-failure -j"$(nproc)"
# At least 100 SIGKILLs of the command layer amid writes; prints its figures.
stage durability build/velquist_durability --kills 100
# Every reader of outside data under libFuzzer with the sanitizers, 25 s each.
stage fuzz bash scripts/fuzz.sh --all 25
# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/).
stage sanitize bash scripts/sanitize.sh
stage package bash scripts/package.sh
if [ -f web/package.json ]; then
  stage lint bash -c "cd web && npm run --silent lint"
  stage format bash -c "cd web && npm run --silent format:check"
  stage vitest bash -c "cd web && npm run --silent test"
  if grep -q '"e2e"' web/package.json; then stage e2e bash -c "cd web && npm run --silent e2e"; fi
fi
if [ -x scripts/check-contract.sh ]; then stage contract bash scripts/check-contract.sh; fi
for suite in run widget_pages editing planner reminders damaged_data notes desktop_services skins idea_windows idea_pages whiteboard data_folder package; do
  stage "desktop:$suite" bash "tests/desktop/$suite.sh"
done

echo "==> time per stage ($(nproc) cores)"
printf '%s\n' "${stages[@]}"
awk -v t0="$started" -v t1="$(date +%s.%N)" 'BEGIN { printf "%-24s %6.0f s wall\n", "total", t1 - t0 }'
exit $status
