#!/usr/bin/env bash
# Desktop test of the widget's pages in the real program: today's tasks, the
# month with dots, the language and theme from the settings, quick add stored
# in the database and shown at once, one celebration per completion.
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

cp "$work/stderr.log" "$artifacts/widget-pages-stderr.log" 2>/dev/null
cp "$VELQUIST_TEST_LOG" "$artifacts/widget-pages-page.log" 2>/dev/null
finish
