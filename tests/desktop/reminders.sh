#!/usr/bin/env bash
# Desktop test of reminders: the real program (the test shell) under Xvfb +
# openbox in its own D-Bus session, on a fresh data home. A task due a minute
# ahead raises the toast window at the bottom right of the work area; a click
# on its done button completes the task in the database and every window
# hears of it. While a card waits, neither page keeps drawing. Takes up to
# two minutes (the ticker runs every 30 s). Prints "N passed, M failed".
set -uo pipefail
name=reminders
source "$(dirname "$0")/lib.sh"
export TZ=UTC

start_program "$here/reminder_probe.js"

check "the widget's page creates a task due a minute ahead" wait_for_log '^main created ' 20
grep '^main created ' "$VELQUIST_TEST_LOG" | head -n1

# The ticker scans every 30 s: the slot is at most 60 s away, the next scan 30 s after that.
toast=""
for _ in $(seq 1200); do
  toast="$(xdotool search --onlyvisible --name '^任务提醒$' 2>/dev/null | head -n1)"
  [ -n "$toast" ] && break
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
check "the toast window appears when the task falls due" test -n "$toast"
if [ -z "$toast" ]; then
  cp "$work/stderr.log" "$artifacts/reminders-stderr.log" 2>/dev/null
  finish
fi

check "the toast page draws the card" wait_for_log '^reminder-toast done button at ' 10
# Let the page's height request settle before measuring.
sleep 1
eval "$(xdotool getwindowgeometry --shell "$toast")"
toast_x=$X toast_y=$Y toast_w=$WIDTH toast_h=$HEIGHT
import -window root "$artifacts/reminder-toast.png" 2>/dev/null
check "the toast is 336 px wide (got $toast_w)" test "$toast_w" -eq 336
check "the toast sits 12 px in from the right of the work area (right edge at $((toast_x + toast_w)))" \
  test $((toast_x + toast_w)) -eq $((screen_w - 12))
check "the toast sits 12 px above the bottom of the work area (bottom edge at $((toast_y + toast_h)))" \
  test $((toast_y + toast_h)) -eq $((screen_h - 12))
check "the toast fits its cards (height $toast_h)" test "$toast_h" -ge 96 -a "$toast_h" -le 452
state="$(xprop -id "$toast" _NET_WM_STATE)"
echo "# $state; geometry ${toast_w}x${toast_h}+${toast_x}+${toast_y}"
check "the toast stays above other windows" grep -q '_NET_WM_STATE_ABOVE' <<<"$state"
check "the toast has no taskbar entry" grep -q '_NET_WM_STATE_SKIP_TASKBAR' <<<"$state"
check "the toast did not take the focus" test "$(xdotool getactivewindow 2>/dev/null)" != "$toast"
check "no sound server: the chime is silent and the program runs on" kill -0 "$app"

# The pointer resting on the cards holds the toast up; neither page may keep
# drawing meanwhile (the widget's page shows the card and its red dot).
read -r bx from_bottom < <(grep -m1 '^reminder-toast done button at ' "$VELQUIST_TEST_LOG" | awk '{print $5, $6}')
xdotool mousemove $((toast_x + bx)) $((toast_y + toast_h - from_bottom))
check "the widget's page shows the card" wait_for_log '^main card shown$' 10
check "the widget's page rests while the card waits" wait_for_log '^main card still$' 20
check "the toast's page rests while its card waits" wait_for_log '^reminder-toast card still$' 10
grep '^[a-z-]* card busy' "$VELQUIST_TEST_LOG" | sort | uniq -c | sed 's/^/# /'
xdotool click 1
check "completing from the toast tells the widget's page" wait_for_log '^main tasks:updated completed$' 10
check "completing from the toast tells the toast's page" wait_for_log '^reminder-toast tasks:updated completed$' 10
done_flag="$(sql "SELECT is_completed FROM tasks WHERE title = 'Desktop reminder'")"
check "the task is completed in the database (got $done_flag)" test "$done_flag" = "1"
hidden=1
for _ in $(seq 40); do
  xdotool search --onlyvisible --name '^任务提醒$' >/dev/null 2>&1 || { hidden=0; break; }
  sleep 0.1
done
check "the toast window hides once its last card is done" test "$hidden" -eq 0

cp "$work/stderr.log" "$artifacts/reminders-stderr.log" 2>/dev/null
cp "$VELQUIST_TEST_LOG" "$artifacts/reminders-page.log" 2>/dev/null
finish
