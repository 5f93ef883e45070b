# The widget window under the window manager: stored place, modes, parking at
# an edge, hover, drag snapping, size saving, lock and close. Sourced by run.sh
# after its own program run has ended (check, work, here, shell_bin, pids);
# also runs on its own: bash tests/desktop/widget.sh
if ! declare -F check >/dev/null; then
  name=widget
  source "$(dirname "$0")/lib.sh"
  widget_alone=1
fi

wdata="$work/widget-home/com.velquist.widget"
mkdir -p "$wdata"
: >>"$work/widget-stderr.log"
export XDG_DATA_HOME="$work/widget-home" VELQUIST_TEST_SCRIPT="$here/widget_probe.js" VELQUIST_TEST_LOG="$work/widget.log"
: >"$VELQUIST_TEST_LOG"
wlog="$VELQUIST_TEST_LOG"
setting() { sqlite3 "$wdata/data.db" "SELECT value FROM settings WHERE key = '$1'"; }
setting_is() { [ "$(setting "$1")" = "$2" ]; }
# The stored JSON number equals n (560 and 560.0 alike).
setting_num_is() { awk -v v="$(setting "$1")" -v n="$2" 'BEGIN { exit !(v != "" && v + 0 == n + 0) }'; }
setting_num_not() { ! setting_num_is "$@"; }
preset() {  # preset key json-value...
  sqlite3 "$wdata/data.db" "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)"
  while [ $# -gt 1 ]; do
    sqlite3 "$wdata/data.db" "INSERT INTO settings (key, value) VALUES ('$1', '$2') ON CONFLICT(key) DO UPDATE SET value = excluded.value"
    shift 2
  done
}
# The log keeps every run's lines: a wait counts the lines seen before it.
wlog_count() { grep -c -- "$1" "$wlog"; }
wlog_count_above() { [ "$(wlog_count "$1")" -gt "$2" ]; }
# The program's start-up check (the widget shown, or left hidden, 4 s after
# the start) says so on standard error; the log keeps every start's lines.
start_checks() { grep -c -- '^\[window\] start-up check done$' "$work/widget-stderr.log"; }
start_widget() {
  local ready
  ready="$(wlog_count '^main widget probe ready$')"
  checks_before="$(start_checks)"
  "$shell_bin" >>"$work/widget-stdout.log" 2>>"$work/widget-stderr.log" &
  wapp=$!
  pids+=($wapp)
  app=$wapp
  wwin="$(wait_for_window '^Velquist$')"
  wait_until 15 wlog_count_above '^main widget probe ready$' "$ready"
}
stop_widget() {
  kill "$wapp" 2>/dev/null
  for _ in $(seq 100); do kill -0 "$wapp" 2>/dev/null || break; sleep 0.05; done
  wait "$wapp" 2>/dev/null
}
geom() {  # X Y WIDTH HEIGHT of the widget
  eval "$(xdotool getwindowgeometry --shell "$wwin" 2>/dev/null)"
  echo "$X $Y $WIDTH $HEIGHT"
}
is_geom() {
  last_geom="$(geom)"
  [ "$last_geom" = "$1" ]
}
# ctrl+shift+KEY in the widget until the page reports this press (the log
# holds earlier runs' presses too). A loaded X server can lose a synthetic key
# before the window has the focus, so it is pressed once more, saying so; the
# probe's keys used here set a value, so a second press changes nothing.
key() {
  local before
  before="$(wlog_count "^main key $1 ok$")"
  for attempt in 1 2; do
    xdotool windowactivate --sync "$wwin" >/dev/null 2>&1 || xdotool windowfocus --sync "$wwin" >/dev/null 2>&1
    xdotool key --clearmodifiers "ctrl+shift+$1"
    wait_until 5 wlog_count_above "^main key $1 ok$" "$before" && return 0
    [ "$attempt" = 1 ] && echo "# ctrl+shift+$1 not reported by the page; pressed once more"
  done
  return 1
}

# 1. The stored place and size, then the modes. The screen is 1280 x 800.
preset pos_x 200 pos_y 100 focus_h 500 exp_w 800 exp_h 600
start_widget
check "widget: it opens at its stored place and size" wait_until 5 is_geom "200 100 320 500"
check "widget: set_mode expanded" key F1
check "widget: set_mode emits mode:changed" wait_for_log '^main event mode:changed expanded$' 5
check "widget: expanded mode has the stored expanded size" wait_until 10 is_geom "200 100 800 600"
echo "# widget geometry in expanded mode: ${last_geom:-unknown}"
key F2 >/dev/null
check "widget: back in focus mode at its place" wait_until 10 is_geom "200 100 320 500"
echo "# widget geometry after the switch back: ${last_geom:-unknown}"

# 2. Resizes are stored once the debounce has passed.
xdotool windowsize "$wwin" 320 560
check "widget: a resize is stored as focus_h" wait_until 5 setting_num_is focus_h 560

# 3. Dropped in the middle: the position is stored; near the right edge: parked.
drag_to() { drag_widget "$wwin" "$@"; }
drag_to 500 200
check "widget: a drop in the middle stores pos_x" wait_until 5 setting_num_is pos_x 500
check "widget: ... and pos_y" setting_num_is pos_y 200
check "widget: ... and no parked edge" setting_is parked_edge '"none"'
drag_to $((1280 - 320 - 10)) 200
check "widget: a drop near the right edge parks it" wait_until 5 setting_is parked_edge '"right"'
tab_at_right() { read -r x _ w _ <<<"$(geom)"; [ "$w" -le 20 ] && [ $((x + w)) -eq 1280 ]; }
xdotool mousemove 600 600
check "widget: parked, it is a narrow tab at the right edge" wait_until 5 tab_at_right

# 4. Hover slides it out; leaving slides it back. A focused widget stays out
# until it loses the focus, so the focus goes to the desktop first.
out_full() { read -r _ _ w _ <<<"$(geom)"; [ "$w" -eq 320 ]; }
# The pages hear {"hidden": false} as the slide out starts and again as it ends.
hover_out() {  # hover_out starts|ends: the pointer on the tab until the slide out has begun or ended
  local shown
  shown="$(wlog_count '^main event win:dock false$')"
  xdotool mousemove 100 700
  xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/ {print $4}')" 2>/dev/null
  read -r tx ty tw th <<<"$(geom)"
  xdotool mousemove $((tx + tw / 2)) $((ty + th / 2))
  [ "$1" = starts ] && return 0
  wait_until 5 out_full && wait_until 5 wlog_count_above '^main event win:dock false$' $((shown + 1))
}
back_in_tab() {  # back_in_tab what
  check "$1" wait_until 6 tab_at_right || {
    echo "# the widget is at $(geom); the page's reports since the hover:"
    tail -n +$((hover_from + 1)) "$wlog" | grep -v 'pointer moved$' | sed 's/^/#   /'
  }
}
# The pointer jumps away, never moving over the widget: the page sees no
# leave. Once as the widget slides out, once it is out.
shown="$(wlog_count '^main event win:dock false$')"
hover_from=$(wc -l <"$wlog")
hover_out starts
check "widget: the pointer on the tab starts the slide out" wait_until 5 wlog_count_above '^main event win:dock false$' "$shown"
xdotool mousemove 100 700
back_in_tab "widget: a pointer jumping away as it slides out slides it back after the leave delay"
hover_from=$(wc -l <"$wlog")
check "widget: the pointer on the tab slides it out" hover_out ends
xdotool mousemove 100 700
back_in_tab "widget: a pointer jumping away from it slides it back after the leave delay"
hover_from=$(wc -l <"$wlog")
check "widget: the pointer on the tab slides it out again" hover_out ends
# A pointer only leaves what the page knows it is over: the tab it came in on
# is gone, so it first moves across the widget, as a hand on a mouse does.
# It leaves once the page has seen it there.
read -r ox oy ow oh <<<"$(geom)"
sleep 0.3
seen="$(wlog_count '^main pointer moved$')"
for nudge in 0 1 2 3 4; do
  xdotool mousemove $((ox + ow / 2 + nudge)) $((oy + oh / 2))
  wait_until 1 wlog_count_above '^main pointer moved$' "$seen" && break
done
xdotool mousemove 100 700
back_in_tab "widget: moving away slides it back after the leave delay"
stop_widget

# 5. Locked or expanded: never a tab.
preset parked_edge '"right"' locked true pos_y 100
start_widget
check "widget: a locked widget is not parked" wait_until 5 out_full
check "widget: F1 reaches the locked widget" key F1
check "widget: an expanded widget is not parked" wait_until 5 sh -c "[ \"\$(xdotool getwindowgeometry --shell $wwin | sed -n 's/WIDTH=//p')\" -ge 640 ]"

# 6. Closing hides the widget; the program keeps running.
# The window manager's close (openbox: alt+F4) closes the window it has given
# the focus: the keys go once it has.
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$wwin" ]; }
xdotool windowactivate "$wwin" >/dev/null 2>&1
if ! wait_until 5 active; then
  echo "# the widget did not get the focus; the active window is $(xdotool getactivewindow 2>&1 | tr '\n' ' ')"
  kill -0 "$wm_pid" 2>/dev/null || echo "# the window manager has exited: $(tail -n 3 "$work/wm.log" | tr '\n' ' ')"
fi
xdotool key --clearmodifiers alt+F4
hidden() { ! xdotool search --onlyvisible --name '^Velquist$' >/dev/null 2>&1; }
check "widget: closing hides it" wait_until 5 hidden
# The start-up check shows a widget still hidden then; one the user has closed
# stays closed, whether the check comes before the close or after it.
start_check_done() { [ "$(start_checks)" -gt "$checks_before" ]; }
hidden_past_start_check() { wait_until 10 start_check_done && hidden; }
check "widget: ... and stays hidden past the start-up check" hidden_past_start_check
check "widget: ... and the program still runs" kill -0 "$wapp"
stop_widget
cp "$wlog" "$artifacts/widget-page.log" 2>/dev/null
cp "$work/widget-stderr.log" "$artifacts/widget-stderr.log" 2>/dev/null
cp "$work/wm.log" "$artifacts/widget-wm.log" 2>/dev/null
if [ -n "${widget_alone:-}" ]; then finish; fi
