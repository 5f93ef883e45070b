# The seeded store of bench/page_costs.sh and bench/library_open.sh, as SQL
# for sqlite3 on a data folder the program has made (it owns the tables).
# Task i has the id the probe works out: the first twelve but every fourth
# are open and due today (the probe ticks and edits tasks 0, 2, 3 and 4).
seed_sql() {  # seed_sql tasks ideas
  cat <<SQL
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $1),
t AS (SELECT i, i % 4 = 1 AS series, i < 12 AND i % 4 <> 1 AS today, (i * 7919) % 10 AS r FROM n)
INSERT INTO tasks (id, title, due_date, end_date, due_time, note, is_completed, remind_enabled, repeat_type,
                   repeat_weekdays, repeat_monthday, priority, category, created_at, completed_at)
SELECT printf('%08x-0000-4000-8000-%012x', i, i),
       printf('任务 %d 写周报 Weekly report', i),
       CASE WHEN today THEN date('now', 'localtime')
            WHEN NOT series AND r = 9 AND i % 2 = 0 THEN NULL
            ELSE date('now', 'localtime', printf('%+d days', (i * 7919) % 700 - 400)) END,
       CASE WHEN NOT series AND NOT today AND r = 5
            THEN date('now', 'localtime', printf('%+d days', (i * 7919) % 700 - 400 + 1 + i % 5)) END,
       CASE WHEN r < 6 THEN printf('%02d:%s', i % 24, iif(i % 2, '00', '30')) END,
       CASE WHEN i % 3 = 0 THEN '带一点备注' ELSE '' END,
       NOT series AND NOT today AND r < 3, 1,
       CASE WHEN series THEN CASE (i / 4) % 3 WHEN 0 THEN 'daily' WHEN 1 THEN 'weekly' ELSE 'monthly' END END,
       CASE WHEN series AND (i / 4) % 3 = 1 THEN printf('%d,%d', 1 + i % 7, 1 + (i + 3) % 7) END,
       CASE WHEN series AND (i / 4) % 3 = 2 THEN 1 + i % 28 END,
       i % 3, CASE i % 3 WHEN 0 THEN 'work' WHEN 1 THEN 'personal' ELSE 'other' END,
       printf('2025-01-01T08:00:%02d.%03dZ', i / 1000 % 60, i % 1000),
       CASE WHEN NOT series AND NOT today AND r < 3 THEN '2025-06-01T00:00:00.000Z' END
FROM t;
INSERT INTO task_exceptions (task_id, date, is_done, is_skipped, title, moved_to)
SELECT id, date('now', 'localtime', printf('%+d days', (tasks.rowid % 15) * 4 + k - 30)), k = 0, k = 1,
       CASE WHEN k = 2 THEN '改过的一次' END,
       CASE WHEN k = 3 THEN date('now', 'localtime', printf('%+d days', (tasks.rowid % 15) * 4 + k - 28)) END
FROM tasks, (SELECT 0 AS k UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3) WHERE repeat_type IS NOT NULL;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $2)
INSERT INTO inspiration (id, title, content, tags, created_at, updated_at)
SELECT printf('%08x-0000-4000-9000-%012x', i, i), printf('灵感 %d', i),
       substr('第几条灵感的内容，记下来以后再看。Something to read later. ', 1, 20 + i % 40), printf('["tag%d"]', i % 20),
       printf('2025-%02d-%02dT08:00:00+08:00', 1 + i % 12, 1 + i % 28), printf('2025-%02d-%02dT09:00:00+08:00', 1 + i % 12, 1 + i % 28)
FROM n WHERE $2 > 0;
COMMIT;
SQL
}
