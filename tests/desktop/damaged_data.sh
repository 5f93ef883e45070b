#!/usr/bin/env bash
# Desktop test of a damaged data file: the real program (the test shell)
# under Xvfb + openbox on a data home whose data.db has a damaged table. The
# program must not run on it: it shows a message naming the file and the
# newest snapshot, ends with exit code 1 once the message is closed, and
# leaves data.db byte for byte as it was. Standard error keeps its Chinese
# head; the message reads wholly in the system's language (German for a
# read-only data.db below). Prints "N passed, M failed".
set -uo pipefail
name=damaged
source "$(dirname "$0")/lib.sh"

# 300 tasks through the program's own start, then a damaged root page.
"$invoke_bin" get_settings >/dev/null
sql "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
     INSERT INTO tasks (id, title, created_at) SELECT 't' || i, 'task ' || i, '2024-01-01T00:00:00.000Z' FROM n;" >/dev/null
mkdir -p "$data_dir/backups"
echo '{}' >"$data_dir/backups/snapshot-20240301.json"
echo '{}' >"$data_dir/backups/snapshot-20240302.json"
root="$(sql "SELECT rootpage FROM sqlite_master WHERE name = 'tasks'")"
page_size="$(sql "PRAGMA page_size")"
head -c 64 /dev/zero | tr '\0' '\377' |
  dd of="$data_dir/data.db" bs=1 seek=$(( (root - 1) * page_size )) conv=notrunc status=none
cp "$data_dir/data.db" "$work/before.db"
ls "$data_dir/backups" >"$work/backups-before"

export VELQUIST_TEST_SCRIPT=""
"$shell_bin" >"$work/stdout.log" 2>"$work/stderr.log" &
app=$!
pids+=($app)

dialog="$(wait_for_window '^Velquist$')"
check "a message window appears" test -n "$dialog"
check "the program waits while the message is shown" kill -0 "$app"
check "standard error says the file failed its check" grep -qF "数据库文件未通过完整性检查" "$work/stderr.log"
check "the message names the file" grep -qF "$data_dir/data.db" "$work/stderr.log"
check "the message names the newest snapshot" grep -qF "$data_dir/backups/snapshot-20240302.json" "$work/stderr.log"
check "standard error's line begins with the Chinese head" grep -qF "Velquist启动失败: 数据库文件未通过完整性检查" "$work/stderr.log"
check "the message shown is that line" grep -qF "start-failure Velquist启动失败: 数据库文件未通过完整性检查" "$VELQUIST_TEST_LOG"
# A later launch handing files over meanwhile is told the running program
# cannot take them (it never set up), rather than answered and dropped.
echo "a file to add" >"$work/handed.txt"
"$shell_bin" --idea-add "$work/handed.txt" >"$work/second.log" 2>&1
second=$?
check "a launch handing a file over to the failed start is refused (exit $second)" test "$second" = 1
check "... saying the running program did not take it" grep -qF "did not take the arguments" "$work/second.log"
if [ -n "$dialog" ]; then
  check "the message is the only window" test "$(xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l)" -le 2
  import -window root "$artifacts/damaged-data.png" 2>/dev/null
  xdotool windowactivate --sync "$dialog" key Escape 2>/dev/null
fi

wait_for_exit 5
check "closing the message ends the program with exit code 1 (got ${code:-still running})" test "$code" = 1
check "data.db is byte for byte as it was" cmp -s "$data_dir/data.db" "$work/before.db"
check "no snapshot is written from the damaged file" diff -q "$work/backups-before" <(ls "$data_dir/backups")
cp "$work/stderr.log" "$artifacts/damaged-data-stderr.log" 2>/dev/null

# In German, a sound data.db the program may not write to. Root ignores file
# modes: it gets a read-only bind mount in a mount namespace of its own.
rm -rf "$data_dir"/data.db* "$data_dir/backups"
"$invoke_bin" get_settings >/dev/null
cp "$data_dir/data.db" "$work/before.db"
: >"$VELQUIST_TEST_LOG"
if [ "$(id -u)" = 0 ]; then
  LANGUAGE=de unshare --mount --propagation private sh -c \
    'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && exec "$2"' sh "$data_dir/data.db" "$shell_bin" \
    >"$work/stdout.log" 2>"$work/stderr.log" &
else
  chmod a-w "$data_dir/data.db"
  LANGUAGE=de "$shell_bin" >"$work/stdout.log" 2>"$work/stderr.log" &
fi
app=$!
pids+=($app)
dialog="$(wait_for_window '^Velquist$')"
check "a message window appears for a read-only data.db" test -n "$dialog"
check "standard error keeps the Chinese head before the German text" \
  grep -qF "Velquist启动失败: Die Datenbankdatei ist schreibgeschützt" "$work/stderr.log"
check "the message shown is German from its start" \
  grep -qF "start-failure Velquist konnte nicht starten: Die Datenbankdatei ist schreibgeschützt" "$VELQUIST_TEST_LOG"
no_chinese() { [ -n "$1" ] && ! grep -qP '\p{Han}' <<<"$1"; }
check "... with no Chinese in it" no_chinese "$(grep '^start-failure' "$VELQUIST_TEST_LOG")"
[ -n "$dialog" ] && xdotool windowactivate --sync "$dialog" key Escape 2>/dev/null
wait_for_exit 5
check "closing it ends the program with exit code 1 (got ${code:-still running})" test "$code" = 1
chmod u+w "$data_dir/data.db"
check "the read-only data.db is byte for byte as it was" cmp -s "$data_dir/data.db" "$work/before.db"
finish
