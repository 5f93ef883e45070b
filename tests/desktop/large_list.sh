#!/usr/bin/env bash
# Desktop test of a task list too large for a script call: the widget's page
# fetches it as a compressed parcel in several stretches, inflated in
# workers, and takes every task as stored, characters beyond ASCII and JSON's
# own escapes included. Prints "N passed, M failed".
set -uo pipefail
name=large-list
source "$(dirname "$0")/lib.sh"

export TZ="${TZ:-UTC}"
today="$(date +%F)"
title='大清单 😀 "引号" \ é'
"$invoke_bin" get_settings >/dev/null
# 6,000 done tasks of 2024 and one due today: a list of about 3 MB.
sql "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000)
     INSERT INTO tasks (id, title, due_date, note, is_completed, created_at, completed_at)
     SELECT 'done-' || i, '完成的任务 ' || i, '2024-03-01', '备注' || char(10) || i, 1,
            '2024-01-01T00:00:00.000Z', '2024-03-01T00:00:00.000Z' FROM n;
     INSERT INTO tasks (id, title, due_date, created_at)
     VALUES ('today', '$(sed "s/'/''/g" <<<"$title")', '$today', '2024-01-02T00:00:00.000Z');" >/dev/null
check "the store holds the tasks" test "$(sql "SELECT count(*) FROM tasks")" = 6001

start_program "$here/large_list_probe.js"
# Stretches of at least 1 MiB, one a core.
check "the list comes as a parcel in stretches" wait_for_log "^main parcel in [$([ "$(nproc)" -gt 1 ] && echo 2 || echo 1)-9] stretches$" 30
json() { node -e 'process.stdout.write(JSON.stringify(process.argv.slice(1)))' "$@"; }
logged() {  # logged first-word line: the page logged exactly that line
  wait_for_log "^main $1 " 30 && grep -qxF -- "main $2" "$VELQUIST_TEST_LOG"
}
check "the page parsed every task as stored" \
  logged parsed "parsed 6001 tasks, the last done one $(json '完成的任务 6000' "$(printf '备注\n6000')")"
check "the widget shows today's task with its title as stored" logged rows "rows $(json "$title")"
finish
