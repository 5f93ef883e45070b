#!/usr/bin/env bash
# Desktop test of the planner pages in the real program, driven with xdotool:
# a chip dragged to another day, a bar stretched at its right end and one day
# of a weekly series moved, each stored in data.db and redrawn in a second
# window; the list page chosen in the rail, kept over a restart; a task dropped
# on a folder and a folder moved under another with its tasks; Ctrl+F, a word
# and Enter opening the planner at the hit's day with the task in the editor.
set -uo pipefail
name=planner
source "$(dirname "$0")/lib.sh"
export TZ=UTC

month="$(date +%Y-%m)"
day() { echo "$month-$1"; }
hit_date="$(date -d '+10 days' +%F)"
invoke() { "$invoke_bin" "$@" | tail -n1; }
id_of() { sed -n 's/.*"id":"\{0,1\}\([^",]*\)"\{0,1\}[,}].*/\1/p' | head -n1; }
invoke create_task "{\"input\":{\"title\":\"Move me\",\"due_date\":\"$(day 08)\"}}" >/dev/null
invoke create_task "{\"input\":{\"title\":\"Trip\",\"due_date\":\"$(day 10)\",\"end_date\":\"$(day 11)\"}}" >/dev/null
weekday="$(date -d "$(day 15)" +%u)"
series="$(invoke create_task "{\"input\":{\"title\":\"Weekly sync\",\"due_date\":\"$(day 15)\",\"repeat_type\":\"weekly\",\"repeat_weekdays\":[$weekday]}}" | id_of)"
alpha="$(invoke create_folder '{"input":{"name":"Alpha","category":"work","parent_id":null}}' | id_of)"
beta="$(invoke create_folder '{"input":{"name":"Beta","category":"personal","parent_id":null}}' | id_of)"
invoke create_task '{"input":{"title":"File me","category":"work"}}' >/dev/null
invoke create_task "{\"input\":{\"title\":\"In Beta\",\"category\":\"personal\",\"folder_id\":$beta}}" >/dev/null
invoke create_task "{\"input\":{\"title\":\"Quarterly review\",\"due_date\":\"$hit_date\"}}" >/dev/null
sql "INSERT INTO settings (key, value) VALUES ('language', '\"zh\"'), ('detail_pinned', 'true')" >/dev/null

params() {
  echo "{\"phase\":$1,\"chipFrom\":\"$(day 08)\",\"chipTo\":\"$(day 09)\",\"tripTo\":\"$(day 13)\",\"seriesFrom\":\"$(day 15)\",\"seriesTo\":\"$(day 17)\",\"hitDate\":\"$hit_date\"}"
}
sed "s|@PARAMS@|$(params 1)|" "$here/planner_probe.js" >"$work/probe1.js"
sed "s|@PARAMS@|$(params 2)|" "$here/planner_probe.js" >"$work/probe2.js"

start_program "$work/probe1.js"
win="$(wait_for_window '^Velquist$')"
check "the widget appears" test -n "$win"
[ -n "$win" ] || finish

# Where the probe asks for a drag: "<label> <what> x1 y1 x2 y2 ..." in page pixels.
drag_at() {  # drag_at what
  local line
  wait_for_log "^main $1 " 30 || return 1
  line="$(grep -m1 "^main $1 " "$VELQUIST_TEST_LOG")"
  read -r _ _ _ x1 y1 x2 y2 <<<"$line"
  xdotool windowactivate "$win" >/dev/null 2>&1
  sleep 0.3
  # A press the page never saw (a window still settling over it) started
  # nothing and changed nothing: press again once.
  page_drag "$win" "$1" "$x1" "$y1" "$x2" "$y2" && return 0
  grep -q "^main $1 on " "$VELQUIST_TEST_LOG" && return 1
  sleep 0.5
  page_drag "$win" "$1" "$x1" "$y1" "$x2" "$y2"
}

# The second window, which only watches, goes to the corner the planner leaves free.
check "a second widget window opens" wait_for_log '^planner-2 ready$' 30
for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
  [ "$w" = "$win" ] && continue
  eval "$(xdotool getwindowgeometry --shell "$w")"
  [ "$WIDTH" -gt 1 ] && [ "$HEIGHT" -gt 1 ] && xdotool windowmove "$w" 0 0
done

drag_at "drag chip"
check "a chip dragged to another day is stored there" wait_for_log '^main chip moved$' 20
check "... in data.db" test "$(sql "SELECT due_date FROM tasks WHERE title = 'Move me'")" = "$(day 09)"
check "the other open window redraws it" wait_for_log "^planner-2 chip redrawn at $(day 09)\$" 20

drag_at "drag handle"
check "a bar stretched at its right end gets the new end" wait_for_log '^main bar stretched$' 20
check "... in data.db, its start unchanged" \
  test "$(sql "SELECT due_date || '|' || end_date FROM tasks WHERE title = 'Trip'")" = "$(day 10)|$(day 13)"

drag_at "drag occurrence"
check "a day of a weekly series dragged to another day moves" wait_for_log '^main occurrence moved$' 20
check "... that day only (one exception row, moved from its own date)" \
  test "$(sql "SELECT group_concat(date || '>' || moved_to) FROM task_exceptions WHERE task_id = '$series'")" \
  = "$(day 15)>$(day 17)"
check "... and the series keeps its start" \
  test "$(sql "SELECT due_date FROM tasks WHERE id = '$series'")" = "$(day 15)"
import -window root "$artifacts/planner-calendar.png" 2>/dev/null

wait_for_log '^main rail list at ' 20
read -r _ _ _ _ rx ry < <(grep -m1 '^main rail list at ' "$VELQUIST_TEST_LOG")
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + rx)) $((Y + ry)) click 1
check "the rail shows the list page" wait_for_log '^main list page shown$' 20
check "... and stores the choice" test "$(sql "SELECT value FROM settings WHERE key = 'nav_page'")" = '"list"'

drag_at "drag task"
check "a task dropped on a folder gets that folder" wait_for_log "^main task filed $alpha\$" 20
check "... in data.db" test "$(sql "SELECT folder_id FROM tasks WHERE title = 'File me'")" = "$alpha"
drag_at "drag folder"
check "a folder dropped on another moves under it" wait_for_log '^main folder moved$' 20
check "... in data.db" test "$(sql "SELECT parent_id || '|' || category FROM folders WHERE id = $beta")" = "$alpha|work"
check "... keeping its tasks (now in the new list)" \
  test "$(sql "SELECT folder_id || '|' || category FROM tasks WHERE title = 'In Beta'")" = "$beta|work"
import -window root "$artifacts/planner-list.png" 2>/dev/null
wait_for_exit 15
check "the program quits from the page (got ${code:-still running})" test "$code" = "0"

# Second start: the page chosen in the rail is still chosen; then a search.
start_program "$work/probe2.js"
win="$(wait_for_window '^Velquist$')"
check "the widget appears again" test -n "$win"
[ -n "$win" ] || finish
check "the rail still shows the list page after the restart" wait_for_log '^main rail shows 清单$' 30
wait_for_log '^main ready for search$' 10
sleep 1
xdotool windowactivate "$win" >/dev/null 2>&1; sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$win")"
# A click on the empty foot of the rail puts the keyboard in the page.
xdotool mousemove $((X + 40)) $((Y + HEIGHT - 30)) click 1
for _ in 1 2 3; do
  xdotool key --clearmodifiers ctrl+f
  wait_for_log '^main search open$' 5 && break
done
xdotool type --delay 40 'Quarterly'
wait_for_log '^main search listed$' 20
xdotool key Return
check "Ctrl+F, a word and Enter: the planner shows the hit's day, the editor its task" \
  wait_for_log "^main search jumped $hit_date Quarterly review\$" 20
import -window root "$artifacts/planner-search.png" 2>/dev/null
wait_for_exit 15
grep '^[a-z0-9-]* failed' "$VELQUIST_TEST_LOG"

cp "$work/stderr.log" "$artifacts/planner-stderr.log" 2>/dev/null
cp "$VELQUIST_TEST_LOG" "$artifacts/planner-page.log" 2>/dev/null
finish
