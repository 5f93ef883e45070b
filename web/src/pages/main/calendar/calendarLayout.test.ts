import { describe, expect, it } from 'vitest';
import { expandOccurrences } from '../../../model';
import { makeTask } from '../../../model/testing/taskFixtures';
import {
  chipLines,
  chipsShown,
  dateAtPoint,
  monthList,
  provisionalRange,
  spanTasksOf,
  weekBars,
} from './calendarLayout';

const MONDAY = '2025-06-09';

describe('chips of a day', () => {
  it.each([
    // [chips, lines, shown]: two at most, a line kept for "+n" when some are left over.
    [1, 2, 1],
    [2, 2, 2],
    [3, 3, 2],
    [3, 2, 1],
    [2, 1, 0],
    [1, 1, 1],
    [3, 0, 0],
  ])('%i chips in %i lines: %i shown', (count, lines, shown) => {
    expect(chipsShown(count, lines)).toBe(shown);
  });

  it('fit whole lines under the bar lanes', () => {
    // 71 px row: 42 px of body, two chip lines; under two lanes none.
    expect(chipLines(71, 0)).toBe(2);
    expect(chipLines(71, 1)).toBe(1);
    expect(chipLines(71, 2)).toBe(0);
    expect(chipLines(120, 0)).toBe(5);
  });
});

describe('week bars', () => {
  it('give two lanes by start date; a third overlapping task has no bar in that week', () => {
    const spans = spanTasksOf([
      makeTask({ id: 'c', due_date: '2025-06-11', end_date: '2025-06-13' }),
      makeTask({ id: 'a', due_date: '2025-06-09', end_date: '2025-06-12' }),
      makeTask({ id: 'b', due_date: '2025-06-10', end_date: '2025-06-11' }),
      makeTask({ id: 'one-day', due_date: '2025-06-10', end_date: '2025-06-10' }),
      makeTask({ id: 'series', due_date: '2025-06-09', end_date: '2025-06-12', repeat_type: 'daily' }),
    ]);
    expect(weekBars(MONDAY, spans).map(({ task, lane, first, last }) => [task.id, lane, first, last])).toEqual([
      ['a', 0, 0, 3],
      ['b', 1, 1, 2],
    ]);
  });

  it('reuse a lane once the bar before has ended, and mark pieces cut at the week edges', () => {
    const spans = spanTasksOf([
      makeTask({ id: 'from-last-month', due_date: '2025-05-30', end_date: '2025-06-10' }),
      makeTask({ id: 'later', due_date: '2025-06-12', end_date: '2025-06-18' }),
    ]);
    expect(weekBars(MONDAY, spans)).toMatchObject([
      { task: { id: 'from-last-month' }, lane: 0, first: 0, last: 1, contLeft: true, contRight: false },
      { task: { id: 'later' }, lane: 0, first: 3, last: 6, contLeft: false, contRight: true },
    ]);
  });
});

describe('month list', () => {
  it('lists a task crossing the month edge once in each month, under its first day there', () => {
    const span = makeTask({ id: 'span', due_date: '2025-06-30', end_date: '2025-07-03' });
    const dated = makeTask({ id: 'july-2', due_date: '2025-07-02', due_time: '09:00' });
    const instances = expandOccurrences([span, dated], [], '2025-06-15');
    const ids = new Set(['span']);
    const days = (month: string, count: number) =>
      Array.from({ length: count }, (_, i) => `${month}-${String(i + 1).padStart(2, '0')}`);
    const june = monthList(days('2025-06', 30), instances, ids);
    const july = monthList(days('2025-07', 31), instances, ids);
    expect(june.map((group) => [group.date, group.items.map((task) => task.id)])).toEqual([['2025-06-30', ['span']]]);
    expect(july.map((group) => [group.date, group.items.map((task) => task.id)])).toEqual([
      ['2025-07-01', ['span']],
      ['2025-07-02', ['july-2']],
    ]);
  });
});

describe('the day under a point', () => {
  const weeks = [
    ['2025-06-02', '2025-06-03', '2025-06-04', '2025-06-05', '2025-06-06', '2025-06-07', '2025-06-08'],
    ['2025-06-09', '2025-06-10', '2025-06-11', '2025-06-12', '2025-06-13', '2025-06-14', '2025-06-15'],
  ];
  const grid = {
    left: 100,
    top: 50,
    width: 700,
    height: 200,
    rows: [
      { top: 50, bottom: 120 },
      { top: 120, bottom: 250 },
    ],
  };
  it.each([
    ['first cell', 105, 55, '2025-06-02'],
    ['row by its own extent, not by equal shares', 450, 130, '2025-06-12'],
    ['last column', 799, 249, '2025-06-15'],
    ['left of the grid', 99, 60, null],
    ['right of the grid', 800, 60, null],
    ['below the grid', 300, 251, null],
  ])('%s', (_, x, y, date) => {
    expect(dateAtPoint(x, y, grid, weeks)).toBe(date);
  });
});

describe('a dragged end', () => {
  const span = makeTask({ due_date: '2025-06-10', end_date: '2025-06-12' });
  it.each([
    ['r', '2025-06-15', { start: '2025-06-10', end: '2025-06-15' }],
    ['r', '2025-06-08', { start: '2025-06-10', end: '2025-06-10' }],
    ['l', '2025-06-05', { start: '2025-06-05', end: '2025-06-12' }],
    ['l', '2025-06-20', { start: '2025-06-12', end: '2025-06-12' }],
  ] as const)('%s end to %s', (end, date, range) => {
    expect(provisionalRange(span, end, date)).toEqual(range);
  });
});
