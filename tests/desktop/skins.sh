#!/usr/bin/env bash
# Desktop test of skins and pets in the real program: the widget opens the
# skin store; a skin applied there with a click re-themes the widget and a
# second window at once, is stored, and is still on after a restart; parked,
# the pet stands in for the tab and a click on it brings the widget out.
set -uo pipefail
name=skins
source "$(dirname "$0")/lib.sh"

preset() {  # preset key json-value...
  sqlite3 "$data_dir/data.db" "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)"
  while [ $# -gt 1 ]; do
    sqlite3 "$data_dir/data.db" "INSERT INTO settings (key, value) VALUES ('$1', '$2') ON CONFLICT(key) DO UPDATE SET value = excluded.value"
    shift 2
  done
}
mkdir -p "$data_dir"
preset language '"zh"' theme '"light"'
sed "s|@PARAMS@|{\"phase\":1}|" "$here/skins_probe.js" >"$work/probe1.js"
sed "s|@PARAMS@|{\"phase\":2}|" "$here/skins_probe.js" >"$work/probe2.js"
ms() { echo $(( $(date +%s%N) / 1000000 )); }

start_program "$work/probe1.js"
win="$(wait_for_window '^Velquist$')"
check "the widget appears" test -n "$win"
[ -n "$win" ] || finish
check "the widget asks for the skin store" wait_for_log '^main store asked for$' 30
store="$(wait_for_window '^皮肤商店$')"
check "the skin store window appears, titled in the interface language" test -n "$store"
check "a second widget window watches" wait_for_log '^watch-2 skin none$' 30
check "the store shows where to apply the giraffe" wait_for_log '^skin-store apply at ' 30
if [ -n "$store" ]; then
  read -r _ _ _ ax ay < <(grep -m1 '^skin-store apply at ' "$VELQUIST_TEST_LOG")
  xdotool windowactivate --sync "$store" >/dev/null 2>&1
  sleep 0.3
  # The page's own corner: the store has a frame, and the page lies inside it.
  X="$(xwininfo -id "$store" | awk '/Absolute upper-left X/ {print $4}')"
  Y="$(xwininfo -id "$store" | awk '/Absolute upper-left Y/ {print $4}')"
  screenshot "$artifacts/skins-store.png"
  # A busy machine may paint the new window a moment after it shows: a user
  # clicks again when nothing happened.
  for _ in 1 2 3; do
    sleep 1
    clicked=$(ms)
    xdotool mousemove $((X + ax)) $((Y + ay)) click 1
    wait_for_log '^skin-store skin pet-giraffe$' 5 && break
  done
  check "the store itself takes the skin" wait_for_log '^skin-store skin pet-giraffe$' 10
  check "the widget takes it" wait_for_log '^main skin pet-giraffe$' 10
  check "the second window takes it" wait_for_log '^watch-2 skin pet-giraffe$' 10
  took=$(( $(ms) - clicked ))
  check "every window changed within 2 s of the click (${took} ms)" test "$took" -lt 2000
  check "the pet is drawn over the widget's panel" wait_for_log '^main pet drawn over the panel$' 10
  screenshot "$artifacts/skins-applied.png"
fi
check "the skin is stored" test "$(sql "SELECT value FROM settings WHERE key = 'theme'")" = '"skin:pet-giraffe"'
margins="$(sql "SELECT value FROM settings WHERE key = 'decor_margins'")"
check "the widget keeps room for the pet ($margins)" grep -Eq '^\[76(\.0)?,30(\.0)?,40(\.0)?,30(\.0)?\]$' <<<"$margins"
wait_for_exit 15
check "the program quits from the page (got ${code:-still running})" test "$code" = "0"
[ -n "$code" ] || { kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; }

# Second start, parked at the right edge: the skin is still on and the pet
# stands in the tab's place; the pointer on its head and a click bring the
# widget out for good. (The pointer arriving slides the widget out before the
# click lands; that the click itself undocks is the pages' end-to-end test.)
preset parked_edge '"right"' pos_y 200
start_program "$work/probe2.js"
win="$(wait_for_window '^Velquist$')"
check "the widget appears again" test -n "$win"
[ -n "$win" ] || finish
check "the skin survives the restart" wait_for_log '^main skin at start pet-giraffe$' 30
check "parked, the pet is drawn in the tab's place" wait_for_log '^main pet head at ' 30
if grep -q '^main pet head at ' "$VELQUIST_TEST_LOG"; then
  xdotool mousemove 600 600
  xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/ {print $4}')" 2>/dev/null
  sleep 1
  screenshot "$artifacts/skins-parked.png"
  read -r _ _ _ _ hx hy < <(grep -m1 '^main pet head at ' "$VELQUIST_TEST_LOG")
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + hx)) $((Y + hy)) click 1
  check "the parked pet takes the pointer" wait_for_log '^main pointer on the pet$' 5
  check "the widget comes out of its edge" wait_for_log '^main widget out$' 10
  xdotool mousemove 600 600
  sleep 1.5
  eval "$(xdotool getwindowgeometry --shell "$win")"
  check "... and stays out, focused, once the pointer has left (width $WIDTH)" \
    sh -c "[ $WIDTH -ge 320 ] && [ \"\$(xdotool getactivewindow)\" = $win ]"
  screenshot "$artifacts/skins-undocked.png"
fi
grep '^[a-z0-9-]* failed' "$VELQUIST_TEST_LOG"

cp "$work/stderr.log" "$artifacts/skins-stderr.log" 2>/dev/null
cp "$VELQUIST_TEST_LOG" "$artifacts/skins-page.log" 2>/dev/null
finish
