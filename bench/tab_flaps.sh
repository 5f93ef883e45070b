#!/usr/bin/env bash
# A parked tab under a resting pointer: the widget parked at the right edge
# (pos_y 300, light theme), the focus on the desktop, the pointer put on the
# screen's last column at the tab's middle and left there HOLD seconds while
# the window is sampled every 0.1 s. A flap is the widget going back to its
# tab while the pointer rests; the widget should come out once and stay.
# The same rounds run on the idle machine first (the baseline), then with
# BUSY_PER_CORE busy loops per core of the run's cores (nproc: pin the whole
# run with taskset to measure on fewer cores).
#   ROUNDS=4 HOLD=8 BUSY_PER_CORE=2 taskset -c 0-1 bash bench/tab_flaps.sh
#   VQ_WM="xfwm4 --compositor=on" bash bench/tab_flaps.sh
set -uo pipefail

name=tab_flaps
no_bare=1
source "$(dirname "$0")/session.sh"
rounds="${ROUNDS:-4}"
hold="${HOLD:-8}"
busy_per_core="${BUSY_PER_CORE:-2}"
screen_w=1920

run="$work/run"
mkdir -p "$run/data"
preset "$run/data" parked_edge '"right"' pos_y 300 theme '"light"'
xdotool mousemove 960 700
pid=$(start "$run")
pids+=("$pid")
wait_line "$run/test.log" '^main page-loaded$' 120 || { echo "$name: the program did not start" >&2; exit 1; }

win=""
for _ in $(seq 100); do
  win="$(xdotool search --onlyvisible --name '^Velquist$' 2>/dev/null | head -1)"
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "$name: no widget window" >&2; exit 1; }

width() { xdotool getwindowgeometry --shell "$win" 2>/dev/null | sed -n 's/^WIDTH=//p'; }
is_tab() { local w; w="$(width)"; [ -n "$w" ] && [ "$w" -lt 40 ]; }
wait_tab() {  # up to 30 s
  for _ in $(seq 300); do is_tab && return 0; sleep 0.1; done
  return 1
}

# One round: prints the number of times the widget went back to its tab
# after having come out, the pointer never moving.
round() {
  local x y w h state=tab flaps=0 seen_out=0 ww
  # Without a desktop window (xfwm4 alone) a click there keeps the focus
  # where it was: it goes to the root window as well.
  xdotool mousemove 960 700 click 1
  xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/ {print $4}')" 2>/dev/null
  wait_tab || { echo "-1"; return; }
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$win" 2>/dev/null | tr 'A-Z' 'a-z' | grep -E '^(x|y|width|height)=')"
  xdotool mousemove $((screen_w - 1)) $((y + height / 2))
  for _ in $(seq $((hold * 10))); do
    ww="$(width)"
    if [ -n "$ww" ] && [ "$ww" -ge 300 ] && [ "$state" = tab ]; then
      state=out seen_out=1
    elif [ -n "$ww" ] && [ "$ww" -lt 40 ] && [ "$state" = out ]; then
      state=tab flaps=$((flaps + 1))
    fi
    sleep 0.1
  done
  [ "$seen_out" = 1 ] || flaps=-1
  echo "$flaps"
}

# measure label: one line for ROUNDS rounds; flaps per round of those where it came out.
measure() {
  local total=0 flapped=0 out=0 f list=""
  for _ in $(seq "$rounds"); do
    f="$(round)"
    list="$list $f"
    if [ "$f" -lt 0 ]; then continue; fi
    out=$((out + 1))
    total=$((total + f))
    [ "$f" -gt 0 ] && flapped=$((flapped + 1))
  done
  awk -v label="$1" -v t="$total" -v n="$out" -v k="$flapped" -v l="$list" -v load="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "%-30s %5.2f flaps/round  %d of %d rounds flapped  (per round:%s; -1: never came out)  load %s\n", label, n ? t / n : 0, k, n, l, load }'
}

cores=$(nproc)
echo "# ${VQ_WM:-openbox}, $cores cores, $rounds rounds of ${hold} s"
measure "idle machine (baseline)"
for _ in $(seq $((busy_per_core * cores))); do
  (while :; do :; done) &
  pids+=($!)
done
measure "busy: $busy_per_core loops per core"
