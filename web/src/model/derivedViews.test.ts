import { describe, expect, it } from 'vitest';
import { shiftDate } from './dates';
import { deriveViews, UPCOMING_SHOWN } from './derivedViews';
import { holidayOf } from './holidays';
import { expandOccurrences, indexExceptions, isSeries, nextOccurrence } from './occurrences';
import { filterByScope, parseScope, scopeToText } from './scopes';
import { withDefaults } from './settings';
import { compareTodayEntries, compareUpcoming, isOverdue, passesFocusFilter, taskBucket } from './taskRules';
import { makeException, makeTask } from './testing/taskFixtures';
import type { Folder, Task, TaskException } from './types';

const TODAY = '2025-06-10';
const NOW = new Date(2025, 5, 10, 12, 0).getTime();

function views(tasks: Task[], exceptions: TaskException[] = [], settings: Record<string, unknown> = {}, today = TODAY) {
  const index = indexExceptions(exceptions);
  return deriveViews(tasks, index, expandOccurrences(tasks, index, today), withDefaults(settings), today, NOW);
}
const ids = (list: Task[]) => list.map((task) => task.id);

describe("today's list", () => {
  it('puts overdue entries first, then timed before untimed, higher priority, older', () => {
    const tasks = [
      makeTask({ id: 'untimed', due_date: TODAY }),
      makeTask({ id: 'late', due_date: TODAY, due_time: '18:00' }),
      makeTask({ id: 'early-low', due_date: TODAY, due_time: '08:00', priority: 0 }),
      makeTask({ id: 'early-high', due_date: TODAY, due_time: '08:00', priority: 2 }),
      makeTask({ id: 'overdue', due_date: '2025-06-07' }),
      makeTask({ id: 'overdue-done', due_date: '2025-06-07', is_completed: true }),
      makeTask({ id: 'nodate' }),
      makeTask({ id: 'tomorrow', due_date: '2025-06-11' }),
    ];
    expect(ids(views(tasks).todayAll)).toEqual(['overdue', 'early-high', 'early-low', 'late', 'untimed', 'nodate']);
  });

  it('keeps a running multi-day task as today, and finds it overdue once it ended', () => {
    const span = makeTask({ id: 'span', due_date: '2025-06-09', end_date: '2025-06-11' });
    const running = views([span]);
    expect(ids(running.todayAll)).toEqual(['span']);
    expect(isOverdue(span, TODAY)).toBe(false);
    expect(taskBucket(span, TODAY)).toBe('today');
    const after = views([span], [], {}, '2025-06-12');
    expect(ids(after.todayAll)).toEqual(['span']);
    expect(taskBucket(span, '2025-06-12')).toBe('overdue');
  });

  it('applies the focus filter to todayTasks and the preview only', () => {
    const tasks = [
      makeTask({ id: 'high', due_date: TODAY, priority: 2 }),
      makeTask({ id: 'low', due_date: TODAY, priority: 0 }),
      makeTask({ id: 'personal', due_date: TODAY, priority: 2, category: 'personal' }),
      makeTask({ id: 'later-low', due_date: '2025-06-12' }),
    ];
    const v = views(tasks, [], { focus_high_only: true, focus_categories: ['work'] });
    expect(ids(v.todayTasks)).toEqual(['high']);
    expect(v.todayAll).toHaveLength(3);
    expect(v.dotsByDate.get(TODAY)).toBe(3);
    expect(v.upcoming).toEqual([]);
  });
});

describe('list-page buckets', () => {
  it.each<[string, Partial<Task>, string]>([
    [
      'a series is grouped by its day, even with its template completed',
      { repeat_type: 'daily', due_date: '2025-01-01', is_completed: true },
      'today',
    ],
    [
      'a completed weekly series off today is still ahead',
      { repeat_type: 'weekly', repeat_weekdays: [3], due_date: '2025-01-01', is_completed: true },
      'future',
    ],
    [
      'a repeat type the host never writes is a one-off task',
      { repeat_type: 'Daily', due_date: '2025-06-01' },
      'overdue',
    ],
    ['a completed one-off task is done', { due_date: TODAY, is_completed: true }, 'done'],
  ])('%s', (_name, fields, bucket) => {
    expect(taskBucket(makeTask(fields), TODAY)).toBe(bucket);
  });
});

describe('upcoming preview', () => {
  it('shows three, counts the rest, and takes the next open occurrence of a series', () => {
    const tasks = [
      makeTask({ id: 'd4', due_date: '2025-06-14' }),
      makeTask({ id: 'd2', due_date: '2025-06-12', due_time: '09:00' }),
      makeTask({ id: 'd2-untimed', due_date: '2025-06-12' }),
      makeTask({ id: 'done', due_date: '2025-06-12', is_completed: true }),
      makeTask({ id: 'd9', due_date: '2025-06-19' }),
      makeTask({ id: 'daily', repeat_type: 'daily', due_date: '2025-01-01' }),
    ];
    const v = views(tasks, [makeException('daily', '2025-06-11', { is_done: true })]);
    expect(ids(v.upcoming)).toEqual(['d2', 'd2-untimed', 'daily~2025-06-12']);
    expect(v.upcomingMore).toBe(2);
  });
});

describe("preview and today's list against a plain sort of everything", () => {
  // Ties on date and time, overrides from exceptions, done and moved days: the
  // views keep only what they show, so they are held to sorting it all.
  const tasks: Task[] = [];
  const exceptions: TaskException[] = [];
  for (let i = 0; i < 60; i++) {
    const date = shiftDate(TODAY, ((i * 7) % 11) - 5);
    const series = i % 4 === 0;
    tasks.push(
      makeTask({
        id: `t${i}`,
        due_date: i % 9 === 0 ? null : date,
        end_date: i % 10 === 3 ? shiftDate(date, 2) : null,
        due_time: [null, '08:00', '09:30'][i % 3],
        priority: i % 3,
        category: i % 2 ? 'personal' : 'work',
        created_at: `2025-01-0${1 + (i % 2)}`,
        is_completed: i % 7 === 0,
        repeat_type: series ? (i % 8 ? 'daily' : 'weekly') : null,
        repeat_weekdays: series ? [3, 5] : null,
      }),
    );
    if (series) {
      const own = shiftDate(TODAY, 1 + (i % 3));
      exceptions.push(
        makeException(`t${i}`, own, {
          priority: 2,
          category: 'personal',
          due_time: '07:00',
          is_done: i % 12 === 0,
          moved_to: i % 16 === 0 ? shiftDate(TODAY, 4) : null,
        }),
      );
    }
  }

  it.each([{}, { focus_high_only: true }, { focus_categories: ['personal'] }])('agree with %j', (settings) => {
    const index = indexExceptions(exceptions);
    const instances = expandOccurrences(tasks, index, TODAY);
    const v = deriveViews(tasks, index, instances, withDefaults(settings), TODAY, NOW);
    const focus = withDefaults(settings);
    const later = tasks
      .map((task) => (isSeries(task) ? nextOccurrence(task, index, TODAY) : task.is_completed ? null : task))
      .filter((task): task is Task => !!task?.due_date && task.due_date > TODAY && passesFocusFilter(task, focus))
      .sort(compareUpcoming);
    expect(v.upcoming).toEqual(later.slice(0, UPCOMING_SHOWN));
    expect(v.upcomingMore).toBe(later.length - UPCOMING_SHOWN);
    const today = [
      ...(instances.byDate.get(TODAY) ?? []),
      ...tasks.filter(
        (task) =>
          !task.is_completed &&
          (!task.due_date || (!isSeries(task) && task.due_date < TODAY && (!task.end_date || task.end_date < TODAY))),
      ),
    ].sort(compareTodayEntries(TODAY));
    expect(ids(v.todayAll)).toEqual(ids(today));
  });
});

describe('pending reminders', () => {
  it('keep a fired daily occurrence at its time until done or snoozed', () => {
    const daily = makeTask({
      id: 'daily',
      repeat_type: 'daily',
      due_date: '2025-01-01',
      due_time: '09:00',
      remind_enabled: true,
    });
    const fired = makeException('daily', TODAY, { notified_at: `${TODAY}T09:00` });
    const pending = views([daily], [fired]).pendingReminders;
    expect(ids(pending)).toEqual([`daily~${TODAY}`]);
    expect(pending[0].due_time).toBe('09:00');

    const snoozed = makeException('daily', TODAY, {
      notified_at: `${TODAY}T09:00`,
      snooze_until: new Date(NOW + 60_000).toISOString(),
    });
    expect(views([daily], [snoozed]).pendingReminders).toEqual([]);
    const snoozeOver = makeException('daily', TODAY, {
      notified_at: `${TODAY}T09:00`,
      snooze_until: new Date(NOW - 60_000).toISOString(),
    });
    expect(views([daily], [snoozeOver]).pendingReminders).toHaveLength(1);
    expect(views([daily], [{ ...fired, is_done: true }]).pendingReminders).toEqual([]);
  });

  it('leave out tasks not fired, not timed, switched off or dated later', () => {
    const base = { due_date: TODAY, due_time: '09:00', remind_enabled: true, notified_at: `${TODAY}T09:00` };
    const tasks = [
      makeTask({ id: 'yes', ...base }),
      makeTask({ id: 'yesterday', ...base, due_date: '2025-06-09' }),
      makeTask({ id: 'not-fired', ...base, notified_at: null }),
      makeTask({ id: 'untimed', ...base, due_time: null }),
      makeTask({ id: 'off', ...base, remind_enabled: false }),
      makeTask({ id: 'later', ...base, due_date: '2025-06-11' }),
      makeTask({ id: 'done', ...base, is_completed: true }),
    ];
    expect(ids(views(tasks).pendingReminders)).toEqual(['yes', 'yesterday']);
  });
});

describe('scopes', () => {
  it.each([
    ['folder:12', { kind: 'folder', folderId: 12 }],
    ['folder:7abc', { kind: 'folder', folderId: 7 }],
    ['folder:x', { kind: 'all' }],
    ['cat:personal', { kind: 'category', category: 'personal' }],
    ['cat:family', { kind: 'all' }],
    [null, { kind: 'all' }],
    ['whatever', { kind: 'all' }],
  ])('reads %s', (text, scope) => {
    expect(parseScope(text)).toEqual(scope);
  });

  it('writes scopes back and takes in direct sub-folders', () => {
    expect(scopeToText({ kind: 'folder', folderId: 3 })).toBe('folder:3');
    expect(scopeToText({ kind: 'category', category: 'other' })).toBe('cat:other');
    const folders = [
      { id: 1, parent_id: null },
      { id: 2, parent_id: 1 },
      { id: 3, parent_id: null },
    ] as Folder[];
    const tasks = [
      makeTask({ id: 'in1', folder_id: 1 }),
      makeTask({ id: 'in2', folder_id: 2 }),
      makeTask({ id: 'in3', folder_id: 3 }),
      makeTask({ id: 'root' }),
    ];
    expect(ids(filterByScope(tasks, folders, { kind: 'folder', folderId: 1 }))).toEqual(['in1', 'in2']);
  });
});

describe('holidays', () => {
  it.each([
    ['2025-01-26', { name: '春节调休', type: 'workday' }],
    ['2025-10-03', { name: '国庆节·中秋节', type: 'holiday' }],
    ['2025-10-11', { name: '国庆节调休', type: 'workday' }],
    ['2026-02-23', { name: '春节', type: 'holiday' }],
    ['2026-01-04', { name: '元旦调休', type: 'workday' }],
    ['2027-01-01', undefined],
    ['2025-06-10', undefined],
  ])('%s', (date, entry) => {
    expect(holidayOf(date)).toEqual(entry && { date, ...entry });
  });
});
