#!/usr/bin/env bash
# Desktop test of the idea windows in the real program: the library window
# shows once its page is there and gets an idea to locate that was asked for
# before it existed; files, a link and an address as text dragged from another
# program arrive as drop steps, which its page files; its place survives a
# restart; closing hides it; quick capture opens beside the pointer, stores a
# line and hides; the whiteboard window opens on the canvas asked for, and
# follows a second ask.
set -uo pipefail
name=idea_windows
source "$(dirname "$0")/lib.sh"
# What the program and its pages said, kept for a failed run.
keep_logs() { cp "$work/stderr.log" "$artifacts/idea-windows-stderr.log" 2>/dev/null; cp "$VELQUIST_TEST_LOG" "$artifacts/idea-windows-pages.log" 2>/dev/null; }

# The idea to locate is in the store before the program starts.
"$invoke_bin" idea_create_composite '{"title":"Located idea","content":"","paths":[],"urls":[]}' >/dev/null
locate_id="$(sql "SELECT id FROM inspiration WHERE title = 'Located idea'")"
# Two canvases for the whiteboard window to show.
canvas_id() { "$invoke_bin" canvas_create "{\"title\":\"$1\"}" | tail -n1 | node -e '
  let t = ""; process.stdin.on("data", (d) => (t += d)).on("end", () => process.stdout.write(JSON.parse(t).value?.id ?? ""));'; }
canvas_a="$(canvas_id 画布甲)" canvas_b="$(canvas_id 画布乙)"
sed -e "s/@LOCATE_ID@/$locate_id/" -e "s/@CANVAS_A@/$canvas_a/" -e "s/@CANVAS_B@/$canvas_b/" \
  "$here/idea_windows_probe.js" >"$work/probe.js"
state_file="$data_dir/inspiration/window.json"
mkdir -p "$work/files"
echo one >"$work/files/one.txt"
echo two >"$work/files/two words.txt"

start_program "$work/probe.js"
check "the widget appears" test -n "$(wait_for_window '^Velquist$')"
lib="$(wait_for_window '^灵感库$')"
check "the library window appears" test -n "$lib"
[ -n "$lib" ] || { keep_logs; finish; }
check "... with its page" wait_for_log '^inspiration-main ready$' 10
check "the idea asked for before the page listened is located" wait_for_log "^inspiration-main locate $locate_id\$" 10
# The page files what was dropped: into the idea it shows, or a new one when
# a slow machine's press has landed on the library and closed the editor.
filed() {  # filed column value: one idea attachment has that value
  [ "$(sql "SELECT count(*) FROM inspiration_attachment WHERE $1 = '$2'")" = 1 ]
}
both_files() { filed source_path "$work/files/one.txt" && filed source_path "$work/files/two words.txt"; }

eval "$(xdotool getwindowgeometry --shell "$lib")"
tx=$((X + WIDTH / 2)) ty=$((Y + HEIGHT / 2))
drag_files "$tx" "$ty" "$work/files/one.txt" "$work/files/two words.txt"
check "a file drag enters with its paths" \
  wait_for_log "^inspiration-main drop enter $work/files/one.txt|$work/files/two words.txt\$" 10
check "... moves over without them" wait_for_log '^inspiration-main drop over$' 5
check "... and drops with them" \
  wait_for_log "^inspiration-main drop drop $work/files/one.txt|$work/files/two words.txt\$" 10
check "... which the page files" wait_until 10 both_files
drag_files "$tx" "$ty" --link "https://example.org/page" "Example page"
check "a browser's link drops with its address" wait_for_log '^inspiration-main drop drop https://example.org/page$' 10
check "... which the page files as a link" wait_until 10 filed url https://example.org/page
# A window manager can leave the window believing it is elsewhere; the window
# sets that right, or drops from other programs would miss it.
wrong_place "$lib" 0 0
sleep 1
drag_files "$tx" "$ty" --text "https://example.net/x and more words"
check "text starting with an address drops as that address" \
  wait_for_log '^inspiration-main drop drop https://example.net/x$' 10
check "... which the page files as a link" wait_until 10 filed url https://example.net/x
check "the window still shows our page after the drops" test -n "$(xdotool search --onlyvisible --name '^灵感库$')"
# A navigation to a dropped file would load the page again and say "ready" twice.
check "no drop made the window load anything" test "$(grep -c '^inspiration-main ready$' "$VELQUIST_TEST_LOG")" -eq 1

# Moved by the window manager: window.json follows within about a second.
saved_key() { node -e 'try{const v=JSON.parse(require("fs").readFileSync(process.argv[1],"utf8"))[process.argv[2]];console.log(v ?? "")}catch{console.log("")}' "$state_file" "$1"; }
saved_near() { local v; v="$(saved_key "$1")"; [ -n "$v" ] && [ "$(( v - $2 ))" -ge -40 ] && [ "$(( v - $2 ))" -le 40 ]; }
xdotool windowmove --sync "$lib" 150 90
check "window.json follows a move" wait_until 3 saved_near x 150
saved="$(saved_key x)"

xdotool windowactivate --sync "$lib" key --clearmodifiers alt+F4 2>/dev/null
check "closing hides the library window" wait_until 5 bash -c "[ -z \"\$(xdotool search --onlyvisible --name '^灵感库$')\" ]"
check "... and the program runs on" kill -0 "$app"
xdotool key alt+g
check "the library shortcut shows it again" test -n "$(wait_for_window '^灵感库$')"

# Quick capture beside the pointer.
quick_hidden() { [ -z "$(xdotool search --onlyvisible --name '^灵感录入$')" ]; }
xdotool mousemove 300 300 key alt+c
quick="$(wait_for_window '^灵感录入$')"
check "quick capture opens on its shortcut" test -n "$quick"
if [ -n "$quick" ]; then
  eval "$(xdotool getwindowgeometry --shell "$quick")"
  check "... 420 × 54 next to the pointer ($X,$Y ${WIDTH}x$HEIGHT)" \
    test "$WIDTH" -eq 420 -a "$HEIGHT" -eq 54 -a "$X" -ge 300 -a "$X" -le 330 -a "$Y" -ge 300 -a "$Y" -le 330
  check "... and its page focuses the line" wait_for_log '^inspiration-quick input-focused$' 10
  xdotool type --delay 20 "A line for later"
  xdotool key Return
  check "... stores the line as an idea" \
    wait_until 5 bash -c "[ \"\$(sqlite3 '$data_dir/data.db' \"SELECT count(*) FROM inspiration WHERE 'A line for later' IN (title, content)\")\" = 1 ]"
  check "... and hides" wait_until 5 quick_hidden
  xdotool key alt+c
  check "quick capture shows again" test -n "$(wait_for_window '^灵感录入$')"
  xdotool windowactivate --sync "$lib" 2>/dev/null
  check "... and hides when it loses the focus" wait_until 5 quick_hidden
  # Dismissed by Escape and summoned again, it takes every key typed and
  # Escape again, round after round: an Escape the page left unhandled went
  # back to the window already hidden, and the first key of the next summon
  # was lost.
  for round in 1 2 3; do
    xdotool key alt+c
    check "round $round: quick capture shows" test -n "$(wait_for_window '^灵感录入$')"
    sleep 1
    xdotool key Escape
    check "... Escape hides it" wait_until 5 quick_hidden
    xdotool key alt+c
    check "... it shows again" test -n "$(wait_for_window '^灵感录入$')"
    sleep 3
    xdotool type --delay 20 "note $round"
    check "... the line holds every key typed" wait_for_log "^inspiration-quick value note $round\$" 5
    xdotool key Escape
    check "... and Escape hides it again" wait_until 5 quick_hidden
  done
fi
screenshot "$artifacts/idea-windows.png"

# A restart: the library comes back where it was left.
cp "$work/stderr.log" "$artifacts/idea-windows-first-run-stderr.log" 2>/dev/null
kill "$app"
wait "$app" 2>/dev/null
start_program "$work/probe.js"
lib="$(wait_for_window '^灵感库$')"
check "the library window opens again after a restart" test -n "$lib"
if [ -n "$lib" ]; then
  eval "$(xdotool getwindowgeometry --shell "$lib")"
  check "... where it was left (x $X, saved $saved)" test "$(( X - saved ))" -ge -40 -a "$(( X - saved ))" -le 40
  # The whiteboard window: built on the first ask, it takes the canvas asked
  # for while it loaded; asked again while open, it is told the new one. Its
  # title ends in its name once the page puts the canvas's title before it.
  xdotool windowactivate --sync "$lib" key F9 2>/dev/null
  check "the whiteboard window appears" test -n "$(wait_for_window '灵感画布$')"
  check "... on the canvas asked for" wait_for_log "^inspiration-canvas canvas $canvas_a\$" 10
  check "... and opens the next one asked for while it is open" wait_for_log "^inspiration-canvas canvas $canvas_b\$" 10
  check "... in the same window" test "$(xdotool search --onlyvisible --name '灵感画布$' | wc -l)" -eq 1
fi
keep_logs
finish
