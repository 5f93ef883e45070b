# Shared by the desktop tests: source it after setting `name`. Starts its own
# D-Bus session, a fresh data home, Xvfb and openbox; gives check/finish,
# wait_for_log, wait_until, screenshot, start_program and the tray helpers. Every script prints "N passed, M failed".
#   VELQUIST_TEST_SHELL  the binary (default build/velquist-test-shell)
#   VELQUIST_TEST_ARTIFACTS  where screenshots and logs go (default test-artifacts/desktop)

if [ -z "${VQ_DESKTOP_SESSION:-}" ]; then
  exec env VQ_DESKTOP_SESSION=1 dbus-run-session -- bash "$0" "$@" 2> >(grep -v '^dbus-daemon\|SpiRegistry' >&2)
fi

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
shell_bin="${VELQUIST_TEST_SHELL:-$repo/build/velquist-test-shell}"
invoke_bin="${VELQUIST_INVOKE:-$repo/build/velquist-invoke}"
artifacts="${VELQUIST_TEST_ARTIFACTS:-$repo/test-artifacts/desktop}"
mkdir -p "$artifacts"

passed=0
failed=0
# The waits below are for a condition and end as soon as it holds, so their
# limits are generous: a machine shared with other builds can be many times
# slower than an idle one, and a short limit fails a check that would pass.
patience=3
check() {  # check "what" command...: fails as the command does
  local what="$1"
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok   - $what"
  else
    failed=$((failed + 1))
    echo "FAIL - $what"
    return 1
  fi
}
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit $?
}

# A test that installs the program itself (package.sh) says so; it checks the binary later.
if [ ! -x "$shell_bin" ] && [ -z "${VQ_PROGRAM_INSTALLED_BY_TEST:-}" ]; then
  echo "FAIL - $shell_bin is missing: build the pages and the program first (scripts/build.sh)"
  failed=1
  finish
fi

work="$(mktemp -d "/tmp/velquist-$name-XXXXXX")"
pids=()
source "$here/x_session.sh"
cleanup() {
  end_session_pids
  rm -rf "$work"
}
trap cleanup EXIT

# A fresh user: nothing of the real one is read or written.
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export NO_AT_BRIDGE=1 LANG=C.UTF-8 PULSE_SERVER="unix:$work/no-such-server"
data_dir="$XDG_DATA_HOME/com.velquist.widget"

screen_w=1280 screen_h=800
# As in a desktop session, the window manager runs before the program starts
# (VQ_WM picks another, e.g. "xfwm4 --compositor=on"; its output is in
# $work/wm.log). A check would only fail later for want of either.
if ! start_x_display "${screen_w}x${screen_h}x24" || ! start_window_manager; then
  echo "FAIL - $x_session_failure"
  failed=1
  finish
fi

export VELQUIST_TEST_LOG="$work/test.log"
: >"$VELQUIST_TEST_LOG"
# The start's update check would look up the real server's name: it is given
# a loopback address instead, which it refuses before connecting.
export VELQUIST_UPDATE_BASE="https://127.0.0.1:9"

start_program() {  # start_program probe.js [args...]: sets $app
  export VELQUIST_TEST_SCRIPT="$1"
  shift
  "$shell_bin" "$@" >"$work/stdout.log" 2>"$work/stderr.log" &
  app=$!
  pids+=($app)
}

wait_for_log() {  # wait_for_log pattern [seconds]
  local limit=$(( ${2:-10} * 20 * patience ))
  for _ in $(seq "$limit"); do
    grep -q -- "$1" "$VELQUIST_TEST_LOG" && return 0
    sleep 0.05
  done
  return 1
}

wait_until() {  # wait_until seconds command...
  local limit=$(( $1 * 20 * patience ))
  shift
  for _ in $(seq "$limit"); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

wait_for_err() {  # wait_for_err fixed-text [seconds]: the program's standard error has the text
  wait_until "${2:-10}" grep -qF -- "$1" "$work/stderr.log"
}

wait_for_window() {  # wait_for_window title-regex: prints the window id
  local w=""
  for _ in $(seq $((400 * patience))); do
    w="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)"
    [ -n "$w" ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.05
  done
  echo "$w"
}

wait_for_exit() {  # wait_for_exit [seconds]: sets $code to the program's exit code, empty while it still runs
  local limit=$(( ${1:-10} * 20 ))
  code=""
  for _ in $(seq "$limit"); do
    if ! kill -0 "$app" 2>/dev/null; then
      wait "$app"
      code=$?
      return
    fi
    sleep 0.05
  done
}

colours_of() { convert "$1" -format %k info: 2>/dev/null || echo 0; }
# The screen into a file, once it shows a painted page: pages paint a moment after they have loaded.
screenshot() {  # screenshot file
  for _ in $(seq 40); do
    import -window root "$1" 2>/dev/null
    [ "$(colours_of "$1")" -gt 16 ] && return
    sleep 0.25
  done
}

# The running program writes when it likes, and a reader that opens the file
# mid-commit is told "database is locked": it waits for the lock instead.
sql() { sqlite3 -cmd '.timeout 10000' "$data_dir/data.db" "$1" 2>&1; }

wrong_place() {  # wrong_place window x y: the window is told it is at (x, y), and stays where it is
  [ -x "$work/wrong_place" ] || cc -o "$work/wrong_place" "$here/wrong_place.c" -lX11 || return 1
  "$work/wrong_place" "$@"
}

drag_files() {  # drag_files x y file...: drags the files from another program's window to (x, y) on the screen
  if [ ! -x "$work/drag_source" ] &&
    ! cc -o "$work/drag_source" "$here/drag_source.c" $(pkg-config --cflags --libs gtk+-3.0) 2>"$work/cc.log"; then
    echo "# the drag source does not build: $(head -c 200 "$work/cc.log")"
    return 1
  fi
  # A drag the target never took ends refused, with nothing dropped: on a
  # busy machine the X drag protocol can stall once, so it goes again once.
  drag_files_once "$@" && return 0
  echo "# the target did not take the drag: $(tr '\n' ' ' <"$work/drag.log")- once more"
  xdotool mousemove "$1" "$2"
  tell_pointer "$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')"
  [ -n "${win:-}" ] && echo "#    $(xprop -id "$win" XdndAware 2>&1)"
  drag_files_once "$@" || echo "# the target did not take the drag again: $(tr '\n' ' ' <"$work/drag.log")"
  return 0
}

drag_files_once() {  # as drag_files; fails when the target did not take the drag
  local tx="$1" ty="$2" source_win="" sx sy step taken=1
  shift 2
  : >"$work/drag.log"
  "$work/drag_source" "$@" >"$work/drag.log" 2>/dev/null &
  local source_pid=$! tries
  for _ in $(seq $((100 * patience))); do
    source_win="$(xdotool search --onlyvisible --name '^drag-source$' 2>/dev/null | head -n1)"
    [ -n "$source_win" ] && break
    sleep 0.05
  done
  # Away from the target's side of the screen, above everything: the press must reach the source.
  local left=40
  [ "$tx" -lt $((screen_w / 2)) ] && left=$((screen_w - 220))
  xdotool windowmove --sync "$source_win" "$left" 40 windowraise "$source_win" >/dev/null 2>&1
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$source_win")"
  sx=$((X + 60)) sy=$((Y + 60))
  # The pointer heads for the target once the drag is on, and lets go once the
  # target has taken it: a busy machine is slow, never out of step. A press
  # that slips starts no drag: try once more.
  for tries in 1 2; do
    xdotool mousemove "$sx" "$sy" mousedown 1
    for step in $(seq 1 20); do
      xdotool mousemove $((sx + 2 * step)) "$sy"
      grep -q '^begin$' "$work/drag.log" && break
      sleep 0.1
    done
    grep -q '^begin$' "$work/drag.log" && break
    xdotool mouseup 1
  done
  for step in $(seq 1 20); do
    xdotool mousemove $((sx + 40 + (tx - sx - 40) * step / 20)) $((sy + (ty - sy) * step / 20))
    sleep 0.05
  done
  for step in $(seq 1 $((40 * patience))); do
    grep -q '^accepted$' "$work/drag.log" && break
    xdotool mousemove $((tx + step % 2)) "$ty"
    sleep 0.1
  done
  grep -q '^accepted$' "$work/drag.log" && taken=0
  xdotool mouseup 1
  # The target asks the source for the data after the release; the source
  # hears "end" once the drop is over.
  for _ in $(seq $((200 * patience))); do
    grep -q '^end$' "$work/drag.log" && break
    sleep 0.05
  done
  kill "$source_pid" 2>/dev/null
  wait "$source_pid" 2>/dev/null
  return "$taken"
}

tell_pointer() {  # tell_pointer window: where the pointer is and what is under it, for a click that went astray
  local X Y WINDOW SCREEN
  eval "$(xdotool getmouselocation --shell 2>/dev/null)"
  echo "#    pointer at $X $Y over window $WINDOW ($(xdotool getwindowname "$WINDOW" 2>/dev/null));" \
    "window $1: $(xdotool getwindowgeometry "$1" 2>/dev/null | tr -s '\n ' ' ')"
  echo "#    page saw: $(grep '^main pressed ' "$VELQUIST_TEST_LOG" | tail -n 3 | tr '\n' ';')"
}

page_drag() {  # page_drag window label x1 y1 x2 y2: presses at (x1, y1) of the window's page and drops at (x2, y2)
  # The page paces the drag with "<label> on X Y" (the drag is on; the page
  # sees the pointer at X Y) and "<label> over" (the pointer rests on the
  # target, marked): the pointer heads for the target only once the drag is
  # on, aimed from where the page sees it, and lets go only once it is marked.
  local win="$1" label="$2" x1="$3" y1="$4" x2="$5" y2="$6" step line px py sx sy tx ty X Y
  eval "$(xdotool getwindowgeometry --shell "$win")"
  sx=$((X + x1)) sy=$((Y + y1))
  xdotool mousemove "$sx" "$sy"
  sleep 0.2
  xdotool mousedown 1
  for step in 1 2 3 4; do
    xdotool mousemove $((sx + 3 * step)) "$sy"
    sleep 0.05
  done
  if ! wait_for_log "^main $label on " 10; then
    xdotool mouseup 1
    return 1
  fi
  line="$(grep -m1 "^main $label on " "$VELQUIST_TEST_LOG")"
  read -r px py <<<"${line#"main $label on "}"
  eval "$(xdotool getmouselocation --shell)"
  tx=$((X - px + x2)) ty=$((Y - py + y2))
  for step in $(seq 1 12); do
    xdotool mousemove $((X + (tx - X) * step / 12)) $((Y + (ty - Y) * step / 12))
    sleep 0.05
  done
  # A nudge brings a fresh move if the page missed the last one.
  for step in 1 2 3 4 5; do
    wait_for_log "^main $label over\$" 2 && break
    xdotool mousemove $((tx + step % 2)) "$ty"
  done
  xdotool mouseup 1
}

# The drags the widget's page has begun (its probe logs each win_start_drag answered).
drags_begun() { grep -c '^main call win_start_drag done$' "$VELQUIST_TEST_LOG"; }
drags_begun_above() { [ "$(drags_begun)" -gt "$1" ]; }
drag_widget() {  # drag_widget window x y: presses on the widget's top strip and drops its corner at (x, y)
  local X Y WIDTH HEIGHT sx sy before step
  eval "$(xdotool getwindowgeometry --shell "$1")"
  sx=$((X + 150)) sy=$((Y + 12))
  before="$(drags_begun)"
  # The window manager takes the pointer's place when the move begins: moving
  # on before the page's win_start_drag has been answered loses the first
  # steps. A press the page has not taken (a page still starting) is let go
  # and pressed once more.
  for attempt in 1 2; do
    xdotool mousemove "$sx" "$sy" mousedown 1
    wait_until 5 drags_begun_above "$before" && break
    xdotool mouseup 1
    [ "$attempt" = 1 ] && echo "# the press on the widget began no drag; pressed once more"
  done
  sleep 0.2
  for step in $(seq 1 10); do
    xdotool mousemove $((sx + ($2 - X) * step / 10)) $((sy + ($3 - Y) * step / 10))
    sleep 0.05
  done
  # Held still well past the page's 150 ms settle report, as a user does.
  sleep 0.8
  xdotool mouseup 1
}

build_helper() {  # build_helper name pkg-config-modules: compiles $here/<name>.c into $work/<name>
  cc -o "$work/$1" "$here/$1.c" $(pkg-config --cflags --libs "$2") 2>>"$work/cc.log"
}

# The tray as a desktop's StatusNotifier host would drive it over the session bus.
start_tray_host() {  # returns once the host watches; items registering are listed in $work/watcher.log
  build_helper sni_watcher gio-2.0 || return 1
  "$work/sni_watcher" >"$work/watcher.log" 2>&1 &
  pids+=($!)
  wait_until 5 grep -q '^watching as' "$work/watcher.log"
}
find_tray_menu() {  # waits for the program's icon to register; sets item_bus, item_path and menu_path
  wait_until 10 grep -q '^registered ' "$work/watcher.log" || return 1
  read -r _ item_bus item_path < <(grep '^registered ' "$work/watcher.log" | head -n1)
  menu_path="$(gdbus call --session --dest "$item_bus" --object-path "$item_path" \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem Menu 2>/dev/null |
    sed -nE "s/.*objectpath '([^']*)'.*/\1/p")"
  [ -n "$menu_path" ]
}
tray_layout() {
  gdbus call --session --dest "$item_bus" --object-path "$menu_path" \
    --method com.canonical.dbusmenu.GetLayout 0 "int32 -1" "['label']" 2>/dev/null
}
tray_click() {  # tray_click label...: clicks the first entry that has one of the labels
  local label id=""
  for label in "$@"; do
    id="$(tray_layout | grep -oE "\(([0-9]+), \{'label': <'$label'>" | grep -oE '[0-9]+' | head -n1)"
    [ -n "$id" ] && break
  done
  [ -n "$id" ] || return 1
  gdbus call --session --dest "$item_bus" --object-path "$menu_path" \
    --method com.canonical.dbusmenu.Event "$id" clicked "<int32 0>" 0 >/dev/null 2>&1
}
