import { describe, expect, it } from 'vitest';
import { expandOccurrences, indexExceptions, shiftDate, type Task, type TaskException } from '../../../model';
import { makeException, makeTask } from '../../../model/testing/taskFixtures';
import { matrixQuadrants, openItems } from './matrixModel';

const TODAY = '2025-06-11'; // a Wednesday
const day = (n: number) => shiftDate(TODAY, n);

function quadrants(tasks: Task[], exceptions: TaskException[] = [], showDone = false) {
  const index = indexExceptions(exceptions);
  const open = openItems(tasks, index, expandOccurrences(tasks, index, TODAY), TODAY);
  const done = showDone ? tasks.filter((task) => task.is_completed) : [];
  const result = matrixQuadrants(open, done, TODAY);
  return {
    open: open.length,
    ...Object.fromEntries(Object.entries(result).map(([key, items]) => [key, items.map((task) => task.id)])),
  };
}

describe('matrix quadrants', () => {
  it('show a series once, as its earliest open occurrence from today on', () => {
    const series = makeTask({ id: 's', due_date: day(-30), repeat_type: 'daily', priority: 2 });
    expect(quadrants([series])).toMatchObject({ open: 1, q1: [`s~${TODAY}`], q2: [] });
    // Today's done: tomorrow's takes its place, not urgent yet.
    expect(quadrants([series], [makeException('s', TODAY, { is_done: true })])).toMatchObject({
      q1: [],
      q2: [`s~${day(1)}`],
    });
    // Everything done until next week: next week's first open one.
    const doneDays = Array.from({ length: 7 }, (_, i) => makeException('s', day(i), { is_done: true }));
    expect(quadrants([series], doneDays)).toMatchObject({ q2: [`s~${day(7)}`] });
    // An earlier day moved onto tomorrow comes before the day after.
    const moved = [makeException('s', TODAY, { is_skipped: true }), makeException('s', day(-3), { moved_to: day(1) })];
    expect(quadrants([series], moved)).toMatchObject({ q2: [`s~${day(-3)}`] });
  });

  it.each([
    [
      'a weekly Monday series and a task next Monday, priority 0',
      [
        makeTask({ id: 'weekly', due_date: day(-30), repeat_type: 'weekly', repeat_weekdays: [1], created_at: 'b' }),
        makeTask({ id: 'monday', due_date: day(5), created_at: 'a' }),
      ],
      { q4: ['monday', `weekly~${day(5)}`] },
    ],
    [
      'a three-day task around today, priority 0',
      [makeTask({ id: 'span', due_date: day(-1), end_date: day(1) })],
      { q3: ['span'] },
    ],
    [
      'overdue tasks of priority 1, with or without an end',
      [
        makeTask({ id: 'due', due_date: day(-3), priority: 1 }),
        makeTask({ id: 'ended', due_date: day(-3), end_date: day(-2), priority: 1 }),
        makeTask({ id: 'running', due_date: day(-3), end_date: day(1), priority: 1 }),
      ],
      { q1: ['due', 'ended', 'running'] },
    ],
    ['undated tasks', [makeTask({ id: 'high', priority: 2 }), makeTask({ id: 'low' })], { q2: ['high'], q4: ['low'] }],
  ])('%s', (_, tasks, expected) => {
    expect(quadrants(tasks)).toMatchObject(expected);
  });

  it('add stored done tasks after the open ones without counting them', () => {
    const tasks = [
      makeTask({ id: 'done', due_date: day(-1), is_completed: true }),
      makeTask({ id: 'open', due_date: day(-5) }),
    ];
    expect(quadrants(tasks, [], false)).toMatchObject({ open: 1, q3: ['open'] });
    expect(quadrants(tasks, [], true)).toMatchObject({ open: 1, q3: ['open', 'done'] });
  });
});
