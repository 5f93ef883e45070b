#!/usr/bin/env bash
# Opening the idea library in the program's own engine: from the widget's
# request to the library's cards drawn (two animation frames after they are
# in the DOM), the window made and its page loaded. The real program
# (build/velquist-test-shell) starts on a store of 2,000 tasks and 1,000 ideas
# and on one of 20 of each (the baseline: the same opening with little to
# read and draw), seeded as bench/page_costs.sh seeds them; each start asks
# for the library once, SETTLE ms after the widget's rows are in. RUNS rounds
# alternate the stores, and with BASE (another build's test shell) the two
# builds, so both are measured in the same session. Prints the medians of the
# opening and of its steps (navigation start, the page's HTML in, its module
# scripts run, its load event, the window shown, the cards in the DOM and
# drawn), the ratio to the 20-idea store, to BASE, and the load average.
#   RUNS=5 SETTLE=2000 BASE=/tmp/before/velquist-test-shell bash bench/library_open.sh
set -uo pipefail

name=library-open
source "$(dirname "$0")/session.sh"
source "$repo/bench/seed_store.sh"
runs="${RUNS:-5}"
settle="${SETTLE:-2000}"
builds=(this)
declare -A bin_of=([this]="$shell_bin")
if [ -n "${BASE:-}" ]; then
  [ -x "$BASE" ] || { echo "$name: $BASE is missing" >&2; exit 1; }
  builds=(base this)
  bin_of[base]="$BASE"
fi

for size in 20 1000; do
  dir="$work/store-$size"
  db=$(made_db "$dir") || exit 1
  tasks=$(( size == 20 ? 20 : 2000 ))
  seed_sql "$tasks" "$size" | sqlite3 "$db" || { echo "could not fill the store of $size ideas" >&2; exit 1; }
  { echo "const BENCH = { settle: $settle };"; cat "$repo/bench/probe_tools.js" "$repo/bench/library_open_probe.js"; } >"$dir/probe.js"
done

load_first=$(cut -d' ' -f1 /proc/loadavg)
for r in $(seq "$runs"); do
  for build in "${builds[@]}"; do
    for size in 20 1000; do
      dir="$work/store-$size"
      # Every start opens the library as a first start would: centred, no saved place.
      find "$dir/data" -name window.json -delete
      load=$(cut -d' ' -f1 /proc/loadavg)
      pid=$(shell_bin="${bin_of[$build]}" start "$dir" "$dir/probe.js")
      if wait_line "$dir/test.log" '^inspiration-main library open ' 120; then
        sed -n "s/^inspiration-main library open //p" "$dir/test.log" | head -1 |
          sed "s/^/$build $size $load /" >>"$work/figures"
      else
        echo "$build, $size ideas, run $r: no cards drawn; $(grep -m3 'failed' "$dir/test.log" | tr '\n' ';')" >&2
      fi
      stop "$pid"
    done
  done
done

# Medians of each step per build and store; the opening is "drawn".
node - "$work/figures" "$load_first" "$(cut -d' ' -f1 /proc/loadavg)" <<'JS'
const [file, loadFirst, loadLast] = process.argv.slice(2);
const lines = require('node:fs').readFileSync(file, 'utf8').trim().split('\n').filter(Boolean);
const runs = {};
let before = 0;
for (const line of lines) {
  const [build, size, load, seen, ...rest] = line.split(' ');
  if (seen === 'before') before++;
  (runs[`${build} ${size}`] ??= []).push({ load: Number(load), ...JSON.parse(rest.join(' ')) });
}
const median = (values) => {
  const v = values.filter((x) => typeof x === 'number').sort((a, b) => a - b);
  return v.length ? v[Math.floor((v.length - 1) / 2)] : null;
};
const order = ['navigation', 'html', 'interactive', 'loaded', 'probe', 'shown', 'seen', 'drawn'];
const key = (k) => (order.includes(k) ? order.indexOf(k) : 100);
const at = (group, step) => median((runs[group] ?? []).map((r) => r[step]));
console.log(`load average (1 min) at the first and last start: ${loadFirst}, ${loadLast}`);
console.log('opening the idea library: the widget\'s request to the step, ms, median of each group\'s starts');
for (const group of Object.keys(runs).sort()) {
  const steps = [...new Set(runs[group].flatMap((r) => Object.keys(r)))].filter((s) => s !== 'load');
  steps.sort((a, b) => key(a) - key(b) || (at(group, a) ?? 0) - (at(group, b) ?? 0));
  const loads = runs[group].map((r) => r.load);
  console.log(`\n${group.replace(' ', ', ')} ideas (${runs[group].length} starts, load ${Math.min(...loads)}-${Math.max(...loads)}):`);
  for (const step of steps) console.log(`  ${step.padEnd(40)} ${String(at(group, step)).padStart(6)}`);
  console.log(`  all starts, drawn: ${runs[group].map((r) => r.drawn).join(' ')}`);
}
console.log('');
for (const build of ['base', 'this']) {
  const big = at(`${build} 1000`, 'drawn');
  const small = at(`${build} 20`, 'drawn');
  if (big === null) continue;
  const ratio = small ? ` (${(big / small).toFixed(2)}x the 20-idea opening, ${small} ms)` : '';
  console.log(`${build}: opening at 1,000 ideas ${big} ms${ratio}; goal <= 150 ms: ${big <= 150 ? 'met' : 'missed'}`);
}
const [b, t] = [at('base 1000', 'drawn'), at('this 1000', 'drawn')];
if (b && t) console.log(`this build against base at 1,000 ideas: ${(t / b).toFixed(2)}x`);
if (before) console.log(`(in ${before} starts the cards were in before the probe ran: those figures are upper bounds)`);
JS
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
