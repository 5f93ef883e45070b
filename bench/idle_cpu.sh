#!/usr/bin/env bash
# Idle CPU of the real program under Xvfb, summed over the program and every
# process it started (web, network), beside a bare WebKitGTK window
# (bench/bare_webkit_window.c) measured the same way in the same run. Each
# state is started fresh, left SETTLE seconds to settle once its page has
# loaded (a pet lies still 10 s after it is drawn and left alone), then
# measured over SECONDS_IDLE seconds of nothing happening: percent of one core.
#   States: the plain widget, the widget under each skin in SKINS, the widget
#   parked at the right edge (plain, and under the first pet skin in SKINS),
#   a reminder card shown (plain, and under each skin in SKINS), the planner
#   open, a note open (the widget's page opens them), the whiteboard open on a
#   drawn board.
#   A field focused, its window active (the widget's "add a task" line, light
#   and under each skin in SKINS) beside the bare window composited, as under
#   a skin, with a focused field: each as a ratio to that window.
#   SECONDS_IDLE=30 SETTLE=15 SKINS="pet-giraffe nature-lakeside" bash bench/idle_cpu.sh
set -uo pipefail

name=idle_cpu
source "$(dirname "$0")/session.sh"
idle="${SECONDS_IDLE:-30}"
settle="${SETTLE:-15}"
skins="${SKINS:-pet-giraffe pet-mochi-cat nature-lakeside}"
xdotool mousemove 900 500

# CPU ticks (user + system) of a process and all its descendants.
tree_ticks() {
  local total=0 pid
  local -a queue=("$1")
  while [ ${#queue[@]} -gt 0 ]; do
    pid=${queue[0]}
    queue=("${queue[@]:1}")
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do queue+=("$child"); done
    local t
    t=$(awk '{print $14 + $15}' /proc/"$pid"/stat 2>/dev/null)
    total=$((total + ${t:-0}))
  done
  echo "$total"
}

# Percent of one core over $idle seconds.
measure() {
  local before after hz
  hz=$(getconf CLK_TCK)
  before=$(tree_ticks "$1")
  sleep "$idle"
  after=$(tree_ticks "$1")
  awk -v d=$((after - before)) -v hz="$hz" -v s="$idle" 'BEGIN {printf "%.1f", 100 * d / hz / s}'
}

cat >"$work/note.js" <<'JS'
(() => {
  if (window.__VELQUIST__?.label !== 'main') return;
  const go = () => (window.lumbrook ? window.lumbrook.noteOpen(null, null) : setTimeout(go, 100));
  go();
})();
JS

cat >"$work/planner.js" <<'JS'
(() => {
  if (window.__VELQUIST__?.label !== 'main') return;
  const go = () => (window.lumbrook ? window.lumbrook.setMode('expanded') : setTimeout(go, 100));
  go();
})();
JS

start_state() {  # start_state run-folder script program: starts it, sets `pid`, waits for `ready` in its log
  local run="$1" script="$2" bin="$3"
  : >"$run/test.log"
  HOME="$user" XDG_DATA_HOME="$run/data" XDG_CACHE_HOME="$user/cache" XDG_CONFIG_HOME="$user/config" \
    XDG_RUNTIME_DIR="$user/run" VELQUIST_TEST_LOG="$run/test.log" VELQUIST_TEST_SCRIPT="$script" \
    "$bin" >/dev/null 2>"$run/stderr.log" &
  pid=$!
  pids+=($pid)
  # A busy machine takes seconds to load the page: settling counts from then.
  for _ in $(seq 600); do grep -q "${ready:-^main page-loaded\$}" "$run/test.log" && break; sleep 0.1; done
  # As a click on it would, the window takes the keyboard: a focused field's caret shows.
  if [ -n "${activate:-}" ]; then
    local window
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    [ -n "$window" ] && xdotool windowactivate "$window" 2>/dev/null
  fi
}
run_state() {  # run_state name script [program] [key value]...
  local name="$1" script="$2" bin="${3:-$shell_bin}" run="$work/$1" pid
  shift 3
  mkdir -p "$run/data"
  [ $# -gt 0 ] && preset "$run/data" "$@"
  start_state "$run" "$script" "$bin"
  sleep "$settle"
  measured=$(measure "$pid")
  printf '%-42s %6s %%%s\n' "$name" "$measured" "${versus:+ ($(awk -v a="$measured" -v b="$versus" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}')x $versus_name)}"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# The whiteboard open on a drawn board (bench/drawn_board.js): a first start
# makes the data folder, the board is put in it, the measured start opens it.
cat >"$work/board.js" <<'JS'
(() => {
  if (window.__VELQUIST__?.label !== 'main') return;
  const go = () => (window.lumbrook ? openBoard() : setTimeout(go, 100));
  const openBoard = () => {
    const { token } = window.__VELQUIST__;
    window.webkit.messageHandlers.velquist.postMessage(
      JSON.stringify({ id: 900001, cmd: 'inspiration_open_canvas', args: { id: 'bench' }, token }));
  };
  go();
})();
JS
board_state() {
  local name="whiteboard open, a drawn board" run pid
  run="$work/$name"
  mkdir -p "$run/data"
  start_state "$run" "" "$shell_bin"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if ! put_drawn_board "$(find "$run/data" -name data.db | head -1)" bench; then
    echo "$name: could not put the board in the data folder" >&2
    return
  fi
  ready='^inspiration-canvas page-loaded$' run_state "$name" "$work/board.js" "$shell_bin"
  grep -q '画布不存在' "$run/stderr.log" "$run/test.log" && echo "$name: the board did not open" >&2
  # Loads the content policy refused (the console goes to stderr): each is work the page did for nothing.
  local refused
  refused=$(grep -c 'Refused to load' "$run/stderr.log")
  if [ "$refused" -gt 0 ]; then echo "$name: $refused loads refused by the content policy" >&2; fi
}

# A reminder card left unanswered: a task due today whose time passed three
# minutes ago, already fired (as the scan marks it), so the widget shows its
# card at start; settling counts from the card's showing.
cat >"$work/card.js" <<'JS'
(() => {
  if (window.__VELQUIST__?.label !== 'main') return;
  const report = (text) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify({ log: text }));
  const look = () =>
    document.querySelector('[data-testid="reminder-card"]') ? report('reminder card shown') : setTimeout(look, 100);
  look();
})();
JS
card_state() {  # card_state name [key value]...
  local name="$1" run pid db due
  shift
  run="$work/$name"
  mkdir -p "$run/data"
  [ $# -gt 0 ] && preset "$run/data" "$@"
  start_state "$run" "" "$shell_bin"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  db="$(find "$run/data" -name data.db | head -1)"
  due="$(date -d '3 minutes ago' '+%Y-%m-%d %H:%M')"
  sqlite3 "$db" "INSERT INTO tasks (id, title, due_date, due_time, notified_at, created_at)
    VALUES ('bench-card', 'Call the plumber back', '${due% *}', '${due#* }', '${due/ /T}', '2026-01-01T00:00:00.000Z')"
  ready='^main reminder card shown$' run_state "$name" "$work/card.js" "$shell_bin"
  grep -q '^main reminder card shown$' "$run/test.log" || echo "$name: the card did not show" >&2
}

echo "idle CPU over ${idle} s after ${settle} s, program and its processes, % of one core (load average $(cut -d' ' -f1-3 /proc/loadavg))"
run_state "bare WebKitGTK window" "" "$bare_bin"
run_state "widget, light" "" "$shell_bin" theme '"light"'
run_state "widget, dark" "" "$shell_bin" theme '"dark"'
for skin in $skins; do
  run_state "widget, skin $skin" "" "$shell_bin" theme "\"skin:$skin\""
done
run_state "widget parked at the right edge" "" "$shell_bin" parked_edge '"right"' pos_y 200
for skin in $skins; do
  [[ $skin == pet-* ]] || continue
  run_state "parked, skin $skin" "" "$shell_bin" parked_edge '"right"' pos_y 200 theme "\"skin:$skin\""
  break
done
card_state "reminder card shown, light" theme '"light"'
for skin in $skins; do
  card_state "reminder card shown, skin $skin" theme "\"skin:$skin\""
done
# A field focused: the widget's "add a task" line, and a one-field page in the
# bare window, composited as under a skin.
mkdir -p "$work/field-page"
printf '<!doctype html><meta charset="utf-8"><input autofocus>\n' >"$work/field-page/index.html"
cat >"$work/field.js" <<'JS'
(() => {
  if (window.__VELQUIST__?.label !== 'main') return;
  const report = (text) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify({ log: text }));
  const go = () => {
    const field = document.querySelector('[data-testid="quick-add"]');
    if (!field) return setTimeout(go, 100);
    field.focus();
    report('field focused');
  };
  go();
})();
JS
activate=1 BARE_COMPOSITING=always BARE_PAGES="$work/field-page" run_state "bare window, composited, a field focused" "" "$bare_bin"
versus=$measured versus_name="the bare window with a field focused"
activate=1 ready='^main field focused$' run_state "a field focused, light" "$work/field.js" "$shell_bin" theme '"light"'
for skin in $skins; do
  activate=1 ready='^main field focused$' run_state "a field focused, skin $skin" "$work/field.js" "$shell_bin" theme "\"skin:$skin\""
done
versus=""
run_state "planner open" "$work/planner.js" "$shell_bin" theme '"light"'
run_state "widget with a note open" "$work/note.js" "$shell_bin" theme '"light"'
board_state
