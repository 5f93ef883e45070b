#!/usr/bin/env bash
# Desktop test of the widget's pages in the real program: today's tasks, the
# month with dots, the language and theme from the settings, quick add stored
# in the database and shown at once, one celebration per completion. Then
# clean pixels: without a compositing manager the widget is opaque and
# square; with one or without, a panel opened and closed (the task editor,
# the settings dialog, a planner page) leaves nothing behind in the window's
# own image, in light, dark and a skin.
set -uo pipefail
name=widget-pages
source "$(dirname "$0")/lib.sh"

export TZ="${TZ:-UTC}"
today="$(date +%F)"
later="$(date -d '+2 days' +%F)"
export TZ="${TZ:-UTC}"
invoke() { "$invoke_bin" "$@" >/dev/null; }
invoke create_task "{\"input\":{\"title\":\"Seeded today\",\"due_date\":\"$today\"}}"
invoke create_task "{\"input\":{\"title\":\"Seeded later\",\"due_date\":\"$later\"}}"
sql "INSERT INTO settings (key, value) VALUES ('language', '\"en\"'), ('theme', '\"dark\"')" >/dev/null

start_program "$here/pages_probe.js"
win="$(wait_for_window '^Velquist$')"
check "the widget appears" test -n "$win"
[ -n "$win" ] || finish

check "the widget lists today's task" wait_for_log '^main rows \["Seeded today"\]$' 20
check "the page follows the stored language and theme" wait_for_log '^main lang en theme dark$' 5
dots="$(grep -m1 '^main dots ' "$VELQUIST_TEST_LOG")"
check "the month shows dots on both task days ($dots)" \
  bash -c "grep -q '\"$today\"' <<<'$dots' && { [ '${later:0:7}' != '${today:0:7}' ] || grep -q '\"$later\"' <<<'$dots'; }"

wait_for_log '^main quick-add at ' 5
read -r qx qy < <(grep -m1 '^main quick-add at ' "$VELQUIST_TEST_LOG" | awk '{print $4, $5}')
xdotool windowactivate --sync "$win" >/dev/null 2>&1
caret_in_quick_add() {
  for _ in 1 2 3; do
    # Aimed from where the window is at the move: it may have been placed again since.
    xdotool mousemove --window "$win" "$qx" "$qy" click 1
    wait_for_log '^main quick-add focused$' 7 && return 0
    tell_pointer "$win"
  done
  return 1
}
check "a click puts the caret into quick add" caret_in_quick_add
xdotool type --delay 20 'Typed in quick add'
xdotool key Return
check "a task typed into quick add appears at once" wait_for_log '^main typed task row shown$' 10
check "the typed task is stored with today's date" \
  test "$(sql "SELECT due_date FROM tasks WHERE title = 'Typed in quick add'")" = "$today"

wait_for_log '^main checkbox at ' 5
read -r cx cy < <(grep -m1 '^main checkbox at ' "$VELQUIST_TEST_LOG" | awk '{print $4, $5}')
xdotool mousemove --window "$win" "$cx" "$cy" click 1
celebrated() { wait_for_log '^main celebration shown$' 5 || { tell_pointer "$win"; return 1; }; }
check "completing a task shows the celebration" celebrated
stored_done() { test "$(sql "SELECT is_completed FROM tasks WHERE title = 'Seeded today'")" = "1"; }
check "the completion is stored" stored_done
sleep 2
check "the celebration is shown once ($(grep -c '^main celebration shown$' "$VELQUIST_TEST_LOG"))" \
  test "$(grep -c '^main celebration shown$' "$VELQUIST_TEST_LOG")" -eq 1
import -window root "$artifacts/widget-pages.png" 2>/dev/null
check "a screenshot is saved" test -s "$artifacts/widget-pages.png"

# No compositing manager runs yet: a see-through pixel would show bare (black
# corners, grey glass), so the window is opaque and its page square.
corner="$(import -window "$win" png:- 2>/dev/null | convert - -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' -crop 1x1+0+0 info:)"
check "without a compositing manager the widget is opaque ($(xwininfo -id "$win" | awk '/Depth:/ {print $2}') bits)" \
  test "$(xwininfo -id "$win" | awk '/Depth:/ {print $2}')" = 24
lit() { awk -v c="$1" 'BEGIN { split(c, v, ","); exit !(v[1] + v[2] + v[3] > 90) }'; }
check "... its corner drawn in the panel's colours, not black ($corner)" lit "$corner"
kill "$app" 2>/dev/null
wait_for_exit 10
cp "$work/stderr.log" "$artifacts/widget-pages-stderr.log" 2>/dev/null
cp "$VELQUIST_TEST_LOG" "$artifacts/widget-pages-page.log" 2>/dev/null

# The window's own image after a panel has opened and closed, beside the one
# before: what differs was left behind (a closed panel is tens of thousands of
# pixels; a composited blur varies by a hundred or so scattered ones).
ghost_free() {  # ghost_free tag theme...: one start of the program, each theme's steps checked
  local tag="$1" theme step kind differ
  shift
  local themes
  themes="$(printf '"%s",' "$@")"
  sed "s|@PARAMS@|{\"run\":\"$tag\",\"themes\":[${themes%,}]}|" "$here/ghosts_probe.js" >"$work/ghosts.js"
  : >"$VELQUIST_TEST_LOG"
  start_program "$work/ghosts.js"
  win="$(wait_for_window '^Velquist$')"
  [ -n "$win" ] || { check "the widget appears ($tag)" false; return; }
  xdotool mousemove 1270 790
  for theme in "$@"; do
    for kind in editor settings planner; do
      step="$kind ${theme#skin:}"
      wait_for_log "^main still $step\$" 60 || break 2
      import -window "$win" "$work/before.png"
      xdotool windowactivate --sync "$win" key F9 >/dev/null 2>&1
      wait_for_log "^main open $step\$" 30 || break 2
      xdotool windowactivate --sync "$win" key Escape >/dev/null 2>&1
      wait_for_log "^main closed $step\$" 30 || break 2
      import -window "$win" "$work/after.png"
      xdotool windowactivate --sync "$win" key F9 >/dev/null 2>&1
      differ="$(compare -metric AE -fuzz 4% "$work/before.png" "$work/after.png" "$work/diff.png" 2>&1)"
      cp "$work/after.png" "$artifacts/widget-ghosts-$tag-${step// /-}.png"
      if ! [ "${differ%%.*}" -lt 400 ] 2>/dev/null; then
        cp "$work/before.png" "$artifacts/widget-ghosts-$tag-${step// /-}-before.png"
        cp "$work/diff.png" "$artifacts/widget-ghosts-$tag-${step// /-}-diff.png"
      fi
      check "$tag, $step: opened and closed, the window's image is as before ($differ pixels differ)" \
        test "${differ%%.*}" -lt 400 2>/dev/null
    done
  done
  check "$tag: every step was taken" grep -q '^main ghosts done$' "$VELQUIST_TEST_LOG"
  grep '^main failed' "$VELQUIST_TEST_LOG"
  kill "$app" 2>/dev/null
  wait_for_exit 10
  cp "$VELQUIST_TEST_LOG" "$artifacts/widget-ghosts-$tag-page.log" 2>/dev/null
}
sql "UPDATE settings SET value = '\"zh\"' WHERE key = 'language'" >/dev/null
ghost_free "no-compositor" light
xcompmgr >/dev/null 2>&1 &
pids+=($!)
# xcompmgr makes its window as it takes the compositing manager's selection.
check "xcompmgr runs" wait_until 10 sh -c "xwininfo -root -children | grep -q '\"xcompmgr\"'"
ghost_free "xcompmgr" light dark skin:nature-lakeside
finish
