#!/usr/bin/env bash
# Desktop test of the parked widget under XFCE's window manager with its
# compositor and panel (the other suites run openbox): dragged to an edge, as
# a person parks it, the tab sits on the edge of the work area the window
# manager reports; the pointer pushed to the screen's edge beside it brings
# the widget out, inside that area, and a pointer jumping away from the
# widget slides it back.
set -uo pipefail
name=window_managers
VQ_WM="xfwm4 --compositor=on"
source "$(dirname "$0")/lib.sh"

work_area() { xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.* = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p'; }
xfce4-panel >/dev/null 2>&1 &
pids+=($!)
# The panel takes a strip of the screen: the work area shrinks once it is up.
panel_up() { read -r _ t _ h < <(work_area); [ "$t" != 0 ] || [ "$h" != "$screen_h" ]; }
check "the panel narrows the work area" wait_until 20 panel_up
read -r L T W H < <(work_area)
echo "# work area $L,$T ${W}x$H"

"$invoke_bin" get_settings >/dev/null
sql "INSERT INTO settings (key, value) VALUES ('parked_edge', '\"none\"'), ('pos_x', '400'), ('pos_y', '$((T + 150))')
     ON CONFLICT(key) DO UPDATE SET value = excluded.value" >/dev/null
start_program "$here/widget_probe.js"
# The panel's tray holds the program's icon, a small window of the same
# title: the widget is the tall one.
widget_window() {
  local id height
  for id in $(xdotool search --onlyvisible --name '^Velquist$' 2>/dev/null); do
    height="$(xwininfo -id "$id" 2>/dev/null | awk '/Height:/ {print $2}')"
    [ "${height:-0}" -ge 100 ] && { win=$id; return 0; }
  done
  return 1
}
win=""
check "the widget appears" wait_until 20 widget_window
[ -n "$win" ] || finish
check "its page is ready" wait_for_log '^main widget probe ready$' 20
geometry() { xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'; }
setting_is() { [ "$(sql "SELECT value FROM settings WHERE key = '$1'")" = "$2" ]; }
tab_on() {  # tab_on left|right: a tab on that edge of the work area, inside it
  read -r x y w h < <(geometry)
  [ "$w" -lt 40 ] && [ "$y" -ge "$T" ] && [ $((y + h)) -le $((T + H)) ] || return 1
  if [ "$1" = left ]; then [ "$x" -eq "$L" ]; else [ $((x + w)) -eq $((L + W)) ]; fi
}
out_inside() {
  read -r x y w h < <(geometry)
  [ "$w" -ge 320 ] && [ "$x" -ge "$L" ] && [ $((x + w)) -le $((L + W)) ] && [ "$y" -ge "$T" ]
}
shown_events() { grep -c '^main event win:dock false$' "$VELQUIST_TEST_LOG"; }
shown_events_above() { [ "$(shown_events)" -gt "$1" ]; }

# Parks at each edge by a drag; the pointer at the screen's edge brings it
# out; a pointer jumping away as it slides out, never moving over the widget,
# slides it back.
for edge in right left; do
  read -r x y w h < <(geometry)
  if [ "$edge" = right ]; then to_x=$((L + W - w - 10)) edge_x=$((screen_w - 1)); else to_x=$((L + 10)) edge_x=0; fi
  drag_widget "$win" "$to_x" "$y"
  check "a drop near the $edge edge parks it there" wait_until 10 setting_is parked_edge "\"$edge\""
  xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
  check "parked, the tab sits on the work area's $edge edge" wait_until 10 tab_on "$edge" ||
    echo "# parked at $(geometry)"
  screenshot "$artifacts/window-managers-parked-$edge.png"
  read -r x y w h < <(geometry)
  xdotool mousemove "$edge_x" $((y + h / 2))
  check "the pointer at the screen's $edge edge brings the widget out, inside the work area" wait_until 5 out_inside ||
    echo "# out at $(geometry)"
  xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/ {print $4}')" 2>/dev/null
  xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
  check "moving away slides it back" wait_until 10 tab_on "$edge" || echo "# at $(geometry)"

  # A focused widget stays out until it loses the focus: the focus goes to the desktop.
  xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/ {print $4}')" 2>/dev/null
  shown="$(shown_events)"
  read -r x y w h < <(geometry)
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  check "the pointer on the $edge tab starts the slide out" wait_until 5 shown_events_above "$shown"
  xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
  check "a pointer jumping away as it slides out slides it back" wait_until 10 tab_on "$edge" ||
    echo "# at $(geometry)"
  # Out again by the screen's edge for the next drag.
  xdotool mousemove "$edge_x" $((y + h / 2))
  wait_until 5 out_inside
done
finish
