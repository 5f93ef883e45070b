#!/usr/bin/env bash
# A long day of use in one running program, light and then under a skin, on
# fresh data folders (the drawn board of bench/drawn_board.js stored as a
# whiteboard): turn after turn, Alt+Q to the planner and back, quick capture
# (Alt+C) with a line and Enter, the settings opened and closed, the idea
# library opened and closed, the whiteboard opened and closed, a task added
# on the widget's add line and one completed (bench/long_day_probe.js plays
# the page's part). The PSS and private memory of the program and every
# process it started (the WebKit web and network processes) are sampled
# every EVERY seconds, and once more after IDLE seconds left alone once the
# turns are over. Printed: each run's samples, its last figures, its growth
# over the second half of the turns, and the skin's last figures as ratios
# to the light run's (PSS, and private memory, which other programs'
# processes do not move).
#   TURNS=24 EVERY=30 IDLE=60 SKIN=pet-giraffe bash bench/long_day.sh
# A turn takes about half a minute: 24 turns are some twelve minutes a run.
set -uo pipefail

name=long-day
no_bare=1
source "$(dirname "$0")/session.sh"
turns="${TURNS:-24}"
every="${EVERY:-30}"
idle="${IDLE:-60}"
skin="${SKIN:-pet-giraffe}"
keys_seconds=9
xdotool mousemove 900 500

# PSS and private memory in kB of a process and every process below it. A
# library's pages count in PSS shared among every process mapping them, other
# programs' WebKit processes too, so PSS moves with what else runs on the
# machine; private memory (what no other process maps) does not.
tree_pss() {
  local pss=0 private=0 pid p q
  local -a queue=("$1")
  while [ ${#queue[@]} -gt 0 ]; do
    pid=${queue[0]}
    queue=("${queue[@]:1}")
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do queue+=("$child"); done
    read -r p q < <(awk '/^Pss:/ { p = $2 } /^Private_(Clean|Dirty):/ { q += $2 } END { print p + 0, q + 0 }' \
      /proc/"$pid"/smaps_rollup 2>/dev/null)
    pss=$((pss + ${p:-0}))
    private=$((private + ${q:-0}))
  done
  echo "$pss $private"
}

# The keyboard's part of turn N: the toggle shortcut there and back, then a
# line typed into quick capture and stored with Enter.
keys_of_turn() {
  xdotool key alt+q
  sleep 2.5
  xdotool key alt+q
  sleep 2.5
  xdotool key alt+c
  sleep 1.5
  xdotool type --delay 30 "idea of turn $1"
  xdotool key Return
}

day() {  # day label theme: one run; its samples go to $work/<label>.samples as "seconds pss-kB private-kB"
  local label=$1 theme=$2 run="$work/$1" db pid started turn=0 next_sample now
  db=$(made_db "$run") || return 1
  put_drawn_board "$db" bench || { echo "$label: could not store the board" >&2; return 1; }
  preset "$run/data" theme "\"$theme\""
  { echo "const BENCH = { turns: $turns, keysSeconds: $keys_seconds, board: 'bench' };"
    cat "$repo/bench/probe_tools.js" "$repo/bench/long_day_probe.js"; } >"$run/probe.js"
  pid=$(start "$run" "$run/probe.js")
  pids+=("$pid")
  wait_line "$run/test.log" '^main page-loaded$' 120 || { echo "$label: the widget did not load" >&2; return 1; }
  started=$(date +%s)
  next_sample=$started
  : >"$work/$label.samples"
  while ! grep -q '^main done$' "$run/test.log"; do
    now=$(date +%s)
    if [ "$now" -ge "$next_sample" ]; then
      echo "$((now - started)) $(tree_pss "$pid")" >>"$work/$label.samples"
      next_sample=$((next_sample + every))
    fi
    if grep -q "^main turn $((turn + 1)) keys\$" "$run/test.log"; then
      turn=$((turn + 1))
      keys_of_turn "$turn"
    fi
    kill -0 "$pid" 2>/dev/null || { echo "$label: the program ended" >&2; return 1; }
    [ $((now - started)) -lt $((turns * 120)) ] || { echo "$label: the turns did not finish" >&2; break; }
    sleep 0.2
  done
  echo "$(($(date +%s) - started)) $(tree_pss "$pid")" >>"$work/$label.samples"
  sleep "$idle"
  echo "$(($(date +%s) - started)) $(tree_pss "$pid")" >>"$work/$label.samples"
  grep -E 'failed|no task to complete' "$run/test.log" | sort | uniq -c | sed "s/^/$label: /" >&2
  echo "$label: $(grep -c '^inspiration-canvas shown$' "$run/test.log") whiteboards and" \
    "$(grep -c '^inspiration-main shown$' "$run/test.log") libraries shown," \
    "$(sqlite3 "$db" 'SELECT count(*) FROM inspiration') ideas captured," \
    "$(sqlite3 "$db" 'SELECT count(*) FROM tasks') tasks added, $(sqlite3 "$db" 'SELECT count(*) FROM tasks WHERE is_completed') completed"
  stop "$pid"
  return 0
}

# The run's figures: its samples in MB (PSS/private), its last sample, and
# its growth over the second half of the turns (a line fitted through its
# samples), in MB per ten minutes.
summary() {  # summary label
  awk -v label="$1" '
    { t[NR] = $1; kb[NR] = $2; own[NR] = $3 }
    END {
      line = label " PSS/private (s:MB):"
      for (i = 1; i <= NR; i++) line = line sprintf(" %d:%.0f/%.0f", t[i], kb[i] / 1024, own[i] / 1024)
      print line
      # A least-squares line through the samples of the second half of the turns.
      turns_end = NR - 1; mid = int((turns_end + 1) / 2)
      n = 0; st = 0; sk = 0; so = 0; stt = 0; stk = 0; sto = 0
      for (i = mid; i <= turns_end; i++) {
        n++; st += t[i]; sk += kb[i]; so += own[i]; stt += t[i] * t[i]; stk += t[i] * kb[i]; sto += t[i] * own[i]
      }
      d = n * stt - st * st
      slope = (n > 1 && d > 0) ? (n * stk - st * sk) / d / 1024 * 600 : 0
      slope_own = (n > 1 && d > 0) ? (n * sto - st * so) / d / 1024 * 600 : 0
      printf "%s: last %.0f MB PSS, %.0f MB private after %d s (%.0f MB PSS as the turns ended); second half of the turns %+.1f MB PSS, %+.1f MB private per 10 min\n",
        label, kb[NR] / 1024, own[NR] / 1024, t[NR], kb[turns_end] / 1024, slope, slope_own
    }' "$work/$1.samples"
}

echo "a long day: $turns turns, memory every $every s, $idle s idle at the end (load average $(cut -d' ' -f1-3 /proc/loadavg))"
day light light || exit 1
echo "light done (load average $(cut -d' ' -f1 /proc/loadavg))"
day "$skin" "skin:$skin" || exit 1
echo "$skin done (load average $(cut -d' ' -f1 /proc/loadavg))"
summary light
summary "$skin"
read -r _ light_kb light_own < <(tail -1 "$work/light.samples")
read -r _ skin_kb skin_own < <(tail -1 "$work/$skin.samples")
awk -v s="$skin_kb" -v l="$light_kb" -v so="$skin_own" -v lo="$light_own" -v name="$skin" 'BEGIN {
  printf "%s at the end of the day: %.2fx the light run'"'"'s PSS (%+.0f MB), %.2fx its private memory (%+.0f MB); goal: at most about +100 MB, and not growing\n",
    name, s / l, (s - l) / 1024, so / lo, (so - lo) / 1024 }'
