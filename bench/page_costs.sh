#!/usr/bin/env bash
# What a change and an opening cost the pages' main thread in the program's
# own engine. The real program (build/velquist-test-shell) starts on data
# folders seeded with 20, 2,000 and 10,000 tasks (a quarter of them
# recurring, with a few changed dates each, the rest spread over two years
# around today, a third of those done; as web/bench/pageModelFixture.ts) and
# 20, 1,000 and no ideas. bench/page_costs_probe.js runs in every page:
# a 10 ms heartbeat whose longest gap in a step is the page's main thread
# blocked (the gap less the 10 ms period), and the widget's page driving:
#   - one change at a time through the page's own command calls: a create, a
#     tick, an edit, and an edit made by a note window (another window of the
#     program), with the main window as the widget, then as the planner's
#     list, matrix and month; a note window open all along;
#   - opening the planner's list, matrix and month, each from another page:
#     request to rows drawn (two animation frames after they are in the DOM);
#   - the idea library: request to its cards drawn, then entering batch
#     selection (click to painted) with the longest gap.
# Each figure is printed beside its goal, with its ratio to the same measure
# at 20 tasks (20 ideas) in the same run and the load average. REPS changes
# of each kind (2 by default; the worst is given) and REPS + 1 openings (the
# median is given), SETTLE ms after each (1500). Takes five to ten minutes;
# not part of the test command. SIZES="20 2000" leaves the largest store out.
#   REPS=2  VELQUIST_TEST_SHELL=build/velquist-test-shell  bash bench/page_costs.sh
set -uo pipefail

name=page-costs
source "$(dirname "$0")/session.sh"
reps="${REPS:-2}"
settle="${SETTLE:-1500}"
sizes=(${SIZES:-20 2000 10000})
declare -A ideas_of=([20]=20 [2000]=1000 [10000]=0)

# As wait_line, looking five times a second: the run is long and the machine is what is measured.
wait_slowly() {  # wait_slowly file pattern seconds
  for _ in $(seq $(( $3 * 5 ))); do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.2
  done
  return 1
}

source "$repo/bench/seed_store.sh"

for n in "${sizes[@]}"; do
  dir="$work/store-$n"
  db=$(made_db "$dir") || exit 1
  seed_sql "$n" "${ideas_of[$n]}" | sqlite3 "$db" || { echo "could not fill the store of $n tasks" >&2; exit 1; }

  { echo "const BENCH = { today: '$(date +%F)', reps: $reps, settle: $settle, ideas: ${ideas_of[$n]} };"
    cat "$repo/bench/probe_tools.js" "$repo/bench/page_costs_probe.js"; } >"$dir/probe.js"
  load_before=$(cut -d' ' -f1 /proc/loadavg)
  pid=$(start "$dir" "$dir/probe.js")
  finished='^main done$'
  [ "${ideas_of[$n]}" -gt 0 ] && finished='^inspiration-main library done$'
  if ! wait_slowly "$dir/test.log" "$finished" 900; then
    echo "store of $n tasks: the run did not finish; $(grep -m3 'failed' "$dir/test.log" | tr '\n' ';')" >&2
  fi
  grep 'failed' "$dir/test.log" >&2
  stop "$pid"
  echo "load $n $load_before $(cut -d' ' -f1 /proc/loadavg)" >>"$work/figures"
  # Per step: the longest gap of each page that began in it; and the timed openings.
  awk -v n="$n" '
    $2 == "gap" { page[++g] = $1; start[g] = $3; len[g] = $4; next }
    $2 == "step" { name = $3; s[name " " $4] = $5; next }
    $2 == "end" { e[$3 " " $4] = $5; next }
    $2 == "took" { printf "took %s %s %s\n", n, $3, $5; next }
    $2 == "library" && $3 == "request" { asked = $4; next }
    $2 == "library" && $3 == "drawn" { printf "library-open %s %d %d %s\n", n, $4 - asked, $4 - $6, $7; next }
    END {
      for (k in s) {
        split(k, parts, " ")
        step = parts[1]
        split(step, kind, "-")
        measured = (kind[1] == "library") ? "inspiration-main" : "main"
        worst = 0
        for (i = 1; i <= g; i++) {
          if (start[i] < s[k] - 10 || start[i] > e[k]) continue
          if (page[i] == measured && len[i] > worst) worst = len[i]
        }
        printf "gap %s %s %d\n", n, step, worst
      }
    }' "$dir/test.log" >>"$work/figures"
  rm -rf "$dir"
done

# Prints the figures: for each change the worst of its runs at each size, for
# each opening the median (blocked = the longest heartbeat gap less its 10 ms
# period), the ratio to the 20-task run's, and the goals.
awk '
  function verdict(value, goal) { return value <= goal ? "met" : "missed" }
  function blocked(gap) { return gap > 10 ? gap - 10 : 0 }
  function cell(table, m, n) { return ((m, n) in table) ? sprintf("%d", table[m, n]) : "-" }
  function times(table, m, n, base) {
    if (!((m, n) in table) || !((m, 20) in table)) return "-"
    return sprintf("%.2fx", table[m, n] / (table[m, 20] > base ? table[m, 20] : base))
  }
  $1 == "load" { load[$2] = $3 "-" $4; next }
  $1 == "gap" { k = $3 SUBSEP $2; if (!(k in gap) || $4 > gap[k]) gap[k] = $4; next }
  $1 == "took" { k = $3 SUBSEP $2; runs[k] = runs[k] " " $4; next }
  $1 == "library-open" { k = "open" SUBSEP $2; lib[k] = $3; page[k] = $4; seen[$2] = $5; next }
  function median(list,   v, n, i, j, t) {
    n = split(list, v, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
    return v[int((n + 1) / 2)]
  }
  END {
    for (k in runs) took[k] = median(runs[k])
    for (k in gap) { split(k, p, SUBSEP); if (gap[k] < 10) gap[k] = 10; held[k] = blocked(gap[k]) }
    printf "load average (1 min) before-after each run: 20 tasks %s; 2,000 tasks %s; 10,000 tasks %s\n", load[20], load[2000], load[10000]
    print ""
    print "(a) one change: the main thread of the pages blocked, ms (worst of the runs); ratio: longest gap against the same at 20 tasks"
    print "    widget = the widget alone; note = the widget with a note window open; list, matrix, month: the planner, the note open"
    print "    other = an edit made by the note window (another window); the windows share one web process, so one main thread"
    printf "%-14s %6s %7s %7s %7s %7s   %s\n", "page-change", "20", "2,000", "ratio", "10,000", "ratio", "goal: <= 50 ms at 2,000, <= 150 ms at 10,000"
    n = split("widget note list matrix month", views, " ")
    split("create tick edit other", kinds, " ")
    for (v = 1; v <= n; v++) for (c = 1; c <= 4; c++) {
      m = views[v] "-" kinds[c]
      if (!((m, 20) in held) && !((m, 2000) in held)) continue
      printf "%-14s %6s %7s %7s %7s %7s   %s, %s\n", m, cell(held, m, 20), cell(held, m, 2000), times(gap, m, 2000, 10),
        cell(held, m, 10000), times(gap, m, 10000, 10),
        ((m, 2000) in held) ? verdict(held[m, 2000], 50) : "-", ((m, 10000) in held) ? verdict(held[m, 10000], 150) : "-"
    }
    print ""
    print "(b) opening a planner page from another one: request to rows drawn, ms (median of the runs); blocked = longest gap less 10 ms (worst)"
    printf "%-14s %6s %7s %7s %7s %7s   %s\n", "page", "20", "2,000", "ratio", "10,000", "ratio", "goal: <= 150 ms at 2,000"
    split("open-list open-matrix open-calendar", opens, " ")
    for (i = 1; i <= 3; i++) {
      m = opens[i]
      printf "%-14s %6s %7s %7s %7s %7s   %s (blocked %s ms at 20, %s at 2,000, %s at 10,000)\n", m, cell(took, m, 20), cell(took, m, 2000),
        times(took, m, 2000, 1), cell(took, m, 10000), times(took, m, 10000, 1),
        ((m, 2000) in took) ? verdict(took[m, 2000], 150) : "-", cell(held, m, 20), cell(held, m, 2000), cell(held, m, 10000)
    }
    print ""
    print "(c) the idea library, 20 ideas (20-task store) and 1,000 ideas (2,000-task store)"
    printf "  request to its cards drawn: 20 ideas %s ms, 1,000 ideas %s ms (%s; its goal is against the bare window: bench/library_open.sh);", cell(lib, "open", 20),
      cell(lib, "open", 2000), times(lib, "open", 2000, 1)
    printf " from the window'"'"'s navigation start: %s and %s ms (%s)\n", cell(page, "open", 20), cell(page, "open", 2000), times(page, "open", 2000, 1)
    if (seen[20] == "before" || seen[2000] == "before") print "  (cards were drawn before the probe ran in a run: its figure is an upper bound)"
    m = "library-select"
    printf "  entering batch selection, click to painted (median of the runs): 20 ideas %s ms, 1,000 ideas %s ms (%s; goal <= 150 ms: %s);", cell(took, m, 20),
      cell(took, m, 2000), times(took, m, 2000, 1), ((m, 2000) in took) ? verdict(took[m, 2000], 150) : "-"
    printf " blocked %s and %s ms (%s)\n", cell(held, m, 20), cell(held, m, 2000), times(gap, m, 2000, 10)
  }' "$work/figures"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
