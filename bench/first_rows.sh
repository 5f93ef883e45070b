#!/usr/bin/env bash
# Launch to the first rows at heavy stores, and what the program holds after
# that first read. Stores of 20, 10,000 and 100,000 tasks (the first 20 due
# today and open, the rest done, as a person who keeps done tasks has them;
# every tenth with two attachments, every twentieth a weekly series with two
# exceptions) are put in data folders made by a first start. Each run then
# starts the real program (build/velquist-test-shell) on a fresh copy of each
# store, alternating, and times exec to the widget's first task row in the
# page, with the page's own timeline of it (its load, the task list's parcel
# asked for and in, the rows; the rest of exec -> rows is before the page's
# navigation started). SETTLE seconds (3 by default) after the rows and the
# day's snapshot written at start, the program's own process's anonymous
# memory (heap and mappings of no file) is read; its growth from the 20-task
# store is set beside the kept list's text
# (the list_tasks reply on the same store, as build/velquist-invoke answers).
# From the rows until that snapshot is written the memory is sampled too, and
# the highest sample printed (the snapshot starts once the first list has gone
# out, so its first moments can come before the rows).
# Prints each run, then the medians beside their goals and the load average.
# RUNS=5 by default; SIZES ("20 10000 100000" by default, 20 first) limits the
# stores.
#   RUNS=5  SIZES='20 10000 100000'  VELQUIST_TEST_SHELL=build/velquist-test-shell  bash bench/first_rows.sh
set -uo pipefail

name=first-rows
source "$(dirname "$0")/session.sh"
runs="${RUNS:-5}"
# shellcheck disable=SC2206
sizes=(${SIZES:-20 10000 100000})  # 20 first: the others are set beside it

now_ms() { date +%s%3N; }
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }


# Anonymous memory of one process in kB: heap, stacks, mappings of no file.
own_anon() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / { own = (NF < 6 || $6 == "[heap]" || $6 ~ /^\[stack/) }
       /^Rss:/ { if (own) sum += $2 } END { print sum + 0 }' /proc/"$1"/smaps 2>/dev/null
}

# Logs "first-rows" once the widget shows a task row, then its timeline in
# ms from the navigation's start: the page loaded, the task list's parcel
# asked for and in (-1 below a parcel's size), the rows.
cat >"$work/rows.js" <<'JS'
if (window.__VELQUIST__ && window.__VELQUIST__.label === 'main') {
  const hook = (m) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify(m));
  const seen = () => document.querySelector('[data-testid="task-row"]') !== null;
  // Run once the page has loaded: the list's parcel is fetched after that,
  // when the host's reply comes (the page's fetch is looked up at each call).
  let asked = -1;
  let got = -1;
  const fetchOf = window.fetch;
  window.fetch = (...args) => {
    const fetched = fetchOf(...args);
    if (!String(args[0]).includes('/__parcel/') || asked >= 0) return fetched;
    asked = performance.now();
    return fetched.then((response) => {
      const text = response.text.bind(response);
      response.text = () => text().then((t) => ((got = performance.now()), t));
      return response;
    });
  };
  // A compressed parcel's text is inflated in workers: it is in once the
  // page's channel parses it.
  const parse = JSON.parse;
  JSON.parse = function (...args) {
    if (asked >= 0 && got < 0 && typeof args[0] === 'string' && args[0].length >= 1 << 20) got = performance.now();
    return parse.apply(this, args);
  };
  const shown = () => {
    hook({ log: 'first-rows' });
    const t = performance.timing;
    const marks = `${Math.round(asked)} ${Math.round(got)}`;
    hook({ log: `rows-timeline ${t.loadEventEnd - t.navigationStart} ${marks} ${Math.round(performance.now())}` });
  };
  if (seen()) shown();
  else {
    const watch = new MutationObserver(() => {
      if (!seen()) return;
      watch.disconnect();
      shown();
    });
    watch.observe(document.body, { childList: true, subtree: true });
  }
}
JS

seed_sql() {  # seed_sql tasks
  cat <<SQL
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $1)
INSERT INTO tasks (id, title, due_date, due_time, note, is_completed, remind_enabled, repeat_type, repeat_weekdays,
                   remind_times, priority, category, created_at, completed_at)
SELECT printf('%08x-0000-4000-8000-%012x', (i * 2654435761) % 4294967295, i),
       printf('任务 %d 写周报并整理会议记录', i),
       CASE WHEN i < 20 THEN date('now', 'localtime') ELSE printf('2024-%02d-%02d', i % 12 + 1, i % 28 + 1) END,
       '09:30', CASE WHEN i % 3 = 0 THEN '带一点备注' || char(10) || '第二行' ELSE '' END,
       i >= 20, 1, CASE WHEN i >= 20 AND i % 20 = 0 THEN 'weekly' END,
       CASE WHEN i >= 20 AND i % 20 = 0 THEN '1,3,5' END, CASE WHEN i % 4 = 0 THEN '09:30,14:00' END, i % 3,
       CASE WHEN i % 2 THEN 'work' ELSE 'personal' END, printf('2024-01-01T00:00:%02d.%03dZ', i / 1000 % 60, i % 1000),
       CASE WHEN i >= 20 THEN '2024-06-01T00:00:00.000Z' END
FROM n;
INSERT INTO task_attachment (id, task_id, kind, name, local_path, url, position, created_at)
SELECT t.id || '-a' || k.k, t.id, CASE k.k WHEN 0 THEN 'image' ELSE 'link' END,
       CASE k.k WHEN 0 THEN '照片.png' ELSE 'https://example.org/page' END,
       CASE k.k WHEN 0 THEN 'assets/' || t.id || '/x.png' END, CASE k.k WHEN 1 THEN 'https://example.org/page' END,
       k.k, '2024-01-01T00:00:00.000Z'
FROM tasks t, (SELECT 0 AS k UNION ALL SELECT 1) k WHERE t.rowid % 10 = 1;
INSERT INTO task_exceptions (task_id, date, is_done, title)
SELECT t.id, printf('2024-02-%02d', 5 + 2 * k.k), k.k, '改过的标题'
FROM tasks t, (SELECT 0 AS k UNION ALL SELECT 1) k WHERE t.repeat_type = 'weekly';
COMMIT;
SQL
}

# The kept text's size: the list_tasks reply on the same store, read by the
# headless program (build/velquist-invoke), less its wrapper
# ({"ok":true,"value":...} and a newline).
invoke_bin="${VELQUIST_INVOKE:-$repo/build/velquist-invoke}"
[ -x "$invoke_bin" ] || { echo "$name: $invoke_bin is missing; build first" >&2; exit 1; }
text_kb() {  # text_kb store-folder
  local bytes
  bytes=$(HOME="$user" XDG_DATA_HOME="$1/data" XDG_CACHE_HOME="$user/cache" XDG_CONFIG_HOME="$user/config" \
    XDG_RUNTIME_DIR="$user/run" "$invoke_bin" list_tasks 2>/dev/null | wc -c)
  echo $(((bytes - 21) / 1024))
}

# Waits until the day's snapshot in the data folder is newer than the file
# `since` (the store's copy holds one the headless program wrote), sampling
# the program's anonymous memory meanwhile; prints the highest sample in kB
# and fails after `seconds`.
snapshot_peak() {  # snapshot_peak data-folder since seconds pid
  local peak=0 kb end=$(($(now_ms) + $3 * 1000))
  while [ "$(now_ms)" -lt "$end" ]; do
    kb=$(own_anon "$4")
    [ "${kb:-0}" -gt "$peak" ] && peak=$kb
    if [ -n "$(find "$1" -name 'snapshot-*.json' -newer "$2" -print -quit 2>/dev/null)" ]; then
      echo "$peak"
      return 0
    fi
    sleep 0.05
  done
  echo "$peak"
  return 1
}

templates=()
for n in "${sizes[@]}"; do
  dir="$work/store-$n"
  db=$(made_db "$dir") || exit 1
  seed_sql "$n" | sqlite3 "$db" || { echo "could not fill the store of $n tasks" >&2; exit 1; }
  templates+=("$dir")
  echo "store of $n tasks: its task list $(mb "$(text_kb "$dir")") MB"
done
[ -d "$work/store-100000" ] && kept_kb=$(text_kb "$work/store-100000")

declare -A took anons timelines peaks
for i in $(seq "$runs"); do
  load=$(cut -d' ' -f1 /proc/loadavg)
  line="run $i, load average $load:"
  for n in "${sizes[@]}"; do
    run="$work/run-$n-$i"
    mkdir -p "$run"
    cp -r "$work/store-$n/data" "$run/data"
    touch "$run/copied"
    t0=$(now_ms)
    pid=$(start "$run" "$work/rows.js")
    if wait_line "$run/test.log" '^main first-rows$' 120; then
      ms=$(( $(now_ms) - t0 ))
      # The day's snapshot, taken once the first list has gone out, is
      # written while the rows come: memory is read once it is written.
      peak=$(snapshot_peak "$run/data" "$run/copied" 60 "$pid") || line+=" (no snapshot within 60 s)"
      sleep "${SETTLE:-3}"
      kb=$(own_anon "$pid")
      took[$n]+="$ms "
      anons[$n]+="$kb "
      peaks[$n]+="$peak "
      timeline=$(sed -n 's/^main rows-timeline //p' "$run/test.log" | head -1)
      [ -n "$timeline" ] && timelines[$n]+="$timeline $ms,"
      line+=" $n tasks $ms ms (program $(mb "$kb") MB anonymous);"
    else
      line+=" $n tasks: no rows within 120 s;"
    fi
    stop "$pid"
    rm -rf "$run"
  done
  echo "$line"
done

# shellcheck disable=SC2086
t20=$(median ${took[20]})
echo "medians of $runs alternating starts, load average now $(cut -d' ' -f1-3 /proc/loadavg):"
line="  exec -> first rows: 20 tasks $t20 ms"
for n in "${sizes[@]}"; do
  [ "$n" = 20 ] && continue
  goal=$([ "$n" = 10000 ] && echo 1.2 || echo 3)
  # shellcheck disable=SC2086
  t=$(median ${took[$n]})
  line+=", $(echo "$n" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta') tasks $t ms ($(ratio "$t" "$t20")x; goal at most ${goal}x)"
done
echo "$line"
if [ -n "${anons[100000]:-}" ]; then
  # shellcheck disable=SC2086
  a20=$(median ${anons[20]}) a100k=$(median ${anons[100000]})
  echo "  the program's anonymous memory after the first read at 100,000 tasks: $(mb "$a100k") MB, $(mb $((a100k - a20))) MB" \
    "more than at 20 tasks, for $(mb "$kept_kb") MB of kept task list: $(mb $((a100k - a20 - kept_kb))) MB beyond it" \
    "(goal: at most 20 MB)"
  # shellcheck disable=SC2086
  echo "  the highest sample from the first rows until the day's snapshot was written, 100,000 tasks:" \
    "$(mb "$(median ${peaks[100000]})") MB of anonymous memory"
fi
# Where the time went, medians: before the page's navigation (exec -> rows
# less the page's own time), the page loaded, the parcel asked for and in,
# the rows, all from the navigation's start.
for n in "${sizes[@]}"; do
  [ -n "${timelines[$n]:-}" ] || continue
  echo "${timelines[$n]}" | tr ',' '\n' | awk -v n="$n" '
    NF == 5 { k++; pre[k] = $5 - $4; load[k] = $1; asked[k] = $2; got[k] = $3; rows[k] = $4 }
    function med(x,   i, j, t, s) { for (i = 1; i <= k; i++) s[i] = x[i]
      for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (s[j] < s[i]) { t = s[i]; s[i] = s[j]; s[j] = t }
      return s[int((k + 1) / 2)] }
    END { if (k) printf "  %s tasks (ms): before the navigation %d; from it: page loaded %d, task list asked for %d, in %d, first rows %d\n",
      n, med(pre), med(load), med(asked), med(got), med(rows) }'
done
