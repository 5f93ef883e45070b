#!/usr/bin/env bash
# The host's first reads as a start meets them: each run starts fresh
# processes (build/velquist_bench) that build the same store and time one
# call alone: the bare SQLite loop over 100,000 tasks, then `list_tasks`
# over them; the bare loop over 10,000 ideas, then `idea_list`. The ratio is
# the command's one call to the bare loop's one call, each its process's
# first. Prints each run's ratios with the load average at its start, then
# the medians. RUNS=7 by default.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-7}
bench="$root/build/velquist_bench"
[[ -x $bench ]] || { echo "build it first: bash scripts/build.sh --target velquist_bench" >&2; exit 2; }
once() {  # once filter -> milliseconds of its one call
  "$bench" --benchmark_filter="$1" --benchmark_format=json 2>/dev/null |
    node -e 'let t = ""; process.stdin.on("data", (d) => (t += d)).on("end", () =>
      console.log(JSON.parse(t).benchmarks[0].real_time.toFixed(2)))'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
tasks=()
ideas=()
for i in $(seq "$runs"); do
  load=$(cut -d' ' -f1 /proc/loadavg)
  bare_tasks=$(once '^BM_BareSqliteLoopOnce/100000/')
  list_tasks=$(once '^BM_ListTasksOnce/100000/')
  bare_ideas=$(once '^BM_BareIdeaLoopOnce/')
  idea_list=$(once '^BM_IdeaListOnce/')
  tasks+=("$(ratio "$list_tasks" "$bare_tasks")")
  ideas+=("$(ratio "$idea_list" "$bare_ideas")")
  echo "run $i, load average $load: list_tasks $list_tasks ms against $bare_tasks ms (${tasks[-1]}x)," \
    "idea_list $idea_list ms against $bare_ideas ms (${ideas[-1]}x)"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "medians of $runs fresh processes: list_tasks at 100,000 tasks $(median "${tasks[@]}")x, idea_list at 10,000 ideas $(median "${ideas[@]}")x (goal: each at most 2x)"
