#!/usr/bin/env bash
# Desktop test of skins and pets in the real program: the widget opens the
# skin store; a skin applied there with a click re-themes the widget and a
# second window at once, is stored, and is still on after a restart (its web
# process painting the layers on the CPU); parked, the pet stands in for the
# tab and a click on it brings the widget out.
# The views composite (backdrop-filter blurs) only under a skin: a blur
# fixture on the widget stays sharp in the plain theme, and blurs once the
# skin is applied and when the program starts with it. Under the skin, a
# focused field's caret blinks, rests drawn once the desktop's blink timeout
# has passed without input (each blink redraws the composited view), and a
# key sets it blinking again.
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
# The desktop's caret blink timeout, shorter than GTK's 10 s: the caret rests after it.
mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
printf '[Settings]\ngtk-cursor-blink-timeout=3\n' >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
preset language '"zh"' theme '"light"'
sed "s|@PARAMS@|{\"phase\":1}|" "$here/skins_probe.js" >"$work/probe1.js"
sed "s|@PARAMS@|{\"phase\":2}|" "$here/skins_probe.js" >"$work/probe2.js"
sed "s|@PARAMS@|{\"phase\":3}|" "$here/skins_probe.js" >"$work/probe3.js"
ms() { echo $(( $(date +%s%N) / 1000000 )); }
# The grey spread (0 flat .. 0.5 black and white stripes) of a 24 px square
# of the screen at the widget page's last reported blur fixture.
fixture_spread() {  # fixture_spread label window screenshot
  local fx fy
  read -r _ _ _ _ fx fy < <(grep "^$1 frost fixture at " "$VELQUIST_TEST_LOG" | tail -1)
  eval "$(xdotool getwindowgeometry --shell "$2")"
  convert "$3" -crop "24x24+$((X + fx - 12))+$((Y + fy - 12))" -colorspace gray -format '%[fx:standard_deviation]' info:
}
sharp() { awk -v s="$1" 'BEGIN { exit !(s > 0.3) }'; }
blurred() { awk -v s="$1" 'BEGIN { exit !(s < 0.15) }'; }
# A window's page reports its blur fixture first: the window's newest page,
# the one after the switch to compositing, has said the text when that is
# the window's last line of the two, and the fixture was reported twice.
newest_page_says() {  # newest_page_says label text
  [ "$(grep -c "^$1 frost fixture at " "$VELQUIST_TEST_LOG")" -ge 2 ] &&
    [ "$(grep -E "^$1 (frost fixture at |$2\$)" "$VELQUIST_TEST_LOG" | tail -1)" = "$1 $2" ]
}
stop_program() {  # ends the program, killed if it has not ended 10 s after being asked
  kill "$app" 2>/dev/null
  wait_for_exit 10
  [ -n "$code" ] || { kill -KILL "$app" 2>/dev/null; wait "$app" 2>/dev/null; }
}

start_program "$work/probe1.js"
win="$(wait_for_window '^Velquist$')"
check "the widget appears" test -n "$win"
[ -n "$win" ] || finish
if wait_for_log '^main frost fixture at ' 30; then
  # A loaded machine may paint the fixture a moment after the page placed it
  # (the square is flat until then); a composited view would blur it for good.
  plain_sharp() {
    screenshot "$artifacts/skins-plain.png"
    spread="$(fixture_spread main "$win" "$artifacts/skins-plain.png")"
    sharp "$spread"
  }
  wait_until 15 plain_sharp
  check "the plain theme does not composite: the fixture stays sharp (spread $spread)" sharp "$spread"
else
  check "the widget shows the blur fixture" false
fi
check "the widget asks for the skin store" wait_for_log '^main store asked for$' 30
store="$(wait_for_window '^皮肤商店$')"
check "the skin store window appears, titled in the interface language" test -n "$store"
check "a second widget window watches" wait_for_log '^watch-2 skin none$' 30
watch="$(wait_for_window '^watch-2$')"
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
  # How long it took is for the reader, not a check: a busy machine is slow.
  echo "every window changed $(( $(ms) - clicked )) ms after the click"
  # The switch to compositing gives each window a fresh page, which starts
  # over: only the newest page's lines count.
  check "the pet is drawn over the widget's panel" wait_until 60 newest_page_says main 'pet drawn over the panel'
  screenshot "$artifacts/skins-applied.png"
  # The switch to compositing takes the web process a moment (seconds with
  # software GL on a busy machine); then every view shows it, a still page
  # (the second window) as well as the widget with its moving pet.
  fixture_blurs() {
    screenshot "$artifacts/skins-applied-frost.png"
    spread="$(fixture_spread main "$win" "$artifacts/skins-applied-frost.png")"
    still="$(fixture_spread watch-2 "$watch" "$artifacts/skins-applied-frost.png")"
    both_blurred
  }
  both_blurred() { blurred "$spread" && blurred "$still"; }
  blur_from=$(ms)
  until fixture_blurs || [ $(( $(ms) - blur_from )) -gt 30000 ]; do sleep 0.5; done
  check "the skin turns compositing on: both windows' fixtures blur within 30 s ($(( $(ms) - blur_from )) ms; spread $spread, $still)" \
    both_blurred
fi
check "the skin is stored" test "$(sql "SELECT value FROM settings WHERE key = 'theme'")" = '"skin:pet-giraffe"'
margins="$(sql "SELECT value FROM settings WHERE key = 'decor_margins'")"
check "the widget keeps room for the pet ($margins)" grep -Eq '^\[76(\.0)?,30(\.0)?,40(\.0)?,30(\.0)?\]$' <<<"$margins"
if [ -n "$watch" ] && wait_until 30 newest_page_says watch-2 'ready to end' && wait_until 30 newest_page_says main 'pet drawn over the panel'; then
  check "left alone, the second window's pet lies still" grep -q '^watch-2 pet lies still$' "$VELQUIST_TEST_LOG"
  eval "$(xdotool getwindowgeometry --shell "$watch")"
  xdotool mousemove $((X + 160)) $((Y + 380)) click 1
  check "the pointer coming wakes it" wait_for_log '^watch-2 pet wakes, [1-9][0-9]* motions$' 10
fi
wait_for_exit 15
check "the program quits from the page (got ${code:-still running})" test "$code" = "0"
[ -n "$code" ] || stop_program

# Second start, parked at the right edge: the skin is still on and the pet
# stands in the tab's place; the pointer on its head and a click bring the
# widget out for good. (The pointer arriving slides the widget out before the
# click lands; that the click itself undocks is the pages' end-to-end test.)
preset parked_edge '"right"' pos_y 200
# The first start's page showed the fixture again in its fresh view: only
# this start's fixture counts.
fixtures_before="$(grep -c '^main frost fixture at ' "$VELQUIST_TEST_LOG")"
start_program "$work/probe2.js"
win="$(wait_for_window '^Velquist$')"
check "the widget appears again" test -n "$win"
[ -n "$win" ] || finish
check "the skin survives the restart" wait_for_log '^main skin at start pet-giraffe$' 30
# Skia on GL kept memory for every mode switch and window shown under a skin:
# the web process paints the composited views' layers on the CPU.
web_process_environment() {
  local child
  for child in $(cat /proc/"$app"/task/*/children 2>/dev/null); do
    [ "$(cat /proc/"$child"/comm 2>/dev/null)" = WebKitWebProces ] && tr '\0' '\n' <"/proc/$child/environ"
  done
}
check "the web process paints the composited layers on the CPU" \
  grep -qx 'WEBKIT_SKIA_ENABLE_CPU_RENDERING=1' <(web_process_environment)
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
  # A loaded window manager may hand the focus over late.
  widget_active() { [ "$(xdotool getactivewindow)" = "$win" ]; }
  out_and_active() { [ "$WIDTH" -ge 320 ] && widget_active; }
  wait_until 5 widget_active
  eval "$(xdotool getwindowgeometry --shell "$win")"
  check "... and stays out, focused, once the pointer has left (width $WIDTH, active $(xdotool getactivewindow))" \
    out_and_active
  screenshot "$artifacts/skins-undocked.png"
  if wait_until 10 sh -c "[ \$(grep -c '^main frost fixture at ' '$VELQUIST_TEST_LOG') -gt $fixtures_before ]"; then
    screenshot "$artifacts/skins-restarted-frost.png"
    spread="$(fixture_spread main "$win" "$artifacts/skins-restarted-frost.png")"
    check "started with a skin, the views composite: the fixture blurs (spread $spread)" blurred "$spread"
  else
    check "the widget shows the blur fixture again" false
  fi
  if wait_for_log '^main caret at ' 10; then
    read -r _ _ _ cx cy < <(grep -m1 '^main caret at ' "$VELQUIST_TEST_LOG")
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove $((X + cx + 40)) $((Y + cy)) click 1 mousemove 600 600
    # The mean grey of a few screenshots of the caret's place, 0.3 s apart
    # (a blink shows and hides it for 0.6 s each).
    caret_greys() {
      local i
      for i in 1 2 3 4 5 6 7 8; do
        import -window root -crop "16x20+$((X + cx - 8))+$((Y + cy - 10))" png:- 2>/dev/null |
          convert png:- -colorspace gray -format '%[fx:mean]\n' info:
        sleep 0.3
      done
    }
    greys_seen() { greys="$(caret_greys | sort -gu | tr '\n' ' ')"; }
    blinking() { greys_seen && [ "$(wc -w <<<"$greys")" -ge 2 ]; }
    resting() { greys_seen && [ "$(wc -w <<<"$greys")" -eq 1 ]; }
    # Each look takes seconds: tries counts looks, not the waits' 50 ms steps.
    tries() {  # tries n command...
      local n=$(($1 * patience))
      shift
      for _ in $(seq "$n"); do "$@" && return 0; done
      return 1
    }
    check "a click in the \"add a task\" line sets its caret blinking" tries 3 blinking
    echo "# greys seen: $greys"
    drawn_grey="${greys%% *}"  # the darkest: the caret drawn
    check "left alone past the desktop's blink timeout, the caret rests" tries 8 resting
    check "... drawn (grey ${greys% }, with the caret $drawn_grey)" test "${greys% }" = "$drawn_grey"
    xdotool type a
    check "a key sets it blinking again" tries 3 blinking
    echo "# greys seen: $greys"
  else
    check "the widget shows where its caret is" false
  fi
fi
stop_program

# Third start: twenty theme switches in a row, each in or out of a skin
# (every one changes the views' compositing, and each is checked). No web process may crash, and the widget
# shows its page after each. Then the web process is made to crash: the
# page comes back, and no window is left shown empty.
# Away from the edges, not parked: the whole page is on the screen.
preset theme '"light"' parked_edge '"none"' pos_x 300 pos_y 200
cp "$work/stderr.log" "$artifacts/skins-stderr-2.log" 2>/dev/null
run3_from="$(wc -l <"$VELQUIST_TEST_LOG")"
start_program "$work/probe3.js"
win="$(wait_for_window '^Velquist$')"
check "the widget appears a third time" test -n "$win"
[ -n "$win" ] || finish
web_processes() { pgrep -P "$app" -f WebKitWebProcess | sort; }
check "twenty switches go through, each shown" wait_for_log '^main switches done$' 400
echo "# switches shown: $(grep -c '^main switch [0-9]* shown$' "$VELQUIST_TEST_LOG")"
check "no web process crashed in the switches" sh -c "! grep -q 'stopped (' '$work/stderr.log'" ||
  grep -B3 'stopped (' "$work/stderr.log" | sed 's/^/#   /'
screenshot "$artifacts/skins-switched.png"
drawn() {  # drawn file: the widget's own image, once it shows a painted page
  import -window "$win" "$1" 2>/dev/null && [ "$(colours_of "$1")" -gt 16 ]
}
check "the widget is not blank after the switches" wait_until 10 drawn "$work/switched.png"
# Back in a plain theme, nothing composites any more (a skin's cost must not
# stay behind it).
spread="$(fixture_spread main "$win" "$artifacts/skins-switched.png")"
check "back in a plain theme, the views no longer composite: the fixture is sharp (spread $spread)" sharp "$spread"
mapped_before="$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | sort | tr '\n' ' ')"
# Every page of this start, with how often it has loaded so far.
pages="$(tail -n +$((run3_from + 1)) "$VELQUIST_TEST_LOG" | sed -n 's/^\([a-z0-9-]*\) page-loaded$/\1/p' | sort -u)"
loads() { grep -c "^$1 page-loaded\$" "$VELQUIST_TEST_LOG"; }
declare -A loads_before
for page in $pages; do loads_before[$page]="$(loads "$page")"; done
reloaded() { local page; for page in $pages; do [ "$(loads "$page")" -gt "${loads_before[$page]}" ] || return 1; done; }
# SIGKILL, not SIGSEGV: the web process's JavaScript engine handles SIGSEGV
# itself and lives on after one sent from outside.
crashed="$(web_processes)"
check "the web process is there to crash" test -n "$crashed"
for p in $crashed; do kill -KILL "$p"; done
check "the crash is seen" wait_for_err 'stopped (crashed)' 30
check "every page comes back ($(echo $pages))" wait_until 60 reloaded
check "a new web process runs" wait_until 30 sh -c "[ -n \"\$(pgrep -P $app -f WebKitWebProcess)\" ]"
check "the widget is drawn again after the crash" wait_until 10 drawn "$artifacts/skins-after-crash.png"
mapped_after="$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | sort | tr '\n' ' ')"
check "no other window is shown after the crash ($mapped_before/$mapped_after)" test "$mapped_before" = "$mapped_after"
stop_program
grep '^[a-z0-9-]* failed' "$VELQUIST_TEST_LOG"

cp "$work/stderr.log" "$artifacts/skins-stderr.log" 2>/dev/null
cp "$VELQUIST_TEST_LOG" "$artifacts/skins-page.log" 2>/dev/null
finish
