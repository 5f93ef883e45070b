#!/usr/bin/env bash
# Desktop test: the real program (the test shell, which is the program plus
# the page hooks of src/platform/gtk/test_hooks.cpp) under Xvfb + openbox in
# its own D-Bus session, on a fresh data home. Prints "N passed, M failed".
set -uo pipefail
name=desktop
source "$(dirname "$0")/lib.sh"

node "$here/serve_frame.mjs" >"$work/port" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done

# One picture inside the attachment folders, one outside. The data folder's
# database comes first: attachment files beside no database are refused at start.
"$invoke_bin" list_folders '{}' >/dev/null
mkdir -p "$data_dir/tasks/assets/t1"
convert -size 4x4 xc:red "$data_dir/tasks/assets/t1/inside.png"
convert -size 4x4 xc:blue "$work/outside.png"
encode() { node -e 'process.stdout.write(encodeURIComponent(process.argv[1]))' "$1"; }
sed -e "s|@FOREIGN_URL@|http://127.0.0.1:$(cat "$work/port")/frame.html|" \
    -e "s|@ASSET_INSIDE@|velquist-asset://localhost/$(encode "$data_dir/tasks/assets/t1/inside.png")|" \
    -e "s|@ASSET_OUTSIDE@|velquist-asset://localhost/$(encode "$work/outside.png")|" \
    "$here/probe.js" >"$work/probe.js"

export VELQUIST_TEST_SCRIPT="$work/probe.js" VELQUIST_TEST_LOG="$work/test.log"
: >"$VELQUIST_TEST_LOG"
"$shell_bin" >"$work/stdout.log" 2>"$work/stderr.log" &
app=$!
pids+=($app)

# Watch the widget appear: it must not be on screen before its page is there,
# unless the page takes longer than the 4 s after which start-up shows it anyway.
launched_ms=$(( $(date +%s%N) / 1000000 ))
win=""
shown_early=0
for _ in $(seq 400); do
  win="$(xdotool search --onlyvisible --name '^Velquist$' 2>/dev/null | head -n1)"
  if [ -n "$win" ]; then
    shown_after_ms=$(( $(date +%s%N) / 1000000 - launched_ms ))
    grep -q '^main page-loaded$' "$VELQUIST_TEST_LOG" || [ "$shown_after_ms" -ge 4000 ] || shown_early=1
    break
  fi
  kill -0 "$app" 2>/dev/null || break
  sleep 0.05
done
check "window main appears" test -n "$win"
check "window main appears only after its page has loaded" test "$shown_early" -eq 0
if [ -n "$win" ]; then
  geometry="$(xwininfo -id "$win")"
  width="$(awk '/Width:/ {print $2}' <<<"$geometry")"
  height="$(awk '/Height:/ {print $2}' <<<"$geometry")"
  check "window main is 320 x 620 (got ${width} x ${height})" test "$width x $height" = "320 x 620"
  check "window main has no taskbar entry" grep -q '_NET_WM_STATE_SKIP_TASKBAR' <(xprop -id "$win" _NET_WM_STATE)
fi

check "the page gets its window's identity" wait_for_log '^main probe ready$'
check "a page call reaches the host and its reply comes back" wait_for_log '^main call get_settings ok string$'
check "a host event reaches the page" wait_for_log '^main event settings:changed '
check "a frame of another origin does not see the identity" wait_for_log '^main frame identity=undefined$'
check "a frame of another origin cannot read the top page" wait_for_log '^main frame parent blocked$'
refusals() { [ "$(grep -c 'refused get_settings from main: wrong or missing token' "$work/stderr.log")" -ge 2 ]; }
check "the foreign frame's calls are refused" wait_for_err 'refused get_settings from main' 5
check "both foreign calls (guessed token, no token) are refused" refusals
check "a picture in the attachment folders loads" wait_for_log '^main asset inside loaded$'
check "a file outside the attachment folders is refused" wait_for_log '^main asset outside refused$'

check "a new window from the page is refused" wait_for_log '^main new window refused$' 5
check "navigating to an attachment file is refused" wait_for_err 'refused navigation to velquist-asset://localhost/' 5
check "the page stays after attempts to navigate away" wait_for_log '^main still on our page at velquist:$' 10

# Files dragged in from another program reach the page instead of opening.
dropped="$work/drop me.png"
convert -size 4x4 xc:green "$dropped"
eval "$(xdotool getwindowgeometry --shell "$win")"
if drag_files $((X + 160)) $((Y + 300)) "$dropped"; then
  check "a file dragged over the widget reaches its page" wait_for_log '^main file drag over the page$' 5
  check "a dropped file reaches the page as a path, not a navigation" wait_for_log "^main files dropped \[\"$dropped\"\]$" 5
else
  check "the drag source builds" false
fi

# A later launch, without a session bus, hands over and ends.
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && env -u DBUS_SESSION_BUS_ADDRESS timeout 20 "$shell_bin" --idea-add "$work/a.png" rel/b.txt \
  >"$work/second.out" 2>&1)
second=$?
check "a second launch exits with 0 (got $second)" test "$second" -eq 0
expected="[single-instance] later launch in $work/elsewhere: [\"$shell_bin\",\"--idea-add\",\"$work/a.png\",\"rel/b.txt\"]"
check "the running instance receives the second launch's directory and arguments" wait_for_err "$expected" 5
# Windows a user could see (GTK keeps a 1 x 1 helper window off screen for drags).
visible_windows() {
  xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r w; do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" -gt 1 ] && [ "$HEIGHT" -gt 1 ] && xdotool getwindowname "$w"
  done
}
check "no other window was opened (second launch, new-window attempt): $(visible_windows | tr '\n' ' ')" \
  test "$(visible_windows | wc -l)" -eq 1

check "the page loaded once only (after the drop as well)" test "$(grep -c '^main page-loaded$' "$VELQUIST_TEST_LOG")" -eq 1

# The page paints a moment after it has loaded.
screenshot "$artifacts/main-window.png"
colours="$(colours_of "$artifacts/main-window.png")"
check "a screenshot is saved and shows the page ($colours colours)" test "$colours" -gt 16

# Quit from the page: app_exit ends the process with code 0.
if [ -n "$win" ]; then
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win" >/dev/null 2>&1
  xdotool key --clearmodifiers ctrl+shift+F12
fi
wait_for_exit 10
check "app_exit ends the program with code 0 (got ${code:-still running})" test "$code" = "0"
check "with no StatusNotifier host, standard error says the icon goes to an XEmbed tray" \
  grep -qF "[tray] no StatusNotifier host; the icon goes to an XEmbed tray if there is one" "$work/stderr.log"

cp "$work/stderr.log" "$artifacts/program-stderr.log" 2>/dev/null
cp "$VELQUIST_TEST_LOG" "$artifacts/page.log" 2>/dev/null
. "$here/widget.sh"
finish
