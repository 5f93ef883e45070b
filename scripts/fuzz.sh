#!/usr/bin/env bash
# Fuzzes the readers of outside data (fuzz/), built with clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer into build-san/
# (scripts/sanitizer_build.sh); runs and findings go to build-fuzz/.
#
#   scripts/fuzz.sh TARGET [SECONDS]   one target, 600 s unless told
#   scripts/fuzz.sh --all [SECONDS]    every target for SECONDS (25 unless told),
#                                      four at a time; what the test command runs
#   scripts/fuzz.sh --list             the target names
#
# Fails on any crash, leak, hang (10 s on one input) or memory blow-up; the
# input that did it is kept in build-fuzz/artifacts/. Inputs that reach new
# code go to build-fuzz/corpus/<target>/, never into the repository's seeds
# (fuzz/corpus/<target>/): copy one there by hand when it is worth keeping.
set -euo pipefail
cd "$(dirname "$0")/.."

targets() { sed -n 's/^ *\([a-z_]*\):velquist_[a-z_]*$/\1/p' fuzz/CMakeLists.txt; }

if [ "${1:-}" = "--list" ]; then targets; exit 0; fi
if [ $# -lt 1 ]; then sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 2; fi

build=build-fuzz
if [ "$1" = "--all" ]; then
  mapfile -t names < <(targets)
  seconds=${2:-25}
else
  names=("$1")
  seconds=${2:-600}
  targets | grep -qx "$1" || { echo "unknown fuzz target: $1 (scripts/fuzz.sh --list)" >&2; exit 2; }
fi
bash scripts/sanitizer_build.sh "${names[@]/#/fuzz_}"

mkdir -p "$build/artifacts" "$build/logs"
run_one() {
  local name=$1 corpus="$build/corpus/$1"
  mkdir -p "$corpus" "$build/tmp/$name"
  # Targets that unpack files do it under the build folder.
  TMPDIR="$PWD/$build/tmp/$name" ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build-san/"fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
    "$corpus" "fuzz/corpus/$name" >"$build/logs/$name.log" 2>&1
}

# Four at a time: the machine is shared with other builds.
status=0
declare -A pids=()
summary() {
  local name=$1 rc=$2 log="$build/logs/$1.log" runs secs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  if [ "$rc" = 0 ]; then
    printf '[fuzz] %-16s ok      %4ss  %10s executions\n' "$name" "${secs:-?}" "${runs:-?}"
  else
    printf '[fuzz] %-16s FAILED  (exit %s) — %s\n' "$name" "$rc" "$log"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|property failed|ALARM|.*Test unit written)' "$log" | head -8 | sed 's/^/    /'
    status=1
  fi
}
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n || true; done
  (run_one "$name"; echo $? >"$build/logs/$name.rc") &
done
wait
for name in "${names[@]}"; do summary "$name" "$(cat "$build/logs/$name.rc")"; done
exit $status
