#!/usr/bin/env bash
# Opening the idea library in the program's own engine: from the widget's
# request to the library's cards drawn (two animation frames after they are
# in the DOM), the window made and its page loaded. The real program
# (build/velquist-test-shell) starts on a store of 2,000 tasks and 1,000 ideas
# and on one of 20 of each (the same opening with little to read and draw),
# seeded as bench/page_costs.sh seeds them; each start asks
# for the library once, SETTLE ms after the widget's rows are in. RUNS rounds
# alternate the stores, and with BASE (another build's test shell) the two
# builds, so both are measured in the same session. Prints the medians of the
# opening and of its steps (navigation start, the page's HTML in, its module
# scripts run, its load event, the window shown, the cards in the DOM and
# drawn), the ratio to the 20-idea store, to the bare window, to BASE, and
# the load average.
# Each round also starts the baseline beside each store: the bare WebKitGTK
# window (build/bare-webkit-window) with the same React build's page of as
# many elements as the widget's in that store and a hidden second page, which
# SETTLE ms after its page loaded opens a window of the library's size in the
# same web process with a page of the library's shape
# (web/bench/bare/cards.html, CARDS cards, default as many as the library
# draws at first), timed the same way. WebKit's cost of a new window grows
# with what the pages already in the process hold, so the first page matches
# the widget's; the opening's ratio to it is what is ours.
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

# The baseline's pages, built as bench/startup.sh builds them.
pages="$work/bare-pages"
(cd "$repo/web" && npx vite build --config bench/bare/vite.config.mjs --outDir "$pages" >"$work/bare-pages.log" 2>&1) ||
  { echo "the bare pages did not build: $(tail -3 "$work/bare-pages.log")" >&2; exit 1; }
start_bare() {  # start_bare run-folder rows: the bare window opening its second window; prints its pid
  local run=$1
  mkdir -p "$run"
  : >"$run/test.log"
  HOME="$user" XDG_DATA_HOME="$run/data" XDG_CACHE_HOME="$user/cache" XDG_CONFIG_HOME="$user/config" \
    XDG_RUNTIME_DIR="$user/run" VELQUIST_TEST_LOG="$run/test.log" BARE_COMPOSITING=never \
    BARE_PAGES="$pages" BARE_PAGE="rows.html?rows=$2" BARE_HIDDEN_PAGE='rows.html?quick' \
    BARE_LATER_PAGE="cards.html?cards=${CARDS:-14}" BARE_LATER_MS="$settle" \
    "$bare_bin" >/dev/null 2>"$run/stderr.log" &
  echo $!
}

load_first=$(cut -d' ' -f1 /proc/loadavg)
declare -A rows_of=([20]=30 [1000]=30)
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
      # The widget's page in this store: the bare window's first page holds as
      # many elements (a row of it is 4, the page around them about 10).
      elements=$(sed -n 's/^main widget elements //p' "$dir/test.log" | head -1)
      [ -n "$elements" ] && rows_of[$size]=$(( elements > 14 ? (elements - 10) / 4 : 1 ))
      stop "$pid"
    done
  done
  for size in 20 1000; do
    load=$(cut -d' ' -f1 /proc/loadavg)
    pid=$(start_bare "$work/bare" "${rows_of[$size]}")
    if wait_line "$work/bare/test.log" '^later drawn ' 60; then
      asked=$(sed -n 's/^later asked //p' "$work/bare/test.log" | head -1)
      read -r drawn seen < <(sed -n 's/^later drawn \([0-9]*\) seen \([0-9]*\)$/\1 \2/p' "$work/bare/test.log" | head -1)
      echo "bare $size $load after {\"rows\":${rows_of[$size]},\"seen\":$((seen - asked)),\"drawn\":$((drawn - asked))}" >>"$work/figures"
    else
      echo "bare window beside the $size-idea store, run $r: its second window was not drawn" >&2
    fi
    stop "$pid"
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
  const [who, size] = group.split(' ');
  const title = who === 'bare' ? `bare window beside the ${size}-idea store, its second window` : `${who}, ${size} ideas`;
  console.log(`\n${title} (${runs[group].length} starts, load ${Math.min(...loads)}-${Math.max(...loads)}):`);
  for (const step of steps) console.log(`  ${step.padEnd(40)} ${String(at(group, step)).padStart(6)}`);
  console.log(`  all starts, drawn: ${runs[group].map((r) => r.drawn).join(' ')}`);
}
console.log('');
const bare = { 20: at('bare 20', 'drawn'), 1000: at('bare 1000', 'drawn') };
for (const size of [20, 1000]) {
  if (bare[size]) console.log(`baseline beside the ${size}-idea store: the bare window, its first page of ${at(`bare ${size}`, 'rows')} rows, opening a window of the library's size and shape ${bare[size]} ms`);
}
for (const build of ['base', 'this']) {
  const big = at(`${build} 1000`, 'drawn');
  const small = at(`${build} 20`, 'drawn');
  if (big === null) continue;
  const ratio = small ? ` (${(big / small).toFixed(2)}x the 20-idea opening, ${small} ms)` : '';
  console.log(`${build}: opening at 1,000 ideas ${big} ms${ratio}`);
  if (bare[1000] && bare[20]) {
    const against = big / bare[1000];
    console.log(`  against the bare window: ${against.toFixed(2)}x at 1,000 ideas (goal <= 1.6x: ${against <= 1.6 ? 'met' : 'missed'}), ${(small / bare[20]).toFixed(2)}x at 20`);
  }
}
const [b, t] = [at('base 1000', 'drawn'), at('this 1000', 'drawn')];
if (b && t) console.log(`this build against base at 1,000 ideas: ${(t / b).toFixed(2)}x`);
if (before) console.log(`(in ${before} starts the cards were in before the probe ran: those figures are upper bounds)`);
JS
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
