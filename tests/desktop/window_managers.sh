#!/usr/bin/env bash
# Desktop test of the parked widget under XFCE's window manager with its
# compositor and panel (the other suites run openbox): the tab sits on the
# edge of the work area the window manager reports, and the pointer pushed
# to the screen's edge beside it brings the widget out, inside that area.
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
sql "INSERT INTO settings (key, value) VALUES ('parked_edge', '\"right\"'), ('pos_y', '300')
     ON CONFLICT(key) DO UPDATE SET value = excluded.value" >/dev/null
: >"$work/probe.js"
start_program "$work/probe.js"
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
geometry() { xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'; }
on_the_edge() {
  read -r x y w h < <(geometry)
  [ "$w" -lt 40 ] && [ $((x + w)) -eq $((L + W)) ] && [ "$y" -ge "$T" ] && [ $((y + h)) -le $((T + H)) ]
}
check "parked, the tab sits on the work area's right edge" wait_until 10 on_the_edge
echo "# parked at $(geometry)"
screenshot "$artifacts/window-managers-parked.png"
read -r x y w h < <(geometry)
xdotool mousemove $((screen_w - 1)) $((y + h / 2))
out_inside() {
  read -r x y w h < <(geometry)
  [ "$w" -ge 320 ] && [ $((x + w)) -le $((L + W)) ] && [ "$y" -ge "$T" ]
}
check "the pointer at the screen's edge brings the widget out, inside the work area" wait_until 5 out_inside
echo "# out at $(geometry)"
finish
