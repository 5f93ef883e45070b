#!/usr/bin/env bash
# Desktop test of moving the data folder: the real program (the test shell)
# under Xvfb + openbox moves its data from the widget's page. A folder that
# already holds a data.db is refused; an empty one receives the data and the
# program comes back as a new process running on it with every task.
# Prints "N passed, M failed".
set -uo pipefail
name=datafolder
source "$(dirname "$0")/lib.sh"

for i in 1 2 3; do
  "$invoke_bin" create_task "{\"input\":{\"title\":\"Moved task $i\"}}" >/dev/null
done
full="$work/full"
target="$work/moved-data"
mkdir -p "$full"
echo "not ours" >"$full/data.db"

sed -e "s|@TARGET@|$target|g" -e "s|@FULL@|$full|g" "$here/data_folder_probe.js" >"$work/probe.js"
start_program "$work/probe.js"
first=$app

check "a non-empty folder is refused" wait_for_log "full target refused: .*目标文件夹已存在 data.db" 20
check "the folder holding a data.db is left as it was" grep -qx "not ours" "$full/data.db"
wait_for_exit 20
check "the first process ends after the move (got ${code:-still running})" test "${code:-x}" = 0
check "the program comes back on the new folder with every task" wait_for_log "running in $target with 3 tasks" 30

# The successor was started by the program itself: find it by this test's log.
successor=""
for p in $(pgrep -f "$shell_bin"); do
  if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "VELQUIST_TEST_LOG=$VELQUIST_TEST_LOG"; then successor=$p; fi
done
check "it runs as a new process" test -n "$successor" -a "$successor" != "$first"
[ -n "$successor" ] && pids+=("$successor")
check "the configuration names the new folder" grep -qF "\"$target\"" "$data_dir/config.json"
check "the old folder keeps its copy" test -f "$data_dir/data.db"
check "the new folder has the database" test -f "$target/data.db"
cp "$work/stderr.log" "$artifacts/data-folder-stderr.log" 2>/dev/null
finish
