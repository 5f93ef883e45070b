#!/usr/bin/env bash
# The desktop services in the real program: the tray menu as a StatusNotifier
# host on the session bus sees it, global shortcuts pressed with xdotool (one
# held by another client), the autostart and file-manager entries, a second
# launch with a relative --idea-add path, and quitting from the tray with no
# word of a missing host.
set -uo pipefail
name=desktop-services
source "$(dirname "$0")/lib.sh"

if ! build_helper key_holder x11; then
  check "the test's helpers build: $(head -c 300 "$work/cc.log")" false
  finish
fi
file_has() { grep -q -- "$2" "$1" 2>/dev/null; }  # file_has file pattern

check "a StatusNotifier host is on the session bus" start_tray_host

start_program "$here/widget_probe.js"
win="$(wait_for_window '^Velquist$')"
check "window main appears" test -n "$win"
check "the probe runs in the widget" wait_for_log '^main widget probe ready$'
check "the tray icon registers with the host and has a menu" find_tray_menu
menu_has() {  # menu_has label... (waits for the menu to show them all)
  for _ in $(seq 100); do
    local menu all=1
    menu="$(tray_layout)"
    for label in "$@"; do grep -qF "'$label'" <<<"$menu" || all=0; done
    [ "$all" -eq 1 ] && return 0
    sleep 0.05
  done
  echo "# the menu: $(tray_layout | head -c 600)"
  return 1
}
check "the tray menu has its entries in the system's language" \
  menu_has "显示挂件" "显示/隐藏便签" "新建任务" "灵感录入 (Alt+C)" "打开灵感库 (Alt+G)" "设置" "退出"

key_in_widget() {  # key_in_widget F5: ctrl+shift+key in the widget's page
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win" >/dev/null 2>&1
  xdotool key --clearmodifiers "ctrl+shift+$1"
}
key_in_widget F5
check "the language setting is answered" wait_for_log '^main key F5 ok$'
check "the tray menu follows the language setting" \
  menu_has "Show Widget" "Show/Hide Notes" "New Task" "Quick Capture (Alt+C)" "Open Idea Library (Alt+G)" "Settings" "Quit"

# Global shortcuts: the toggle switches the visible widget's mode.
xdotool key alt+q
check "the toggle shortcut reaches the program" wait_for_err '[hotkeys] 事件到达 alt+KeyQ' 5
check "the toggle shortcut switches the widget to the expanded mode" wait_for_log '^main event mode:changed expanded$' 5

"$work/key_holder" 8 k >"$work/holder.log" 2>&1 &
pids+=($!)
check "another client holds alt+k" wait_until 5 file_has "$work/holder.log" '^held$'
key_in_widget F6
check "a shortcut another client holds is refused as occupied" \
  wait_for_log '^main key F6 failed .*hotkey_error/occupied/alt+k/' 5
check "the refused shortcut is not stored" test "$(sql "SELECT value FROM settings WHERE key = 'hotkey_toggle'")" = ""
xdotool key alt+q
check "the old toggle shortcut still works" wait_for_log '^main event mode:changed focus$' 5

# Shortcuts with Shift, a digit, a function key or none of them, each set as
# the toggle (the probe's table, in this order) and pressed.
mode_changes() { grep -c '^main event mode:changed ' "$VELQUIST_TEST_LOG"; }
more_mode_changes() { [ "$(mode_changes)" -gt "$1" ]; }
while read -r combo pressed; do
  key_in_widget F9
  check "$combo is set as the toggle" wait_for_log "^main toggle shortcut $combo\$" 5
  before="$(mode_changes)"
  xdotool key "$pressed"
  check "$pressed reaches the toggle" wait_until 5 more_mode_changes "$before"
done <<'TABLE'
ctrl+shift+k ctrl+shift+k
alt+shift+k alt+shift+k
alt+shift+1 alt+shift+1
alt+shift+f5 alt+shift+F5
ctrl+alt+k ctrl+alt+k
alt+f5 alt+F5
TABLE

# Autostart and the file managers' entry.
autostart_file="$XDG_CONFIG_HOME/autostart/com.velquist.widget.desktop"
entry_file="$XDG_DATA_HOME/applications/com.velquist.widget-add.desktop"
check "the file managers' entry is written at start" test -f "$entry_file"
check "the file managers' entry passes desktop-file-validate" desktop-file-validate "$entry_file"
check "the file managers' entry starts this program with --idea-add" grep -qxF "Exec=$shell_bin --idea-add %F" "$entry_file"
check "the file managers' entry is named 添加到灵感池" grep -qxF "Name=添加到灵感池" "$entry_file"
check "no autostart entry while the setting is off" test ! -e "$autostart_file"
key_in_widget F7
check "autostart on is answered" wait_for_log '^main key F7 ok$'
check "autostart on writes the entry" test -f "$autostart_file"
check "the autostart entry passes desktop-file-validate" desktop-file-validate "$autostart_file"
key_in_widget F8
check "autostart off is answered" wait_for_log '^main key F8 ok$'
check "autostart off removes the entry" test ! -e "$autostart_file"

# A second launch from another folder hands over the absolute path.
mkdir -p "$work/elsewhere"
touch "$work/elsewhere/a.txt"
(cd "$work/elsewhere" && timeout 20 "$shell_bin" --idea-add ./a.txt >"$work/second.out" 2>&1)
second=$?
check "a second launch exits with 0 (got $second)" test "$second" -eq 0
check "the running program takes the second launch's file by its absolute path" \
  wait_for_err "[idea-add] handed over [\"$work/elsewhere/a.txt\"]" 5

# Quit from the tray's menu, as the host would send the click.
check "the tray menu's quit entry is found and clicked" tray_click Quit
wait_for_exit 10
check "quit from the tray ends the program with code 0 (got ${code:-still running})" test "$code" = "0"
check "with the icon registered, nothing says there is no StatusNotifier host" \
  test -z "$(grep -a '^\[tray\] no StatusNotifier host' "$work/stderr.log")"

cp "$work/stderr.log" "$artifacts/desktop-services-stderr.log" 2>/dev/null
finish
