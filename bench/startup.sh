#!/usr/bin/env bash
# Start-up time and memory of the real program under Xvfb, side by side with
# a bare WebKitGTK window (bench/bare_webkit_window.c: one web view loading a
# one-line page, in a window of the widget's kind and size) started the same
# way in the same run. The bare window draws as the measured widget does: not
# composited (hardware acceleration "never", as under the plain themes) for
# the plain widget, composited ("always") for the widget under a skin.
#   - exec to the page loaded: the first start of a fresh user (cold caches),
#     then RUNS starts of each with warm caches, alternating, each on a fresh
#     data folder; medians and their ratio
#   - where the program's start went: exec, the page's navigation (fetch,
#     parse, scripts, load) as the page's Navigation Timing reports it
#   - PSS of each process and everything it started (web, network), with the
#     widget alone against the bare window, and against the bare window
#     loading a page of comparable shape (web/bench/bare: the same React
#     production build, 30 rows of Chinese and Latin text in the pages' fonts)
#     with a second, hidden view as the program keeps its quick-capture page
#     ready (goal at most 1.15x), alone under a skin against the
#     composited bare window, with two note windows, with the planner's three
#     pages visited, and with the library and a whiteboard holding a drawn
#     board (a canvas put in the data folder before the start); beside each,
#     its anonymous memory, which other programs' WebKit processes do not
#     share, so it compares across starts where the libraries' share moves;
#     the whiteboard window's share against the drawing library's own cost:
#     the same library version and build in a bare page, a window of the
#     whiteboard's size added to that bare window, with the same drawn board
#     (goal at most 1.15x); both sides are differences of two starts, whose
#     PSS moves with other programs' use of the same libraries, so the
#     anonymous memory's ratio is given beside it
# The pages' language follows LANG and is printed: under C.UTF-8 they show
# Chinese, the source language, and load no language table; a figure for a
# user of one of the six other languages: LANG=en_US.UTF-8 bash bench/startup.sh
# Uses build/velquist-test-shell (the program plus the page hooks that tell
# when a page has loaded and open the extra windows). RUNS=0 measures memory
# alone; BREAKDOWN=1 also shows where the widget's and the bare window's PSS
# lie (bench/pss_breakdown.sh).
#   RUNS=7  BREAKDOWN=1  VELQUIST_TEST_SHELL=build/velquist-test-shell  bash bench/startup.sh
set -uo pipefail

name=startup
source "$(dirname "$0")/session.sh"
runs="${RUNS:-7}"

now_ms() { date +%s%3N; }

# PSS in kB of a process and all its descendants, the number of processes,
# and the PSS of their anonymous memory (heap, stacks, mappings of no file):
# what no other program shares, so it does not move with the other WebKit
# programs running beside the measurement as the libraries' share does.
tree_pss() {
  local root=$1 total=0 pid
  local -a queue=("$root") all=()
  while [ ${#queue[@]} -gt 0 ]; do
    pid=${queue[0]}
    queue=("${queue[@]:1}")
    all+=("$pid")
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do queue+=("$child"); done
  done
  local anon=0
  for pid in "${all[@]}"; do
    local kb
    kb=$(awk '/^Pss:/ {print $2}' /proc/"$pid"/smaps_rollup 2>/dev/null)
    total=$((total + ${kb:-0}))
    kb=$(awk '/^[0-9a-f]+-[0-9a-f]+ / { own = (NF < 6 || $6 == "[heap]" || $6 ~ /^\[stack/) }
              /^Pss:/ { if (own) sum += $2 } END { print sum + 0 }' /proc/"$pid"/smaps 2>/dev/null)
    anon=$((anon + ${kb:-0}))
  done
  echo "$total ${#all[@]} $anon"
}

# One user for every run (its caches warm up after the first, `user` from
# session.sh), a fresh data folder per run; the bare window keeps its data
# under the same folders.
start_fresh() {  # start_fresh run-name [script] [program]
  local run="$work/$1"
  mkdir -p "$run"
  : >"$run/test.log"
  HOME="$user" XDG_DATA_HOME="$run/data" XDG_CACHE_HOME="$user/cache" XDG_CONFIG_HOME="$user/config" \
    XDG_RUNTIME_DIR="$user/run" VELQUIST_TEST_LOG="$run/test.log" VELQUIST_TEST_SCRIPT="${2:-}" \
    BARE_COMPOSITING="${bare_compositing:-never}" BARE_PAGES="${bare_pages:-}" BARE_PAGE="${bare_page:-}" \
    BARE_HIDDEN_PAGE="${bare_hidden:-}" BARE_SECOND_PAGE="${bare_second:-}" \
    "${3:-$shell_bin}" >/dev/null 2>"$run/stderr.log" &
  echo $!
}

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }

# Started once the page has loaded: the page's own timeline, on the same
# clock as the script's (Navigation Timing's times are epoch milliseconds).
cat >"$work/timing.js" <<'JS'
(() => {
  const hook = (m) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify(m));
  const report = () => {
    const t = performance.timing;
    const paint = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
    const first = paint ? Math.round(performance.timeOrigin + paint.startTime) : 0;
    hook({ log: `timing ${t.navigationStart} ${t.responseEnd} ${t.domInteractive} ${t.domContentLoadedEventEnd} ${t.loadEventEnd} ${first}` });
  };
  if (performance.timing.loadEventEnd) report();
  else addEventListener('load', () => setTimeout(report, 0));
})();
JS

for who in program bare; do
  [ "$runs" -gt 0 ] || break
  bin=$shell_bin
  [ "$who" = bare ] && bin=$bare_bin
  t0=$(now_ms)
  pid=$(start_fresh "cold-$who" "" "$bin")
  wait_line "$work/cold-$who/test.log" '^main page-loaded$' 60 && echo "exec -> page loaded, first start of a fresh user, $who: $(( $(now_ms) - t0 )) ms"
  stop "$pid"
done

program_times=()
bare_times=()
timelines=()
for i in $(seq "$runs"); do
  t0=$(now_ms)
  pid=$(start_fresh "time$i" "$work/timing.js")
  if wait_line "$work/time$i/test.log" '^main page-loaded$' 30; then
    program_times+=($(( $(now_ms) - t0 )))
    if wait_line "$work/time$i/test.log" '^main timing ' 5; then
      timelines+=("$t0 $(sed -n 's/^main timing //p' "$work/time$i/test.log" | head -1)")
    fi
  fi
  stop "$pid"
  t0=$(now_ms)
  pid=$(start_fresh "bare$i" "" "$bare_bin")
  if wait_line "$work/bare$i/test.log" '^main page-loaded$' 30; then bare_times+=($(( $(now_ms) - t0 ))); fi
  stop "$pid"
done
if [ "$runs" -gt 0 ]; then
  pm=$(median "${program_times[@]}")
  bm=$(median "${bare_times[@]}")
  echo "exec -> page loaded, warm, median of ${#program_times[@]} alternating starts: program ${pm} ms, bare window ${bm} ms, ratio $(ratio "$pm" "$bm")"
  echo "  program: ${program_times[*]}"
  echo "  bare:    ${bare_times[*]}"
  if [ ${#timelines[@]} -gt 0 ]; then
    # exec -> navigation start (libraries, display, web context, web and network
    # processes), -> response end (page fetch), -> DOM interactive (HTML parse),
    # -> DOMContentLoaded end (module scripts run), -> load end, first paint.
    printf '%s\n' "${timelines[@]}" | awk '
      { n++; a[n]=$2-$1; b[n]=$3-$2; c[n]=$4-$3; d[n]=$5-$4; e[n]=$6-$5; f[n]=($7>0 ? $7-$1 : -1) }
      function med(x,   i, j, t, m) { for (i=1;i<=n;i++) s[i]=x[i]; for (i=1;i<=n;i++) for (j=i+1;j<=n;j++) if (s[j]<s[i]) {t=s[i]; s[i]=s[j]; s[j]=t}; return s[int((n+1)/2)] }
      END { printf "  program timeline (medians, ms): exec->navigation %d, fetch %d, parse %d, scripts %d, ->load end %d; first paint at %d after exec\n", med(a), med(b), med(c), med(d), med(e), med(f) }'
  fi
fi
echo "load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg)"

# The pages take the system's language (LANG; under "C" WebKit says "C" and
# the pages show Chinese, the source language, loading no language table).
cat >"$work/language.js" <<'JS'
if (window.__VELQUIST__ && window.__VELQUIST__.label === 'main') {
  const hook = (m) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify(m));
  setTimeout(() => hook({ log: `language ${document.documentElement.lang} ${navigator.language}` }), 500);
}
JS
pid=$(start_fresh language "$work/language.js")
if wait_line "$work/language/test.log" '^main language ' 30; then
  read -r _ _ shown told < <(grep -m1 '^main language ' "$work/language/test.log")
  echo "the pages' language: $shown (LANG=${LANG:-}, navigator.language \"$told\")"
fi
stop "$pid"

pss_after_load() {  # pss_after_load run-name program -> "kB processes"
  local pid
  pid=$(start_fresh "$1" "" "$2")
  wait_line "$work/$1/test.log" '^main page-loaded$' 30
  # A bare second window (the board) is given the whiteboard's time to draw.
  [ -n "${bare_second:-}" ] && wait_line "$work/$1/test.log" '^second page-loaded$' 30 && sleep 2
  sleep 3
  local measured
  measured=$(tree_pss "$pid")
  # Written before the figure: the caller reads the file once the figure is in.
  [ -n "${BREAKDOWN:-}" ] && bash "$repo/bench/pss_breakdown.sh" "$pid" >"$work/$1/breakdown.txt"
  stop "$pid"
  echo "$measured"
}
read -r pss procs anon < <(pss_after_load one "$shell_bin")
read -r bare_pss bare_procs bare_anon < <(pss_after_load bare-one "$bare_bin")
echo "PSS, widget only: $(( pss / 1024 )) MB in $procs processes; bare window: $(( bare_pss / 1024 )) MB in $bare_procs processes; ratio $(ratio "$pss" "$bare_pss")"
echo "  of which anonymous (unshared): widget $(mb "$anon") MB, bare window $(mb "$bare_anon") MB, $(mb $((anon - bare_anon))) MB more"
if [ -n "${BREAKDOWN:-}" ]; then
  echo "where the widget's PSS lies:"; cat "$work/one/breakdown.txt"
  echo "where the bare window's PSS lies:"; cat "$work/bare-one/breakdown.txt"
fi

# The pages of comparable shape, built from the project's own packages (no
# network): a React page of 30 rows and the drawing library with the board.
# The PSS of shared libraries moves with whatever else runs on the machine,
# so the widget and this bare window are measured in MEM_RUNS alternating
# pairs (3 by default); the figure is the median of the pairs' ratios.
pages="$work/bare-pages"
mem_runs="${MEM_RUNS:-3}"
react_bare() {  # react_bare run-name [second page] -> "kB processes anonymous-kB"
  bare_pages=$pages bare_page=rows.html bare_hidden='rows.html?quick' bare_second="${2:-}" pss_after_load "$1" "$bare_bin"
}
if (cd "$repo/web" && npx vite build --config bench/bare/vite.config.mjs --outDir "$pages" >"$work/bare-pages.log" 2>&1) &&
  node "$repo/bench/drawn_board.js" >"$pages/drawn_board.json"; then
  pair_ratios=() anon_ratios=() pair_lines=()
  for r in $(seq "$mem_runs"); do
    read -r p_pss _ p_anon < <(pss_after_load "widget-$r" "$shell_bin")
    read -r b_pss _ b_anon < <(react_bare "bare-react-$r")
    grep -q '^hidden page-loaded$' "$work/bare-react-$r/test.log" || echo "the bare window's hidden page did not load" >&2
    pair_ratios+=("$(ratio "$p_pss" "$b_pss")") anon_ratios+=("$(ratio "$p_anon" "$b_anon")")
    pair_lines+=("$(mb "$p_pss")/$(mb "$b_pss") MB (anonymous $(mb "$p_anon")/$(mb "$b_anon"))")
  done
  echo "PSS, widget only against the bare window with a React page of 30 rows and a hidden second page," \
    "median of $mem_runs alternating pairs: ratio $(median "${pair_ratios[@]}") (goal at most 1.15x);" \
    "anonymous memory $(median "${anon_ratios[@]}")x; load average $(cut -d' ' -f1 /proc/loadavg)"
  printf '  widget/bare: %s\n' "${pair_lines[@]}"
else
  echo "the bare pages did not build: $(tail -3 "$work/bare-pages.log")" >&2
  pages=""
fi

# A test script by which the widget's page sends commands once loaded.
page_script() {  # page_script file 'command', {args}...
  local file="$1" id=900010
  shift
  {
    echo "if (window.__VELQUIST__ && window.__VELQUIST__.label === 'main') {"
    echo "  const { token } = window.__VELQUIST__;"
    echo "  const send = (id, cmd, args) =>"
    echo "    window.webkit.messageHandlers.velquist.postMessage(JSON.stringify({ id, cmd, args, token }));"
    for call in "$@"; do echo "  send($((id++)), $call);"; done
    echo "}"
  } >"$file"
}

# The widget under a skin: its frosted panels need the views to composite,
# which the program turns on only while a skin is chosen.
page_script "$work/skin.js" "'update_settings', { patch: { theme: 'skin:nature-lakeside' } }"
pid=$(start_fresh skin "$work/skin.js")
wait_line "$work/skin/test.log" '^main page-loaded$' 30
sleep 3
read -r pss_skin procs_skin _ < <(tree_pss "$pid")
[ -n "${BREAKDOWN:-}" ] && { echo "where the skinned widget's PSS lies:"; bash "$repo/bench/pss_breakdown.sh" "$pid" 0; }
stop "$pid"
read -r bare_pss_comp _ < <(bare_compositing=always pss_after_load bare-composited "$bare_bin")
echo "PSS, widget only under a skin (composited): $(( pss_skin / 1024 )) MB in $procs_skin processes; composited bare window: $(( bare_pss_comp / 1024 )) MB; ratio $(ratio "$pss_skin" "$bare_pss_comp")"

# Three windows: the widget and two note windows opened by the page hook.
cat >"$work/open.js" <<'JS'
if (window.__VELQUIST__ && window.__VELQUIST__.label === 'main') {
  const hook = (m) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify(m));
  hook({ open: 'note-1', route: '#/note?w=note-1', width: 320, height: 400 });
  hook({ open: 'note-2', route: '#/note?w=note-2', width: 320, height: 400 });
}
JS
pid=$(start_fresh three "$work/open.js")
wait_line "$work/three/test.log" '^note-2 page-loaded$' 30 && wait_line "$work/three/test.log" '^note-1 page-loaded$' 5
sleep 3
read -r pss3 procs3 anon3 < <(tree_pss "$pid")
echo "PSS, three windows: $(( pss3 / 1024 )) MB in $procs3 processes; each further window $(( (pss3 - pss) / 2048 )) MB (anonymous $(mb $(( (anon3 - anon) / 2 ))) MB)"
[ -n "${BREAKDOWN:-}" ] && { echo "where the three windows' PSS lies:"; bash "$repo/bench/pss_breakdown.sh" "$pid" 0; }
stop "$pid"

# The idea windows opened by the widget's page: the library alone, then the
# library and the whiteboard (the quick-capture window exists hidden from the
# start in every run above).
page_script "$work/library.js" "'inspiration_open_main', {}"
pid=$(start_fresh library "$work/library.js")
wait_line "$work/library/test.log" '^inspiration-main page-loaded$' 30
sleep 3
read -r pss_library _ anon_library < <(tree_pss "$pid")
echo "PSS, widget and library: $(( pss_library / 1024 )) MB; the library window $(( (pss_library - pss) / 1024 )) MB (anonymous $(mb $((anon_library - anon))) MB)"
[ -n "${BREAKDOWN:-}" ] && { echo "where the widget and library's PSS lies:"; bash "$repo/bench/pss_breakdown.sh" "$pid" 0; }
stop "$pid"

# The planner: the widget expanded, its three pages shown one after another
# (the setting the navigation rail writes), measured after the last.
cat >"$work/planner.js" <<'JS'
if (window.__VELQUIST__ && window.__VELQUIST__.label === 'main') {
  const { token } = window.__VELQUIST__;
  const hook = (m) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify(m));
  const send = (id, cmd, args) =>
    window.webkit.messageHandlers.velquist.postMessage(JSON.stringify({ id, cmd, args, token }));
  send(900100, 'set_mode', { mode: 'expanded' });
  ['list', 'matrix', 'calendar'].forEach((page, i) =>
    setTimeout(() => send(900101 + i, 'update_settings', { patch: { nav_page: page } }), 1500 * (i + 1)));
  setTimeout(() => hook({ log: 'planner pages shown' }), 1500 * 4);
}
JS
pid=$(start_fresh planner "$work/planner.js")
wait_line "$work/planner/test.log" '^main planner pages shown$' 40
sleep 3
read -r pss_planner _ anon_planner < <(tree_pss "$pid")
echo "PSS, widget expanded, its three planner pages shown: $(( pss_planner / 1024 )) MB; the planner $(( (pss_planner - pss) / 1024 )) MB over the widget (anonymous $(mb $((anon_planner - anon))) MB)"
stop "$pid"

# A whiteboard with a drawn board: a first start makes the data folder, a
# canvas "bench" with 60 elements (rectangles, texts, freehand strokes) is
# written into it while the program is stopped, and the measured start opens
# the library and that canvas.
pid=$(start_fresh ideas)
wait_line "$work/ideas/test.log" '^main page-loaded$' 30
stop "$pid"
db=$(find "$work/ideas/data" -name data.db | head -1)
if [ -n "$db" ] && put_drawn_board "$db" bench; then
  page_script "$work/ideas.js" "'inspiration_open_main', {}" "'inspiration_open_canvas', { id: 'bench' }"
  pid=$(start_fresh ideas "$work/ideas.js")
  wait_line "$work/ideas/test.log" '^inspiration-main page-loaded$' 30 &&
    wait_line "$work/ideas/test.log" '^inspiration-canvas page-loaded$' 30
  sleep 5
  read -r pss_ideas procs_ideas anon_ideas < <(tree_pss "$pid")
  [ -n "${BREAKDOWN:-}" ] && { echo "where the widget, library and whiteboard's PSS lies:"; bash "$repo/bench/pss_breakdown.sh" "$pid" 0; }
  echo "PSS, widget, library and whiteboard with a drawn board: $(( pss_ideas / 1024 )) MB in $procs_ideas processes; the whiteboard window $(( (pss_ideas - pss_library) / 1024 )) MB (anonymous $(mb $((anon_ideas - anon_library))) MB)"
  echo "PSS per extra idea window: $(( (pss_ideas - pss) / 2 / 1024 )) MB ($(awk -v a="$pss_ideas" -v b="$pss" 'BEGIN {printf "%.2f", a / b}')x the widget alone for the two)"
  grep -q '画布不存在' "$work/ideas/stderr.log" "$work/ideas/test.log" && echo "the whiteboard did not open its canvas" >&2
  stop "$pid"
  if [ -n "$pages" ]; then
    # The whiteboard's share, in pairs of starts on the folder holding the
    # board: the library alone, then the library and the whiteboard. The
    # drawing library's own cost: the bare React window with a window of the
    # whiteboard's size added, drawing the same board, less that window
    # alone. Each pair back to back; medians of MEM_RUNS pairs.
    owns=() own_anons=() costs=() anons=()
    for r in $(seq "$mem_runs"); do
      pid=$(start_fresh ideas "$work/library.js")
      wait_line "$work/ideas/test.log" '^inspiration-main page-loaded$' 30
      sleep 3
      read -r a_pss _ a_anon < <(tree_pss "$pid")
      grep -q '^inspiration-canvas ' "$work/ideas/test.log" && echo "the library's start opened the whiteboard too" >&2
      stop "$pid"
      pid=$(start_fresh ideas "$work/ideas.js")
      wait_line "$work/ideas/test.log" '^inspiration-canvas page-loaded$' 30
      sleep 5
      read -r b_pss _ b_anon < <(tree_pss "$pid")
      stop "$pid"
      owns+=($((b_pss - a_pss))) own_anons+=($((b_anon - a_anon)))
      read -r a_pss _ a_anon < <(react_bare "bare-rows-$r")
      read -r b_pss _ b_anon < <(react_bare "bare-board-$r" board.html)
      grep -q '^second page-loaded$' "$work/bare-board-$r/test.log" || echo "the bare board did not load" >&2
      costs+=($((b_pss - a_pss))) anons+=($((b_anon - a_anon)))
    done
    own=$(median "${owns[@]}") own_anon=$(median "${own_anons[@]}")
    library=$(median "${costs[@]}") library_anon=$(median "${anons[@]}")
    echo "the whiteboard window against the drawing library alone with the same board (medians of $mem_runs pairs each):" \
      "$(mb "$own") MB against $(mb "$library") MB, ratio $(ratio "$own" "$library") (goal at most 1.15x);" \
      "anonymous $(mb "$own_anon") against $(mb "$library_anon") MB, $(ratio "$own_anon" "$library_anon")x;" \
      "load average $(cut -d' ' -f1 /proc/loadavg)"
    echo "  the whiteboard's share in each pair: $(for c in "${owns[@]}"; do printf '%s ' "$(mb "$c")"; done)MB;" \
      "the library's cost: $(for c in "${costs[@]}"; do printf '%s ' "$(mb "$c")"; done)MB"
  fi
else
  echo "could not put the canvas in the data folder; the whiteboard was not measured" >&2
fi
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
