# Shared by the bench scripts that run the real program: source it after
# setting `name`. Re-runs the script in its own D-Bus session; gives repo,
# shell_bin, bare_bin, a work folder $work (gone at exit, with every pid in
# `pids`) and a display of its own (Xvfb, openbox or VQ_WM).
#   VELQUIST_TEST_SHELL, BARE_WEBKIT_WINDOW  the binaries (default build/);
#   a script that runs no bare window sets no_bare=1 before sourcing.
#   VQ_WM  another window manager (e.g. "xfwm4 --compositor=on")
if [ -z "${VQ_BENCH_SESSION:-}" ]; then
  exec env VQ_BENCH_SESSION=1 dbus-run-session -- bash "$0" "$@" 2> >(grep -v '^dbus-daemon\|SpiRegistry' >&2)
fi

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
shell_bin="${VELQUIST_TEST_SHELL:-$repo/build/velquist-test-shell}"
bare_bin="${BARE_WEBKIT_WINDOW:-$repo/build/bare-webkit-window}"
bins=("$shell_bin")
[ -n "${no_bare:-}" ] || bins+=("$bare_bin")
for bin in "${bins[@]}"; do
  [ -x "$bin" ] || { echo "$name: $bin is missing; build first" >&2; exit 1; }
done

work="$(mktemp -d "/tmp/velquist-$name-XXXXXX")"
pids=()
source "$repo/tests/desktop/x_session.sh"
cleanup() {
  end_session_pids
  rm -rf "$work"
}
trap cleanup EXIT

start_x_display 1920x1080x24 || { echo "$name: $x_session_failure" >&2; exit 1; }
export NO_AT_BRIDGE=1
# The start's update check runs as for a user (the library set up, the address
# refused before connecting) but looks up no server's name: nothing leaves
# the machine.
export VELQUIST_UPDATE_BASE="https://127.0.0.1:9"
start_window_manager || { echo "$name: $x_session_failure" >&2; exit 1; }
sleep 0.3

# start run-folder [script]: the test shell with one home for every run (its
# caches warm up after the first) and its data folder under the run folder,
# its page lines in run/test.log; prints its pid. stop pid: ends it.
user="$work/user"
mkdir -p "$user/run"
chmod 700 "$user/run"
start() {
  local run=$1
  : >"$run/test.log"
  HOME="$user" XDG_DATA_HOME="$run/data" XDG_CACHE_HOME="$user/cache" XDG_CONFIG_HOME="$user/config" \
    XDG_RUNTIME_DIR="$user/run" VELQUIST_TEST_LOG="$run/test.log" VELQUIST_TEST_SCRIPT="${2:-}" \
    "$shell_bin" >/dev/null 2>"$run/stderr.log" &
  echo $!
}
stop() {
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

# preset data-dir key json-value...: settings stored before the program starts.
preset() {
  local db="$1/com.velquist.widget/data.db"
  shift
  mkdir -p "$(dirname "$db")"
  sqlite3 "$db" "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)"
  while [ $# -gt 1 ]; do
    sqlite3 "$db" "INSERT INTO settings (key, value) VALUES ('$1', '$2') ON CONFLICT(key) DO UPDATE SET value = excluded.value"
    shift 2
  done
}

# wait_line file pattern seconds: true once the file holds a line matching it.
wait_line() {  # wait_line file pattern seconds
  local limit=$(( $3 * 200 ))
  for _ in $(seq "$limit"); do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.005
  done
  return 1
}

# made_db run-folder: starts the program once on the run folder, so that it
# makes its data folder and tables, and prints the path of its data.db.
made_db() {
  local pid db
  mkdir -p "$1"
  pid=$(start "$1")
  wait_line "$1/test.log" '^main page-loaded$' 60 || { echo "the program did not start" >&2; return 1; }
  stop "$pid"
  db=$(find "$1/data" -name data.db | head -1)
  [ -n "$db" ] || { echo "no data.db was made" >&2; return 1; }
  echo "$db"
}

# put_drawn_board data-db id: stores bench/drawn_board.js's board as canvas `id`
# in a data folder the program has made (it owns the tables); fails otherwise.
put_drawn_board() {
  node "$repo/bench/drawn_board.js" >"$work/drawn_board.json" &&
    sqlite3 "$1" "INSERT INTO project_canvas (id, title, created_at, updated_at, canvas_json)
      VALUES ('$2', '$2', '2026-01-01T00:00:00.000Z', '2026-01-01T00:00:00.000Z',
              CAST(readfile('$work/drawn_board.json') AS TEXT))"
}
