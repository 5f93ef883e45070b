#!/usr/bin/env bash
# The host's first reads as a start meets them: each run starts fresh
# processes (build/velquist_bench) that build the same store and time one
# call alone: `list_tasks` at 10,000 and 100,000 tasks against a bare loop
# that writes the same JSON into one buffer (bench/bare_tasks_json.hpp, held
# to the reply byte for byte), and `idea_list` at 10,000 ideas against the
# bare loop copying its rows' text. The ratio is the command's one call to the
# bare loop's one call, each its process's first. Also what the first read at
# 100,000 tasks leaves the process holding beyond its reply's size. Prints
# each run with the load average at its start, then the medians beside their
# goals. RUNS=7 by default.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-7}
bench="$root/build/velquist_bench"
[[ -x $bench ]] || { echo "build it first: bash scripts/build.sh --target velquist_bench" >&2; exit 2; }
once() {  # once filter [counter] -> milliseconds of its one call [and the counter]
  "$bench" --benchmark_filter="$1" --benchmark_format=json 2>/dev/null |
    node -e 'let t = ""; process.stdin.on("data", (d) => (t += d)).on("end", () => {
      const b = JSON.parse(t).benchmarks[0];
      if (b.error_occurred) { console.error(b.error_message); process.exit(1); }
      const c = process.argv[1] ? " " + b[process.argv[1]].toFixed(2) : "";
      console.log(b.real_time.toFixed(2) + c); })' "${2:-}"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
small=()
large=()
ideas=()
held=()
for i in $(seq "$runs"); do
  load=$(cut -d' ' -f1 /proc/loadavg)
  bare_small=$(once '^BM_BareTasksJsonOnce/10000/')
  list_small=$(once '^BM_ListTasksOnce/10000/')
  bare_large=$(once '^BM_BareTasksJsonOnce/100000/')
  read -r list_large held_large < <(once '^BM_ListTasksOnce/100000/' held_over_reply_mb)
  held+=("$held_large")
  bare_ideas=$(once '^BM_BareIdeaLoopOnce/')
  idea_list=$(once '^BM_IdeaListOnce/')
  small+=("$(ratio "$list_small" "$bare_small")")
  large+=("$(ratio "$list_large" "$bare_large")")
  ideas+=("$(ratio "$idea_list" "$bare_ideas")")
  echo "run $i, load average $load: list_tasks at 10,000 tasks $list_small ms against $bare_small ms (${small[-1]}x)," \
    "at 100,000 $list_large ms against $bare_large ms (${large[-1]}x), held beyond the reply ${held[-1]} MB;" \
    "idea_list $idea_list ms against $bare_ideas ms (${ideas[-1]}x)"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "medians of $runs fresh processes, load average now $(cut -d' ' -f1-3 /proc/loadavg):"
echo "  list_tasks at 10,000 tasks $(median "${small[@]}")x the bare JSON loop (goal: at most 2x)"
echo "  list_tasks at 100,000 tasks $(median "${large[@]}")x the bare JSON loop (goal: at most 2x)"
echo "  held after the first read at 100,000 tasks, beyond its reply's size: $(median "${held[@]}") MB (goal: at most 20 MB)"
echo "  idea_list at 10,000 ideas $(median "${ideas[@]}")x the bare loop (goal: at most 2x)"
