import { describe, expect, it } from 'vitest';
import { shiftDate } from './dates';
import {
  applyException,
  expandOccurrences,
  indexExceptions,
  nextOccurrence,
  occurrenceId,
  occursOn,
  parseOccurrenceId,
} from './occurrences';
import { makeException, makeTask } from './testing/taskFixtures';
import type { Task, TaskException } from './types';

/** The dates a series falls on between two dates (inclusive), from the unfolded index. */
function datesOf(task: Task, from: string, to: string, exceptions: TaskException[] = [], today = from): string[] {
  const { byDate } = expandOccurrences([task], exceptions, today);
  return byDate.dates().filter((date) => date >= from && date <= to);
}

type SeriesCase = [name: string, fields: Partial<Task>, from: string, to: string, expected: string[]];

describe('series rules', () => {
  it.each<SeriesCase>([
    [
      'monthly on the 31st, short months take their last day',
      { repeat_type: 'monthly', repeat_monthday: 31, due_date: '2025-01-31' },
      '2025-01-01',
      '2025-04-30',
      ['2025-01-31', '2025-02-28', '2025-03-31', '2025-04-30'],
    ],
    [
      'monthly on the 29th through a leap February',
      { repeat_type: 'monthly', repeat_monthday: 29, due_date: '2024-01-29' },
      '2024-01-01',
      '2024-03-31',
      ['2024-01-29', '2024-02-29', '2024-03-29'],
    ],
    [
      'monthly on the 30th, leap and common Februaries',
      { repeat_type: 'monthly', repeat_monthday: 30, due_date: '2024-02-01' },
      '2024-02-01',
      '2024-03-31',
      ['2024-02-29', '2024-03-30'],
    ],
    [
      'monthly on the 31st in a common February',
      { repeat_type: 'monthly', repeat_monthday: 31, due_date: '2025-02-01' },
      '2025-02-01',
      '2025-02-28',
      ['2025-02-28'],
    ],
    [
      'monthly without a day',
      { repeat_type: 'monthly', repeat_monthday: null, due_date: '2025-01-01' },
      '2025-01-01',
      '2025-03-31',
      [],
    ],
    [
      'weekly on Monday and Wednesday',
      { repeat_type: 'weekly', repeat_weekdays: [1, 3], due_date: '2025-06-01' },
      '2025-06-01',
      '2025-06-15',
      ['2025-06-02', '2025-06-04', '2025-06-09', '2025-06-11'],
    ],
    [
      'weekly on Sunday only',
      { repeat_type: 'weekly', repeat_weekdays: [7], due_date: '2025-06-01' },
      '2025-06-01',
      '2025-06-15',
      ['2025-06-01', '2025-06-08', '2025-06-15'],
    ],
    [
      'weekly with no weekdays',
      { repeat_type: 'weekly', repeat_weekdays: [], due_date: '2025-06-01' },
      '2025-06-01',
      '2025-06-30',
      [],
    ],
    [
      'weekly with no list at all',
      { repeat_type: 'weekly', repeat_weekdays: null, due_date: '2025-06-01' },
      '2025-06-01',
      '2025-06-30',
      [],
    ],
    [
      'daily from its start date, not before',
      { repeat_type: 'daily', due_date: '2025-06-03' },
      '2025-06-01',
      '2025-06-05',
      ['2025-06-03', '2025-06-04', '2025-06-05'],
    ],
  ])('%s', (_name, fields, from, to, expected) => {
    const task = makeTask(fields);
    expect(datesOf(task, from, to)).toEqual(expected);
    for (const date of expected) expect(occursOn(task, date)).toBe(true);
  });

  it('reads occurrence ids only with text on both sides of the first "~"', () => {
    expect(parseOccurrenceId('abc~2025-06-02')).toEqual({ templateId: 'abc', date: '2025-06-02' });
    expect(parseOccurrenceId('~2025-06-02')).toBeNull();
    expect(parseOccurrenceId('abc~')).toBeNull();
    expect(parseOccurrenceId('abc')).toBeNull();
  });
});

describe('exceptions', () => {
  const series = () =>
    makeTask({
      id: 'daily',
      repeat_type: 'daily',
      due_date: '2025-01-01',
      due_time: '09:00',
      remind_times: ['09:00', '18:00'],
    });

  it('files a moved occurrence under its new day only, keeping the id of its own date', () => {
    const task = series();
    const moved = makeException('daily', '2025-06-02', { moved_to: '2025-06-05' });
    const { byDate, byId } = expandOccurrences([task], [moved], '2025-06-01');
    expect(byDate.get('2025-06-02')).toBeUndefined();
    const onFifth = byDate
      .get('2025-06-05')!
      .map((i) => i.id)
      .sort();
    expect(onFifth).toEqual(['daily~2025-06-02', 'daily~2025-06-05']);
    expect(byId.get('daily~2025-06-02')?.due_date).toBe('2025-06-05');
  });

  it('drops a moved occurrence whose new day lies outside the window, and skipped ones everywhere', () => {
    const task = series();
    const exceptions = [
      makeException('daily', '2025-06-02', { moved_to: '2027-01-01' }),
      makeException('daily', '2025-06-03', { is_skipped: true, moved_to: '2025-06-06' }),
      makeException('daily', '2025-06-04', { is_done: true }),
    ];
    const { byDate, byId } = expandOccurrences([task], exceptions, '2025-06-01');
    const all = byDate.dates().flatMap((date) => byDate.get(date)!.map((i) => i.id));
    expect(all).not.toContain('daily~2025-06-02');
    expect(all).not.toContain('daily~2025-06-03');
    expect(byId.get('daily~2025-06-02')).toBeUndefined();
    expect(byId.get('daily~2025-06-03')).toBeUndefined();
    expect(byDate.get('2025-06-06')).toHaveLength(1);
    expect(byId.get('daily~2025-06-04')?.is_completed).toBe(true);
  });

  it.each([
    ['a time of its own replaces the reminder times', { due_time: '10:30' }, '10:30', null],
    ['the empty time leaves the day without a time or reminder times', { due_time: '' }, null, null],
    ['no time value inherits both', { title: 'Other' }, '09:00', ['09:00', '18:00']],
  ] as [string, Partial<TaskException>, string | null, string[] | null][])(
    '%s',
    (_name, fields, dueTime, remindTimes) => {
      const occurrence = applyException(series(), makeException('daily', '2025-06-02', fields), '2025-06-02')!;
      expect(occurrence.due_time).toBe(dueTime);
      expect(occurrence.remind_times).toEqual(remindTimes);
    },
  );

  it('overrides fields from the exception and never shows the template reminder state', () => {
    const task = {
      ...series(),
      notified_at: '2025-06-01T09:00',
      snooze_until: '2099-01-01T00:00:00Z',
      is_completed: true,
    };
    const occurrence = applyException(
      task,
      makeException('daily', '2025-06-02', {
        title: 'Once',
        priority: 2,
        category: 'personal',
        remind_enabled: false,
        note: '',
      }),
      '2025-06-02',
    )!;
    expect(occurrence).toMatchObject({
      id: 'daily~2025-06-02',
      title: 'Once',
      priority: 2,
      category: 'personal',
      remind_enabled: false,
      note: '',
      is_completed: false,
      notified_at: null,
      snooze_until: null,
      end_date: null,
      completed_at: null,
    });
  });
});

describe('unfolding window and plain tasks', () => {
  it('covers 366 days either side of today, never around the viewed month', () => {
    const today = '2025-06-10';
    const task = makeTask({ repeat_type: 'daily', due_date: '2020-01-01' });
    const { byDate } = expandOccurrences([task], [], today);
    const dates = byDate.dates();
    expect(dates).toHaveLength(733);
    expect(dates[0]).toBe(shiftDate(today, -366));
    expect(dates[dates.length - 1]).toBe(shiftDate(today, 366));
    expect(byDate.get(shiftDate(today, 367))).toBeUndefined();
  });

  it('lays a multi-day task over each day it covers, clipped to the window, and keeps it out of byId', () => {
    const span = makeTask({ id: 'span', due_date: '2025-06-09', end_date: '2025-06-11' });
    const long = makeTask({ id: 'long', due_date: '2000-01-01', end_date: '2099-12-31' });
    const backwards = makeTask({ id: 'back', due_date: '2025-06-12', end_date: '2025-06-01' });
    const { byDate, byId } = expandOccurrences([span, long, backwards], [], '2025-06-10');
    const idsOn = (date: string) =>
      byDate
        .get(date)!
        .map((t) => t.id)
        .sort();
    expect(['2025-06-08', '2025-06-09', '2025-06-11', '2025-06-12'].map(idsOn)).toEqual([
      ['long'],
      ['long', 'span'],
      ['long', 'span'],
      ['back', 'long'],
    ]);
    expect(byDate.dates()).toHaveLength(733);
    expect(byId.get('span')).toBeUndefined();
  });

  it('sorts a day by time, untimed last, then by creation', () => {
    const make = (id: string, due_time: string | null, created_at: string) =>
      makeTask({ id, due_time, created_at, due_date: '2025-06-10' });
    const { byDate } = expandOccurrences(
      [
        make('late', '18:00', '1'),
        make('none-old', null, '1'),
        make('early', '08:00', '2'),
        make('none-new', null, '2'),
        make('early-old', '08:00', '1'),
      ],
      [],
      '2025-06-10',
    );
    expect(byDate.get('2025-06-10')!.map((t) => t.id)).toEqual(['early-old', 'early', 'late', 'none-old', 'none-new']);
  });
});

it('keeps the store order among series that tie on time and creation, whatever their rule', () => {
  // 2025-02-28 is a Friday and the last day of its month.
  const make = (id: string, fields: Partial<Task>) =>
    makeTask({ id, due_time: '09:00', created_at: 'same', due_date: '2025-01-01', ...fields });
  const tasks = [
    make('monthly-31', { repeat_type: 'monthly', repeat_monthday: 31 }),
    make('daily', { repeat_type: 'daily' }),
    make('weekly-fri', { repeat_type: 'weekly', repeat_weekdays: [5] }),
    make('monthly-28', { repeat_type: 'monthly', repeat_monthday: 28 }),
    make('weekly-mon', { repeat_type: 'weekly', repeat_weekdays: [1] }),
    make('monthly-30', { repeat_type: 'monthly', repeat_monthday: 30 }),
    make('daily-later', { repeat_type: 'daily', due_date: '2025-03-01' }),
  ];
  const { byDate } = expandOccurrences(tasks, [], '2025-02-28');
  expect(byDate.get('2025-02-28')!.map((t) => parseOccurrenceId(t.id)!.templateId)).toEqual([
    'monthly-31',
    'daily',
    'weekly-fri',
    'monthly-28',
    'monthly-30',
  ]);
});

it('hands out one occurrence per own date, also for a year before 100 that reads as 19xx', () => {
  const task = makeTask({ id: 's', repeat_type: 'daily', due_date: '0050-01-01' });
  const { byId, byDate } = expandOccurrences([task], [], '1999-06-01');
  expect(byId.get('s~0099-01-01')).toBeUndefined();
  expect(byId.get('s~1999-01-01')?.id).toBe('s~1999-01-01');
  expect(byId.get('s~1999-01-01')).toBe(byDate.get('1999-01-01')![0]);
});

type NextCase = [name: string, fields: Partial<Task>, exceptions: Partial<TaskException>[], expected: string | null];

describe('countOn', () => {
  it("counts each day as its list holds, whether or not the day's instances were made", () => {
    const today = '2025-03-15';
    const tasks = [
      makeTask({ id: 'daily', repeat_type: 'daily', due_date: '2025-03-01', due_time: '09:00' }),
      makeTask({ id: 'weekly', repeat_type: 'weekly', repeat_weekdays: [1, 5], due_date: '2025-02-01' }),
      makeTask({ id: 'm31', repeat_type: 'monthly', repeat_monthday: 31, due_date: '2025-01-31' }),
      makeTask({ id: 'm29', repeat_type: 'monthly', repeat_monthday: 29, due_date: '2025-01-29' }),
      makeTask({ id: 'later', repeat_type: 'daily', due_date: '2025-03-20' }),
      makeTask({ id: 'span', due_date: '2025-02-26', end_date: '2025-03-03' }),
      makeTask({ id: 'one', due_date: '2025-03-15' }),
      makeTask({ id: 'far', due_date: '2027-01-01' }),
    ];
    const exceptions = [
      makeException('daily', '2025-03-10', { is_skipped: true }),
      makeException('daily', '2025-03-11', { moved_to: '2025-03-31' }),
      makeException('daily', '2025-03-12', { moved_to: '2025-03-12' }),
      makeException('daily', '2025-03-13', { moved_to: '' }),
      makeException('daily', '2025-03-14', { moved_to: '2025-03-16', is_skipped: true }),
      makeException('weekly', '2025-03-03', { moved_to: '2025-03-05' }),
      makeException('weekly', '2025-03-07', { moved_to: '2025-03-05', is_done: true }),
      makeException('m31', '2025-02-28', { moved_to: '2030-01-01' }),
    ];
    const dates = [...Array(120).keys()].map((i) => shiftDate('2025-01-20', i));
    dates.push('2025-02-30', 'nonsense', '2023-01-01', '2026-12-31');
    const fresh = expandOccurrences(tasks, exceptions, today);
    const counts = dates.map((date) => fresh.countOn(date));
    const lengths = dates.map((date) => fresh.byDate.get(date)?.length ?? 0);
    expect(counts).toEqual(lengths);
    expect(dates.map((date) => fresh.countOn(date))).toEqual(lengths);
    expect(fresh.countOn('2025-03-05')).toBe(3); // daily, and the weekly moved in from Monday and Friday
  });
});

describe('nextOccurrence', () => {
  const today = '2025-06-10';
  it.each<NextCase>([
    [
      'a daily series started last year gives tomorrow',
      { repeat_type: 'daily', due_date: '2024-05-01' },
      [],
      '2025-06-11',
    ],
    [
      'a done or skipped tomorrow is passed over',
      { repeat_type: 'daily', due_date: '2024-05-01' },
      [
        { date: '2025-06-11', is_done: true },
        { date: '2025-06-12', is_skipped: true },
      ],
      '2025-06-13',
    ],
    [
      'a series starting next week gives its first day',
      { repeat_type: 'weekly', repeat_weekdays: [2], due_date: '2025-06-17' },
      [],
      '2025-06-17',
    ],
    [
      'a monthly series on the 31st gives the last day of June',
      { repeat_type: 'monthly', repeat_monthday: 31, due_date: '2025-01-31' },
      [],
      '2025-06-30',
    ],
    [
      'a weekly series without weekdays gives nothing',
      { repeat_type: 'weekly', repeat_weekdays: [], due_date: '2025-01-01' },
      [],
      null,
    ],
    ['a one-off task gives nothing', { due_date: '2025-06-20' }, [], null],
  ])('%s', (_name, fields, exceptionFields, expected) => {
    const task = makeTask(fields);
    const exceptions = exceptionFields.map((f) => makeException(task.id, f.date!, f));
    const next = nextOccurrence(task, exceptions, today);
    expect(next?.id ?? null).toBe(expected === null ? null : `${task.id}~${expected}`);
  });

  it('returns a moved occurrence as moved, even onto an earlier day', () => {
    const task = makeTask({ repeat_type: 'daily', due_date: '2025-01-01' });
    const next = nextOccurrence(task, [makeException(task.id, '2025-06-11', { moved_to: '2025-06-09' })], today)!;
    expect(next.id).toBe(`${task.id}~2025-06-11`);
    expect(next.due_date).toBe('2025-06-09');
  });
});

describe('an index made from the one it replaces', () => {
  const today = '2025-06-15';
  const from = '2025-06-01';
  const dates = [...Array(42).keys()].map((i) => shiftDate(from, i));
  const daily = makeTask({
    id: 'daily',
    title: 'Daily',
    due_date: '2025-01-01',
    repeat_type: 'daily',
    due_time: '08:00',
  });
  const weekly = makeTask({ id: 'weekly', due_date: '2025-01-06', repeat_type: 'weekly', repeat_weekdays: [1, 4] });
  const once = makeTask({ id: 'once', title: 'Once', due_date: '2025-06-10' });
  const span = makeTask({ id: 'span', due_date: '2025-06-20', end_date: '2025-06-23' });
  const undated = makeTask({ id: 'undated' });
  const tasks = [daily, weekly, once, span, undated];
  const exceptions = [
    makeException('daily', '2025-06-05', { is_done: true }),
    makeException('daily', '2025-06-06', { moved_to: '2025-06-08' }),
    makeException('daily', '2025-06-07', { moved_to: '2025-06-08' }),
    makeException('weekly', '2025-06-12', { is_skipped: true }),
    // From a Monday onto a Wednesday, a day its rule does not give.
    makeException('weekly', '2025-06-16', { moved_to: '2025-06-18' }),
  ];
  type Change = { tasks?: Task[]; exceptions?: TaskException[]; today?: string };
  const tick = makeException('daily', '2025-06-18', { is_done: true });

  // Each change against an index worked out afresh from the same records: the same
  // lists in the same order; a day that holds the same entries as before keeps its list.
  it.each<[string, Change]>([
    ['a title edited', { tasks: tasks.map((task) => (task === once ? { ...once, title: 'Edited' } : task)) }],
    [
      'a task moved to another day',
      { tasks: tasks.map((task) => (task === once ? { ...once, due_date: '2025-06-28' } : task)) },
    ],
    ['a task created first in the list', { tasks: [makeTask({ id: 'new', due_date: '2025-06-10' }), ...tasks] }],
    ['a task deleted', { tasks: tasks.filter((task) => task !== span) }],
    ['two tying tasks swapped', { tasks: [weekly, daily, ...tasks.slice(2)] }],
    [
      'a series rule changed',
      { tasks: tasks.map((task) => (task === weekly ? { ...weekly, repeat_weekdays: [2] } : task)) },
    ],
    [
      'a series edited, its moves kept',
      { tasks: tasks.map((task) => (task === weekly ? { ...weekly, title: 'Edited' } : task)) },
    ],
    [
      'a series deleted with its exceptions',
      { tasks: tasks.filter((task) => task !== daily), exceptions: exceptions.slice(3) },
    ],
    ['an occurrence ticked', { exceptions: [...exceptions, tick] }],
    // Two occurrences moved onto one day tie there: they keep the order of their rows.
    [
      'the rows of two moves swapped',
      { exceptions: [exceptions[0], exceptions[2], exceptions[1], ...exceptions.slice(3)] },
    ],
    ['an occurrence untagged', { exceptions: exceptions.slice(1) }],
    [
      'a move changed',
      { exceptions: [exceptions[0], { ...exceptions[1], moved_to: '2025-06-30' }, ...exceptions.slice(2)] },
    ],
    ['the date rolled over', { today: '2025-06-16' }],
  ])('%s', (_, change) => {
    const index = indexExceptions(exceptions);
    const before = expandOccurrences(tasks, index, today);
    const lists = dates.map((date) => before.byDate.get(date));
    const afterTasks = change.tasks ?? tasks;
    const afterExceptions = change.exceptions ?? exceptions;
    const afterToday = change.today ?? today;
    const after = expandOccurrences(afterTasks, indexExceptions(afterExceptions, index), afterToday, before);
    const fresh = expandOccurrences(afterTasks, afterExceptions, afterToday);
    // Days only counted before (a month's dots) are counted right after the change too.
    const counted = expandOccurrences(tasks, index, today);
    for (const date of dates) counted.countOn(date);
    const recounted = expandOccurrences(afterTasks, indexExceptions(afterExceptions, index), afterToday, counted);
    expect(dates.map((date) => recounted.countOn(date))).toEqual(dates.map((date) => fresh.countOn(date)));
    dates.forEach((date, i) => {
      const list = after.byDate.get(date);
      expect(list, date).toEqual(fresh.byDate.get(date));
      expect(after.countOn(date), date).toBe(fresh.countOn(date));
      if (
        lists[i] &&
        list &&
        list.length === lists[i].length &&
        list.every((entry, at) => entry.id === lists[i]![at].id)
      ) {
        // An entry whose record and exception stayed is the same object as before.
        const changed = list.some((entry, at) => JSON.stringify(entry) !== JSON.stringify(lists[i]![at]));
        if (!changed) expect(list, date).toBe(lists[i]);
      }
    });
  });

  it("keeps a series' other occurrences when one of them is ticked, and makes the ticked one again", () => {
    const index = indexExceptions(exceptions);
    const before = expandOccurrences(tasks, index, today);
    const other = before.byId.get(occurrenceId('daily', '2025-06-17'));
    const ticked = before.byId.get(occurrenceId('daily', '2025-06-18'));
    const after = expandOccurrences(tasks, indexExceptions([...exceptions, tick], index), today, before);
    expect(after.byId.get(occurrenceId('daily', '2025-06-17'))).toBe(other);
    expect(after.byId.get(occurrenceId('daily', '2025-06-18'))).toMatchObject({ id: ticked!.id, is_completed: true });
    // The record edited: every occurrence is made from the new record.
    const edited = tasks.map((task) => (task === daily ? { ...daily, title: 'Run' } : task));
    const again = expandOccurrences(edited, indexExceptions([...exceptions, tick], index), today, after);
    expect(again.byId.get(occurrenceId('daily', '2025-06-17'))?.title).toBe('Run');
    expect(again.byDate.get('2025-06-17')?.find((entry) => entry.id.startsWith('daily'))?.title).toBe('Run');
  });
});
