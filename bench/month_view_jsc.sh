#!/usr/bin/env bash
# The page model's month view (2,000 tasks, web/bench/monthView.ts) timed in
# JavaScriptCore, the engine the program's pages run in (build/jsc-bench,
# bench/jsc_bench.c), alternating run by run with the same bundle under
# Node. Each run: 1.5 s of warm-up, then one sample a call for 3 s; printed
# with the load average at its start. RUNS=5 by default. BASE=<git revision>
# adds that revision's pages, bundled the same way, as a third engine run
# ("base", in JavaScriptCore) before the others in each round.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-5}
runner="$root/build/jsc-bench"
[[ -x $runner ]] || { echo "build it first: bash scripts/build.sh --target jsc-bench" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bundle="$work/this.js"
(cd "$root/web" && npx rolldown bench/jsc/monthView.jsc.ts --format iife --platform browser -o "$bundle" >/dev/null)
engines="jsc node"
if [[ -n ${BASE:-} ]]; then
  mkdir "$work/base"
  git -C "$root" archive "$BASE" web/src web/bench web/package.json | tar -x -C "$work/base"
  ln -s "$root/web/node_modules" "$work/base/web/node_modules"
  (cd "$work/base/web" && npx rolldown bench/jsc/monthView.jsc.ts --format iife --platform browser -o "$work/base.js" >/dev/null)
  engines="base jsc node"
fi
node_run() {
  node -e 'globalThis.benchNow = () => performance.now(); globalThis.benchIdle = () => {}; globalThis.print = console.log;
           (0, eval)(require("fs").readFileSync(process.argv[1], "utf8"))' "$bundle"
}
results="$work/results"
for i in $(seq "$runs"); do
  for engine in $engines; do
    load=$(cut -d' ' -f1 /proc/loadavg)
    case $engine in
      base) line=$("$runner" "$work/base.js") ;;
      jsc) line=$("$runner" "$bundle") ;;
      node) line=$(node_run) ;;
    esac
    echo "$engine load=$load $line" | tee -a "$results"
  done
done
node -e '
  const lines = require("fs").readFileSync(process.argv[1], "utf8").trim().split("\n");
  const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
  for (const engine of process.argv[2].split(" ")) {
    const mine = lines.filter((l) => l.startsWith(engine + " "));
    const runs = mine.map((l) => JSON.parse(l.slice(l.indexOf("{"))));
    const loads = mine.map((l) => l.split(" ")[1].slice(5));
    console.log(`${engine}: month view median of run medians ${median(runs.map((r) => r.median)).toFixed(2)} ms, ` +
      `median of run minimums ${median(runs.map((r) => r.min)).toFixed(2)} ms, load average ${loads.join(", ")}`);
  }' "$results" "$engines"
