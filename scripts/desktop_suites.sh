#!/usr/bin/env bash
# Runs the desktop suites (tests/desktop/<suite>.sh) several at a time and
# prints each one's whole output, in the order given, as it ends; then a line
# per suite with its time. Each suite has an X server, a D-Bus session, a
# home and ports of its own, so suites running together never meet; they
# mostly wait on the program and the X server (about half a core each).
#   scripts/desktop_suites.sh [SUITE...]   every suite but package unless named
#   JOBS  suites at a time (default 2, one on a machine of fewer than 4 cores:
#         more at once make D-Bus calls in the suites' sessions time out)
set -uo pipefail
cd "$(dirname "$0")/.."
# Longest first, so the last to start are short ones.
suites=("$@")
# The package suite installs the program on this machine: the test command runs it on its own.
[ ${#suites[@]} -gt 0 ] || suites=(whiteboard idea_windows planner idea_pages skins run notes editing \
  desktop_services reminders caret_rest data_folder damaged_data widget_pages window_managers large_list)
jobs=${JOBS:-$(( $(nproc) < 4 ? 1 : 2 ))}
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

launch() {
  (
    t0=$(date +%s.%N)
    bash "tests/desktop/$1.sh" >"$logs/$1.log" 2>&1
    echo "$? $t0 $(date +%s.%N)" >"$logs/$1.rc.part"
    mv "$logs/$1.rc.part" "$logs/$1.rc"
  ) &
}
finished() { find "$logs" -name '*.rc' | wc -l; }

status=0
next=0
for ((shown = 0; shown < ${#suites[@]}; shown++)); do
  suite=${suites[shown]}
  until [ -f "$logs/$suite.rc" ]; do
    while [ $next -lt ${#suites[@]} ] && [ $((next - $(finished))) -lt "$jobs" ]; do
      launch "${suites[next]}"
      next=$((next + 1))
    done
    sleep 0.2
  done
  echo "==> desktop suite $suite"
  cat "$logs/$suite.log"
  read -r rc _ <"$logs/$suite.rc"
  [ "$rc" = 0 ] || status=1
done
wait

echo "==> desktop suites, $jobs at a time"
for suite in "${suites[@]}"; do
  read -r rc t0 t1 <"$logs/$suite.rc"
  awk -v n="$suite" -v a="$t0" -v b="$t1" -v rc="$rc" \
    'BEGIN { printf "%-18s %5.0f s%s\n", n, b - a, rc == 0 ? "" : "  FAILED (exit " rc ")" }'
done
exit $status
