#!/usr/bin/env bash
# Desktop test of the idea pages in the real program: a line typed into quick
# capture is stored once and shows in the open library; a file dragged from
# another program onto a card joins that idea, onto empty space starts one;
# "--idea-add" from another folder starts an idea with that file; a pasted
# link takes its title from a page on 127.0.0.1, and one pasted into the
# selected idea its preview image too; the to-task dialog makes a
# task that the widget shows, with copies of the idea's files.
set -uo pipefail
name=idea_pages
source "$(dirname "$0")/lib.sh"

node "$here/title_page.mjs" >"$work/port" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
port="$(cat "$work/port")"
export VELQUIST_TEST_FETCH_PORT="$port"

mkdir -p "$work/files" "$work/elsewhere/sub"
echo "packing list" >"$work/files/packing.txt"
echo "on the card" >"$work/files/joins card.txt"
echo "on empty space" >"$work/files/new idea.txt"
echo "handed over" >"$work/elsewhere/sub/handed.txt"
"$invoke_bin" idea_create_composite \
  "{\"title\":\"Trip plan\",\"content\":\"Pack the bag\",\"paths\":[\"$work/files/packing.txt\"],\"urls\":[]}" >/dev/null
trip="$(sql "SELECT id FROM inspiration WHERE title = 'Trip plan'")"
check "an idea with a file to start from" test -n "$trip"
cp "$here/idea_pages_probe.js" "$work/probe.js"
keep_logs() { cp "$work/stderr.log" "$artifacts/idea-pages-stderr.log" 2>/dev/null; cp "$VELQUIST_TEST_LOG" "$artifacts/idea-pages-pages.log" 2>/dev/null; }
counts() {  # counts n query: the query's answer is n
  [ "$(sql "$2")" = "$1" ]
}

start_program "$work/probe.js"
check "the widget appears" test -n "$(wait_for_window '^Velquist$')"
lib="$(wait_for_window '^灵感库$')"
check "the library window appears" test -n "$lib"
[ -n "$lib" ] || { keep_logs; finish; }
check "the library shows its idea" wait_for_log '^inspiration-main ready$' 30
place() {  # place card|empty: the last page position the library reported for it
  grep "^inspiration-main place $1 at " "$VELQUIST_TEST_LOG" | tail -n1 | awk '{print $5, $6}'
}

# Quick capture: one line, Enter, stored once and listed by the open library.
# The shortcut goes to a settled session: the library has the focus the
# window manager gave it. On a loaded X server a synthetic key can miss the
# passive grab; a second press, as a user would, is said in the output.
wait_until 10 bash -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = '$lib' ]"
xdotool mousemove 300 300 key alt+c
for _ in $(seq 40); do
  quick="$(xdotool search --onlyvisible --name '^灵感录入$' 2>/dev/null | head -n1)"
  [ -n "$quick" ] && break
  sleep 0.25
done
if [ -z "$quick" ]; then
  echo "# quick capture not shown 10 s after the shortcut (heard: $(grep -c '事件到达' "$work/stderr.log")); pressed again"
  xdotool key alt+c
  quick="$(wait_for_window '^灵感录入$')"
fi
check "quick capture opens on its shortcut" test -n "$quick"
if [ -n "$quick" ]; then
  wait_until 5 bash -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = '$quick' ]"
  sleep 0.3
  xdotool type --delay 30 "Buy mint for the balcony"
  xdotool key Return
  check "the line is stored once" wait_until 10 counts 1 \
    "SELECT count(*) FROM inspiration WHERE title = 'Buy mint for the balcony'"
  check "... and quick capture hides" \
    wait_until 5 bash -c "[ -z \"\$(xdotool search --onlyvisible --name '^灵感录入$')\" ]"
  check "the open library lists it" wait_for_log '^inspiration-main card Buy mint for the balcony$' 10
  sleep 1
  check "... still once" counts 1 "SELECT count(*) FROM inspiration WHERE title = 'Buy mint for the balcony'"
fi

# Files dragged from another program: onto a card, then onto empty space.
xdotool windowactivate --sync "$lib" >/dev/null 2>&1
eval "$(xdotool getwindowgeometry --shell "$lib")"
lx=$X ly=$Y
read -r cx cy < <(place card)
drag_files $((lx + cx)) $((ly + cy)) "$work/files/joins card.txt"
check "a file dropped on a card joins that idea" wait_until 10 counts 1 \
  "SELECT count(*) FROM inspiration_attachment WHERE idea_id = '$trip' AND source_path = '$work/files/joins card.txt'"
check "... with the toast" wait_for_log '^inspiration-main toast 已添加 1 个附件$' 10
read -r ex ey < <(place empty)
drag_files $((lx + ex)) $((ly + ey)) "$work/files/new idea.txt"
check "a file dropped on empty space starts an idea named after it" wait_until 10 counts 1 \
  "SELECT count(*) FROM inspiration i JOIN inspiration_attachment a ON a.idea_id = i.id WHERE i.title = 'new idea' AND a.source_path = '$work/files/new idea.txt'"
check "... and the library lists it" wait_for_log '^inspiration-main card new idea$' 10

# A second start from another folder hands its file over by a relative path.
(cd "$work/elsewhere" && "$shell_bin" --idea-add sub/handed.txt >/dev/null 2>&1)
check "--idea-add from another folder starts an idea with that file" wait_until 15 counts 1 \
  "SELECT count(*) FROM inspiration i JOIN inspiration_attachment a ON a.idea_id = i.id WHERE i.title = 'handed' AND a.source_path = '$work/elsewhere/sub/handed.txt'"
check "... and the library says so" wait_for_log '^inspiration-main toast 已从资源管理器添加 1 个灵感碎片$' 10

# A link pasted with nothing selected: a new idea, titled from the page.
url="http://127.0.0.1:$port/page"
printf '%s' "$url" | xclip -selection clipboard
xdotool windowactivate --sync "$lib" >/dev/null 2>&1
sleep 0.3
xdotool key --clearmodifiers ctrl+v
check "a pasted link starts an idea" wait_for_log '^inspiration-main toast 已新建灵感$' 10
check "... titled from its page on 127.0.0.1" wait_until 20 counts 1 \
  "SELECT count(*) FROM inspiration i JOIN inspiration_attachment a ON a.idea_id = i.id WHERE i.title = 'Weekly notes & plans' AND a.kind = 'link' AND a.url = '$url'"

# A link pasted with an idea selected joins it, with its page's title and preview image.
# The click goes where the card is once the new link card above it has stopped growing.
wait_for_log '^inspiration-main whole link card$' 20 || echo "# the link card showed no link marker in 20 s"
settled_place() {  # the card's place, unchanged over the last second
  local before now
  before="$(place card)"
  for _ in $(seq 20); do
    sleep 1
    now="$(place card)"
    [ "$now" = "$before" ] && { echo "$now"; return; }
    before="$now"
  done
  echo "$now"
}
read -r cx cy < <(settled_place)
xdotool mousemove $((lx + cx)) $((ly + cy)) click 1
check "a click on a card opens its editor" wait_for_log '^inspiration-main editor Trip plan$' 10
xdotool key Escape
check "... which Escape closes" wait_for_log '^inspiration-main editor none$' 10
second="$url?second"
printf '%s' "$second" | xclip -selection clipboard
sleep 0.3
xdotool key --clearmodifiers ctrl+v
check "a link pasted with the idea selected joins it" wait_for_log '^inspiration-main toast 已追加 1 项素材$' 10
check "... named after its page" wait_until 20 counts 1 \
  "SELECT count(*) FROM inspiration_attachment WHERE idea_id = '$trip' AND kind = 'link' AND url = '$second' AND name = 'Weekly notes & plans'"
if ! check "... and its card shows the page's preview image" wait_for_log "^inspiration-main preview $second\$" 30; then
  # Which side lost it: the stored preview (host) or the card (page).
  echo "# stored preview: '$(sql "SELECT local_path FROM inspiration_attachment WHERE idea_id = '$trip' AND url = '$second'")'"
  grep -E '\[link-preview\]|\[asset\]|crashed' "$work/stderr.log" | sed 's/^/# /'
  grep '^inspiration-main ' "$VELQUIST_TEST_LOG" | tail -n 8 | sed 's/^/# /'
fi
check "the program runs on" kill -0 "$app"
screenshot "$artifacts/idea-pages-library.png"

# The to-task dialog: a task the widget shows, with copies of the idea's files.
check "the library turns an idea into a task" wait_for_log '^inspiration-main task made$' 30
task="$(sql "SELECT id FROM tasks WHERE title = 'Trip plan'")"
check "the task is stored" test -n "$task"
check "... with both of the idea's files" \
  test "$(sql "SELECT count(*) FROM task_attachment WHERE task_id = '$task' AND kind = 'file'")" = 2
copies_ok() {
  local n=0 path
  while IFS= read -r path; do
    [ -n "$path" ] && [ -f "$data_dir/tasks/$path" ] && n=$((n + 1))
  done < <(sql "SELECT local_path FROM task_attachment WHERE task_id = '$task' AND kind = 'file'")
  [ "$n" -eq 2 ]
}
check "... each copied under the data folder" copies_ok
check "the widget shows the task" wait_for_log '^main task .*Trip plan' 10
grep -q ' failed ' "$VELQUIST_TEST_LOG" && echo "# $(grep -m3 ' failed ' "$VELQUIST_TEST_LOG" | tr '\n' ' ')"
keep_logs
finish
