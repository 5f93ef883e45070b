#!/usr/bin/env bash
# Desktop test of editing tasks in the real program, by working the widget
# page's task editor and row menu: a weekly task with two reminder times, a
# link that gets its page title from a server on 127.0.0.1 and a file dragged
# from another program onto the note field, copied into the data folder; today's
# occurrence snoozed from its row menu and edited alone without changing the
# series; a one-off task moved into a folder of another list and deleted.
set -uo pipefail
name=editing
source "$(dirname "$0")/lib.sh"
export TZ=UTC

node "$here/title_page.mjs" >"$work/port" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
port="$(cat "$work/port")"
export VELQUIST_TEST_FETCH_PORT="$port"

today="$(date +%F)"
file_name="notes for review.txt"
attached="$work/$file_name"
echo "agenda" >"$attached"
folder_id="$("$invoke_bin" create_folder '{"input":{"name":"Errands","category":"personal","parent_id":null}}' |
  tail -n1 | sed -n 's/.*"id":\([0-9]*\).*/\1/p')"
params="{\"today\":\"$today\",\"fileName\":\"$file_name\",\"url\":\"http://127.0.0.1:$port/page\",\"folder\":\"Errands\"}"
sed "s|@PARAMS@|$params|" "$here/editing_probe.js" >"$work/probe.js"

start_program "$work/probe.js"
win="$(wait_for_window '^Velquist$')"
check "the widget appears" test -n "$win"
[ -n "$win" ] || finish

check "the editor asks for the file on its note field" wait_for_log '^main note at ' 30
read -r nx ny < <(grep -m1 '^main note at ' "$VELQUIST_TEST_LOG" | awk '{print $4, $5}')
eval "$(xdotool getwindowgeometry --shell "$win")"
drag_files $((X + nx)) $((Y + ny)) "$attached"
check "the editor shows both reminder times" wait_for_log '^main editor \["🔔 09:00","🔔 17:30"\]$' 30
import -window root "$artifacts/editing-editor.png" 2>/dev/null
check "the task is saved" wait_for_log '^main series ' 10
series="$(grep -m1 '^main series ' "$VELQUIST_TEST_LOG" | awk '{print $3}')"
check "it keeps both reminder times and the weekly rule on today's weekday" \
  test "$(sql "SELECT remind_times || '|' || repeat_type || '|' || repeat_weekdays FROM tasks WHERE id = '$series'")" \
  = "09:00,17:30|weekly|$(date +%u)"
check "the dropped file is attached" wait_for_log '^main file ' 10
copy="$(grep -m1 '^main file ' "$VELQUIST_TEST_LOG" | cut -d' ' -f3-)"
check "the file is copied under the data folder ($copy)" \
  bash -c "[ \"\$(cat '$data_dir/tasks/$copy')\" = agenda ] && [ -f '$attached' ]"
check "the link gets its page title" wait_for_log '^main title Weekly notes & plans$' 15
check "the link's name is stored" \
  test "$(sql "SELECT name FROM task_attachment WHERE task_id = '$series' AND kind = 'link'")" = "Weekly notes & plans"
check "the row menu snoozes today's occurrence" wait_for_log '^main snoozed$' 10
check "... on that day only" \
  test -n "$(sql "SELECT snooze_until FROM task_exceptions WHERE task_id = '$series' AND date = '$today'")"
check "today's occurrence is edited alone" wait_for_log '^main occurrence edited$' 10
check "... as an exception of that date" \
  test "$(sql "SELECT title FROM task_exceptions WHERE task_id = '$series' AND date = '$today'")" = "Just this once"
check "... without changing the series" \
  test "$(sql "SELECT title || '|' || remind_times || '|' || due_date FROM tasks WHERE id = '$series'")" \
  = "Weekly review|09:00,17:30|$today"
check "the row menu moves a one-off task into a folder of another list" \
  wait_for_log "^main moved personal $folder_id\$" 10
check "the row menu deletes it" wait_for_log '^main deleted$' 10
check "... and it is gone from the database" test "$(sql "SELECT count(*) FROM tasks WHERE title = 'One-off'")" = "0"
grep '^main failed' "$VELQUIST_TEST_LOG"

cp "$work/stderr.log" "$artifacts/editing-stderr.log" 2>/dev/null
cp "$VELQUIST_TEST_LOG" "$artifacts/editing-page.log" 2>/dev/null
finish
