// The shared table of recurring-task cases (tests/data/recurrence_cases.json),
// which the host's tests run too: what the pages list on each date must be the
// table's, and every reminder the host's scan fires must be an open
// occurrence the pages show on that day at that time.
import { describe, expect, it } from 'vitest';
import tableFile from '../../../tests/data/recurrence_cases.json';
import { dateTextOfDay, dayNumber, shiftDate } from './dates';
import { expandOccurrences, parseOccurrenceId } from './occurrences';
import { reminderTimes } from './taskRules';
import { makeException, makeTask } from './testing/taskFixtures';
import type { Task, TaskException, TaskInstance } from './types';

interface Entry {
  on: string;
  own: string | null;
  times: string[];
  done: boolean;
}

interface RecurrenceCase {
  name: string;
  zone: string;
  today: string;
  series: Partial<Task>;
  exceptions: Partial<TaskException>[];
  from: string;
  to: string;
  shown: Entry[];
  scans: { at: string; fires: { slot: string; on: string }[] }[];
}

const table = tableFile as unknown as {
  cases: RecurrenceCase[];
  random: { seed: number; series: number; today: string; entries: number; digest: string };
};

/** The rows as the host sends them: every column, its defaults where the table says nothing. */
function storedRows(c: Pick<RecurrenceCase, 'series' | 'exceptions'>): { task: Task; exceptions: TaskException[] } {
  const task = makeTask({
    id: 'series',
    title: 'series',
    remind_enabled: true,
    category: 'other',
    created_at: '2024-01-01T00:00:00.000Z',
    ...c.series,
  });
  const exceptions = c.exceptions.map((row) => makeException(c.series.id ?? 'series', '', row));
  return { task, exceptions };
}

/** The own date of an occurrence; for a task that is no series, none. */
const ownDate = (instance: TaskInstance) => parseOccurrenceId(instance.id)?.date ?? null;

const byEntry = (a: Entry, b: Entry) => JSON.stringify(a).localeCompare(JSON.stringify(b));

describe.each(table.cases)('$name', (c) => {
  const { task, exceptions } = storedRows(c);

  it('lists what the table shows on each date', () => {
    const { byDate } = expandOccurrences([task], exceptions, c.today);
    const shown: Entry[] = [];
    for (let date = c.from; date <= c.to; date = shiftDate(date, 1)) {
      for (const instance of byDate.get(date) ?? []) {
        const own = ownDate(instance);
        if (own) expect(instance.due_date).toBe(date);
        shown.push({ on: date, own, times: reminderTimes(instance), done: instance.is_completed });
      }
    }
    expect(shown.sort(byEntry)).toEqual([...c.shown].sort(byEntry));
  });

  it('shows every reminder the scan fires, open and at its time, on the day it fires', () => {
    for (const scan of c.scans) {
      const { byDate } = expandOccurrences([task], exceptions, scan.at.slice(0, 10));
      for (const fire of scan.fires) {
        const [own, time] = fire.slot.split('T');
        const instance = (byDate.get(fire.on) ?? []).find((i) => (ownDate(i) ?? i.due_date) === own);
        expect(instance, `${scan.at} ${fire.slot}`).toBeDefined();
        expect(instance!.is_completed).toBe(false);
        expect(instance!.remind_enabled).toBe(true);
        expect(reminderTimes(instance!)).toContain(time);
      }
    }
  });
});

/** The host's test makes the same series from the same seed (tests/tasks/recurrence_cases_test.cpp). */
function seededRandom(seed: number) {
  let state = seed >>> 0;
  return (n: number): number => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) % n;
  };
}

function randomSeries(seed: number, count: number, today: number) {
  const types = ['daily', 'daily', 'weekly', 'weekly', 'monthly', 'monthly', 'yearly'];
  const pick = seededRandom(seed);
  const tasks: Task[] = [];
  const exceptions: TaskException[] = [];
  for (let i = 0; i < count; i++) {
    const series: Partial<Task> = { id: `s${i}`, repeat_type: types[pick(7)] };
    const due = today - 600 + pick(900);
    series.due_date = dateTextOfDay(due);
    series.due_time = '09:00';
    if (pick(4) === 0) series.remind_times = ['07:30', '09:00'];
    if (series.repeat_type === 'weekly') {
      series.repeat_weekdays = [];
      for (let day = 1; day <= 7; day++) if (pick(3) === 0) series.repeat_weekdays.push(day);
    }
    if (series.repeat_type === 'monthly') series.repeat_monthday = 1 + pick(31);
    series.is_completed = pick(10) === 0;
    const rows: Partial<TaskException>[] = [];
    for (let j = 0, n = pick(8); j < n; j++) {
      const own = due - 30 + pick(800);
      const row: Partial<TaskException> = { date: dateTextOfDay(own) };
      row.is_done = pick(4) === 0;
      row.is_skipped = pick(6) === 0;
      const move = pick(6);
      if (move === 0) row.moved_to = '';
      else if (move === 1) row.moved_to = '2024-02-30';
      else if (move === 2 || move === 3) row.moved_to = dateTextOfDay(own - 30 + pick(60));
      else if (move === 4) row.moved_to = dateTextOfDay(own - 500 + pick(1000));
      const time = pick(5);
      if (time === 0) row.due_time = '';
      else if (time === 1) row.due_time = '10:15';
      if (!rows.some((other) => other.date === row.date)) rows.push(row);
    }
    const stored = storedRows({ series, exceptions: rows });
    tasks.push(stored.task);
    exceptions.push(...stored.exceptions);
  }
  return { tasks, exceptions };
}

describe('random series', () => {
  it('list the same occurrences as the host lists for them', () => {
    const { seed, series, today, entries, digest } = table.random;
    const todayDay = dayNumber(today);
    const { tasks, exceptions } = randomSeries(seed, series, todayDay);
    const { byDate } = expandOccurrences(tasks, exceptions, today);
    const lines: string[] = [];
    for (let day = todayDay - 365; day <= todayDay + 365; day++) {
      const date = dateTextOfDay(day);
      for (const instance of byDate.get(date) ?? []) {
        const occurrence = parseOccurrenceId(instance.id);
        // The host lists occurrences only; tasks that are no series are the table's concern.
        if (!occurrence) continue;
        const times = reminderTimes(instance).join(',');
        lines.push(`${occurrence.templateId}|${date}|${occurrence.date}|${times}|${instance.is_completed ? 1 : 0}`);
      }
    }
    // Byte order, as the host sorts.
    lines.sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
    let hash = 2166136261;
    for (const line of lines) {
      for (const byte of new TextEncoder().encode(`${line}\n`)) hash = Math.imul(hash ^ byte, 16777619) >>> 0;
    }
    expect(lines.length).toBe(entries);
    expect(hash.toString(16).padStart(8, '0')).toBe(digest);
  }, 60_000); // 800 series over two years: seconds on a loaded machine
});
