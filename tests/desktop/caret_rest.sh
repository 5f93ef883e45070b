#!/usr/bin/env bash
# Desktop test of keys typed as a focused field's caret goes to rest: with
# the desktop's blink timeout at 1 s the caret rests 1.1 s after the last
# key, click or focus. Into the widget's "add a task" line, the task
# editor's title, the planner's search and the idea editor's text (light; the
# first two under a skin too), a word follows each pause of a table around
# that moment, and a marker follows the last: every key must land, in order,
# and the field still take keys after.
set -uo pipefail
name=caret_rest
source "$(dirname "$0")/lib.sh"

mkdir -p "$data_dir" "$XDG_CONFIG_HOME/gtk-3.0"
printf '[Settings]\ngtk-cursor-blink-timeout=1\n' >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
"$invoke_bin" idea_create_composite '{"title":"Rest","content":"","paths":[],"urls":[]}' >/dev/null 2>&1
check "an idea to open" test -n "$(sql "SELECT id FROM inspiration WHERE title = 'Rest'")"
preset() {  # preset key json-value...
  while [ $# -gt 1 ]; do
    sql "INSERT INTO settings (key, value) VALUES ('$1', '$2') ON CONFLICT(key) DO UPDATE SET value = excluded.value" >/dev/null
    shift 2
  done
}
# Seconds after a word typed; the caret rests at 1.1 s, and the words of the
# old fault went missing in the two frames after it.
pauses=(0.95 1.02 1.06 1.1 1.13 1.16 1.2 1.27 1.4)
words=(ab cd ef gh ij kl mn op rs)

type_across_rests() {  # type_across_rests theme window field
  local theme="$1" window="$2" field="$3" i expected=go
  if ! wait_for_log "^[a-z-]* field $field ready\$" 30; then
    check "$theme: the $field field is open and focused" false
    return
  fi
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  sleep 0.3
  xdotool type go
  for i in "${!pauses[@]}"; do
    sleep "${pauses[i]}"
    xdotool type "${words[i]}"
    expected+="${words[i]}"
  done
  sleep 1.6
  xdotool type qed
  expected+=qed
  check "$theme: every key typed across the rest lands in the $field field, the marker after them" \
    wait_for_log "^[a-z-]* value $field \"$expected\"\$" 10 ||
    echo "#   typed $expected; the field had $(grep " value $field " "$VELQUIST_TEST_LOG" | tail -n1 | cut -d' ' -f4-)"
}

for theme in light skin:nature-lakeside; do
  preset theme "\"$theme\"" language '"zh"'
  : >"$VELQUIST_TEST_LOG"
  start_program "$here/caret_rest_probe.js"
  win="$(wait_for_window '^Velquist$')"
  check "$theme: the widget appears" test -n "$win"
  [ -n "$win" ] || finish
  type_across_rests "$theme" "$win" add-line
  xdotool key alt+t
  type_across_rests "$theme" "$win" task-title
  # Under the skin, the fields of the widget's own window: a planner and a
  # library window composited too take the machine's time for no new case.
  if [ "$theme" = light ]; then
    if wait_for_log '^main planner open$' 30; then
      xdotool windowactivate --sync "$win" >/dev/null 2>&1
      xdotool key ctrl+f
    fi
    type_across_rests "$theme" "$win" planner-search
    library="$(wait_for_window '^灵感库$')"
    check "$theme: the idea library appears" test -n "$library"
    [ -n "$library" ] && type_across_rests "$theme" "$library" idea-text
  fi
  grep '^[a-z-]* failed' "$VELQUIST_TEST_LOG"
  cp "$VELQUIST_TEST_LOG" "$artifacts/caret-rest-${theme#skin:}-pages.log" 2>/dev/null
  kill "$app" 2>/dev/null
  wait_for_exit 10
  [ -n "$code" ] || { kill -KILL "$app" 2>/dev/null; wait "$app" 2>/dev/null; }
done
cp "$work/stderr.log" "$artifacts/caret-rest-stderr.log" 2>/dev/null
finish
