#!/usr/bin/env bash
# Start-up time and memory of the real program under Xvfb:
#   - exec to the widget's page loaded: the first start of a fresh user (cold
#     caches), then the median of RUNS starts with warm caches, each on a
#     fresh data folder
#   - PSS of the program and every process it started (web, network), with the
#     widget alone and with two more windows open
# Uses build/velquist-test-shell (the program plus the page hooks that tell
# when a page has loaded and open the extra windows).
#   RUNS=5  VELQUIST_TEST_SHELL=build/velquist-test-shell  bash bench/startup.sh
set -uo pipefail

if [ -z "${VQ_BENCH_SESSION:-}" ]; then
  exec env VQ_BENCH_SESSION=1 dbus-run-session -- bash "$0" "$@" 2> >(grep -v '^dbus-daemon\|SpiRegistry' >&2)
fi

repo="$(cd "$(dirname "$0")/.." && pwd)"
shell_bin="${VELQUIST_TEST_SHELL:-$repo/build/velquist-test-shell}"
runs="${RUNS:-5}"
[ -x "$shell_bin" ] || { echo "startup: $shell_bin is missing; build first" >&2; exit 1; }

work="$(mktemp -d /tmp/velquist-bench-XXXXXX)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")" NO_AT_BRIDGE=1
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.3

now_ms() { date +%s%3N; }

# PSS in kB of a process and all its descendants.
tree_pss() {
  local root=$1 total=0 pid
  local -a queue=("$root") all=()
  while [ ${#queue[@]} -gt 0 ]; do
    pid=${queue[0]}
    queue=("${queue[@]:1}")
    all+=("$pid")
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do queue+=("$child"); done
  done
  for pid in "${all[@]}"; do
    local kb
    kb=$(awk '/^Pss:/ {print $2}' /proc/"$pid"/smaps_rollup 2>/dev/null)
    total=$((total + ${kb:-0}))
  done
  echo "$total ${#all[@]}"
}

wait_line() {  # wait_line file pattern seconds
  local limit=$(( $3 * 200 ))
  for _ in $(seq "$limit"); do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.005
  done
  return 1
}

# One user for every run (its caches warm up after the first), a fresh data
# folder per run.
user="$work/user"
mkdir -p "$user/run"
chmod 700 "$user/run"
start_fresh() {  # start_fresh run-name [script]
  local run="$work/$1"
  mkdir -p "$run"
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

t0=$(now_ms)
pid=$(start_fresh cold)
wait_line "$work/cold/test.log" '^main page-loaded$' 60 && echo "exec -> main page loaded, first start of a fresh user: $(( $(now_ms) - t0 )) ms"
stop "$pid"

times=()
for i in $(seq "$runs"); do
  t0=$(now_ms)
  pid=$(start_fresh "time$i")
  if wait_line "$work/time$i/test.log" '^main page-loaded$' 30; then times+=($(( $(now_ms) - t0 ))); fi
  stop "$pid"
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=${sorted[$(( ${#sorted[@]} / 2 ))]}
echo "exec -> main page loaded, warm: median ${median} ms over ${#times[@]} starts (all: ${times[*]})"
echo "load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg)"

# One window.
pid=$(start_fresh one)
wait_line "$work/one/test.log" '^main page-loaded$' 30
sleep 3
read -r pss procs < <(tree_pss "$pid")
echo "PSS, widget only: $(( pss / 1024 )) MB in $procs processes"
stop "$pid"

# Three windows: the widget and two note windows opened by the page hook.
cat >"$work/open.js" <<'JS'
if (window.__VELQUIST__ && window.__VELQUIST__.label === 'main') {
  const hook = (m) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify(m));
  hook({ open: 'note-1', route: '#/note?w=note-1', width: 320, height: 400 });
  hook({ open: 'note-2', route: '#/note?w=note-2', width: 320, height: 400 });
}
JS
pid=$(start_fresh three "$work/open.js")
wait_line "$work/three/test.log" '^note-2 page-loaded$' 30 && wait_line "$work/three/test.log" '^note-1 page-loaded$' 5
sleep 3
read -r pss3 procs3 < <(tree_pss "$pid")
echo "PSS, three windows: $(( pss3 / 1024 )) MB in $procs3 processes"
stop "$pid"
