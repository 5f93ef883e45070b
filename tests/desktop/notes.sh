#!/usr/bin/env bash
# Desktop test of the sticky notes in the real program: five open and a sixth
# is refused; a task ticked in a note is ticked in the widget; a note moved,
# resized and narrowed to a list comes back so after a restart.
set -uo pipefail
name=notes
source "$(dirname "$0")/lib.sh"
export TZ=UTC

today="$(date +%F)"
"$invoke_bin" create_task "{\"input\":{\"title\":\"Ticked in a note\",\"due_date\":\"$today\",\"category\":\"personal\"}}" \
  >/dev/null

note_windows() { xdotool search --onlyvisible --name '^轻便签$' 2>/dev/null; }
notes_on_screen() { [ "$(note_windows | wc -l)" -eq "$1" ]; }
geometry_of() { eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)"; echo "$X $Y $WIDTH $HEIGHT"; }
# The window of note-1: the rightmost note, where it opens without a stored place.
rightmost_note() {
  for w in $(note_windows); do echo "$(geometry_of "$w") $w"; done | sort -n -k1 | tail -n1 | awk '{print $5}'
}
note_record() {  # note_record label: its stored record
  sqlite3 "$data_dir/data.db" "SELECT value FROM settings WHERE key = 'note_windows'" |
    node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>{const n=JSON.parse(s||"[]").find(r=>r.label===process.argv[1]);console.log(n?JSON.stringify(n):"")})' "$1"
}
record_field_is() { [ "$(note_record "$1" | node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>console.log(JSON.parse(s)[process.argv[1]]))' "$2")" = "$3" ]; }

start_program "$here/notes_probe.js"
win="$(wait_for_window '^Velquist$')"
check "the widget appears" test -n "$win"
[ -n "$win" ] || finish

check "five notes open" wait_for_log '^main open 5 ok$' 20
check "a sixth gets the error" wait_for_log '^main open 6 failed 便签最多同时开 5 个，请先关闭部分便签$' 10
check "five note windows are on screen" wait_until 20 notes_on_screen 5
check "every note's page has loaded" wait_until 10 bash -c "[ \$(grep -c '^note-[1-5] note ready' '$VELQUIST_TEST_LOG') -eq 5 ]"
sleep 1
check "no sixth note window ($(note_windows | wc -l))" notes_on_screen 5

check "a task is ticked in note-1" wait_for_log '^note-1 ticked$' 15
check "... and shows ticked in the widget" wait_for_log '^main seeded task ticked in the widget$' 15
check "... and is stored as done" \
  test "$(sql "SELECT is_completed FROM tasks WHERE title = 'Ticked in a note'")" = "1"
check "note-1 narrows itself to the personal list" wait_for_log '^note-1 scope personal$' 15
check "... stored in its record" wait_until 5 record_field_is note-1 scope cat:personal
screenshot "$artifacts/notes-five.png"

# Resize and move note-1 by its head, as a user does.
n1="$(rightmost_note)"
xdotool windowsize "$n1" 240 250
sleep 0.5
wait_for_log '^note-1 head at ' 10
read -r hx hy < <(grep -m1 '^note-1 head at ' "$VELQUIST_TEST_LOG" | awk '{print $4, $5}')
read -r nx ny _ _ <<<"$(geometry_of "$n1")"
drag_begun() { grep -q '^note-1 drag begun$' "$VELQUIST_TEST_LOG"; }
for attempt in 1 2; do
  sx=$((nx + hx)) sy=$((ny + hy))
  xdotool mousemove "$sx" "$sy" mousedown 1
  wait_until 5 drag_begun && break
  xdotool mouseup 1
  sleep 0.5
done
sleep 0.2
for step in $(seq 1 10); do
  xdotool mousemove $((sx - 60 * step)) $((sy + 25 * step))
  sleep 0.05
done
sleep 0.3
xdotool mouseup 1
check "the head press starts the window's move" drag_begun
moved_away() { read -r x _ _ _ <<<"$(geometry_of "$n1")"; [ "$x" -lt "$nx" ]; }
check "note-1 follows the pointer" wait_until 5 moved_away
read -r gx gy gw gh <<<"$(geometry_of "$n1")"
echo "# note-1 after the drag: $gx $gy $gw $gh"
stored_place() { record_field_is note-1 x "$gx" && record_field_is note-1 y "$gy"; }
check "its place is stored once it rests" wait_until 10 stored_place
check "... with its height" record_field_is note-1 h 250

# Quit through app_exit and start again on the same data.
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win" >/dev/null 2>&1
xdotool key --clearmodifiers ctrl+shift+F12
wait_for_exit 10
check "the program ends with code 0 (got ${code:-still running})" test "$code" = "0"

cp "$work/stderr.log" "$artifacts/notes-first-run-stderr.log" 2>/dev/null
: >"$VELQUIST_TEST_LOG"
start_program "$here/notes_probe.js"
win="$(wait_for_window '^Velquist$')"
check "after a restart the five notes come back, and no more" wait_until 20 notes_on_screen 5
check "... without the widget opening any" wait_for_log '^main notes open at start 5$' 10
at_its_place() {
  for w in $(note_windows); do [ "$(geometry_of "$w")" = "$gx $gy $gw $gh" ] && return 0; done
  return 1
}
check "note-1 reopens at its place and size ($gx $gy $gw $gh)" wait_until 10 at_its_place
check "... with its list" wait_for_log '^note-1 note ready head 今天 [0-9]*/[0-9]*|个人$' 15
screenshot "$artifacts/notes-restart.png"

cp "$work/stderr.log" "$artifacts/notes-stderr.log" 2>/dev/null
cp "$VELQUIST_TEST_LOG" "$artifacts/notes-page.log" 2>/dev/null
finish
