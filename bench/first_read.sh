#!/usr/bin/env bash
# The host's first reads as a start meets them: each run is a fresh process
# (build/velquist_bench) making one `list_tasks` at 100,000 tasks, then
# another making one `idea_list` at 10,000 ideas, each beside its bare
# SQLite loop over the same rows in the same process. Prints each run's
# ratio with the load average at its start, then the medians. RUNS=7 by default.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-7}
bench="$root/build/velquist_bench"
[[ -x $bench ]] || { echo "build it first: bash scripts/build.sh --target velquist_bench" >&2; exit 2; }
once() {  # once filter -> the x_bare_loop of its one call
  "$bench" --benchmark_filter="$1" --benchmark_format=json 2>/dev/null |
    node -e 'let t = ""; process.stdin.on("data", (d) => (t += d)).on("end", () =>
      console.log(JSON.parse(t).benchmarks[0].x_bare_loop.toFixed(2)))'
}
tasks=()
ideas=()
for i in $(seq "$runs"); do
  load=$(cut -d' ' -f1 /proc/loadavg)
  tasks+=("$(once '^BM_ListTasksFirstReadOnce/100000/')")
  ideas+=("$(once '^BM_IdeaListCommandOnce/')")
  echo "run $i, load average $load: list_tasks ${tasks[-1]}x, idea_list ${ideas[-1]}x their bare loops"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "medians of $runs fresh processes: list_tasks at 100,000 tasks $(median "${tasks[@]}")x, idea_list at 10,000 ideas $(median "${ideas[@]}")x (goal: each at most 2x)"
