#!/usr/bin/env bash
# The page model's month view (2,000 tasks, web/bench/monthView.ts) timed in
# JavaScriptCore, the engine the program's pages run in (build/jsc-bench,
# bench/jsc_bench.c), alternating run by run with the same bundle under
# Node. Each run: 1.5 s of warm-up, then one sample a call for 3 s; printed
# with the load average at its start. RUNS=5 by default.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-5}
runner="$root/build/jsc-bench"
[[ -x $runner ]] || { echo "build it first: bash scripts/build.sh --target jsc-bench" >&2; exit 2; }
bundle=$(mktemp --suffix .js)
trap 'rm -f "$bundle"' EXIT
(cd "$root/web" && npx rolldown bench/jsc/monthView.jsc.ts --format iife --platform browser -o "$bundle" >/dev/null)
node_run() {
  node -e 'globalThis.benchNow = () => performance.now(); globalThis.benchIdle = () => {}; globalThis.print = console.log;
           (0, eval)(require("fs").readFileSync(process.argv[1], "utf8"))' "$bundle"
}
results=$(mktemp)
trap 'rm -f "$bundle" "$results"' EXIT
for i in $(seq "$runs"); do
  for engine in jsc node; do
    load=$(cut -d' ' -f1 /proc/loadavg)
    if [[ $engine == jsc ]]; then line=$("$runner" "$bundle"); else line=$(node_run); fi
    echo "$engine load=$load $line" | tee -a "$results"
  done
done
node -e '
  const lines = require("fs").readFileSync(process.argv[1], "utf8").trim().split("\n");
  const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
  for (const engine of ["jsc", "node"]) {
    const runs = lines.filter((l) => l.startsWith(engine + " ")).map((l) => JSON.parse(l.slice(l.indexOf("{"))));
    const loads = lines.filter((l) => l.startsWith(engine + " ")).map((l) => l.split(" ")[1].slice(5));
    console.log(`${engine}: month view median of run medians ${median(runs.map((r) => r.median)).toFixed(2)} ms, ` +
      `median of run minimums ${median(runs.map((r) => r.min)).toFixed(2)} ms, load average ${loads.join(", ")}`);
  }' "$results"
