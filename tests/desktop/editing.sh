#!/usr/bin/env bash
# Desktop test of editing tasks in the real program, through the widget page's
# host channel: a weekly series with two reminder times, an attached file
# copied into the data folder, a link that gets its page title from a server on
# 127.0.0.1, snooze, a single occurrence edited without changing the series,
# and a one-off task moved and deleted.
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
next="$(date -d '+7 days' +%F)"
attached="$work/notes for review.txt"
echo "agenda" >"$attached"
params="{\"today\":\"$today\",\"next\":\"$next\",\"file\":\"$attached\",\"url\":\"http://127.0.0.1:$port/page\"}"
sed "s|@PARAMS@|$params|" "$here/editing_probe.js" >"$work/probe.js"

start_program "$work/probe.js"
check "the series is created" wait_for_log '^main series ' 20
series="$(grep -m1 '^main series ' "$VELQUIST_TEST_LOG" | awk '{print $3}')"
check "it keeps both reminder times and the weekly rule" \
  test "$(sql "SELECT remind_times || '|' || repeat_type FROM tasks WHERE id = '$series'")" = "09:00,17:30|weekly"
check "the file is attached" wait_for_log '^main file ' 10
copy="$(grep -m1 '^main file ' "$VELQUIST_TEST_LOG" | cut -d' ' -f3-)"
check "the file is copied under the data folder ($copy)" \
  bash -c "[ \"\$(cat '$data_dir/tasks/$copy')\" = agenda ] && [ -f '$attached' ]"
check "the link gets its page title" wait_for_log '^main title Weekly notes & plans$' 15
check "the link's name is stored" \
  test "$(sql "SELECT name FROM task_attachment WHERE task_id = '$series' AND kind = 'link'")" = "Weekly notes & plans"
check "snoozing stores a time" wait_for_log '^main snoozed$' 5
check "... on the task" test -n "$(sql "SELECT snooze_until FROM tasks WHERE id = '$series'")"
check "one occurrence is edited" wait_for_log '^main occurrence edited$' 5
check "... as an exception of that date" \
  test "$(sql "SELECT title FROM task_exceptions WHERE task_id = '$series' AND date = '$next'")" = "Just this once"
check "... without changing the series" test "$(sql "SELECT title FROM tasks WHERE id = '$series'")" = "Weekly review"
check "a one-off task is moved" wait_for_log "^main moved to $next\$" 5
check "... and deleted" wait_for_log '^main deleted$' 5
check "... and gone from the database" test "$(sql "SELECT count(*) FROM tasks WHERE title = 'One-off'")" = "0"
grep '^main failed' "$VELQUIST_TEST_LOG"

cp "$work/stderr.log" "$artifacts/editing-stderr.log" 2>/dev/null
cp "$VELQUIST_TEST_LOG" "$artifacts/editing-page.log" 2>/dev/null
finish
