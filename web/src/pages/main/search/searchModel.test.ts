import { describe, expect, it } from 'vitest';
import { expandOccurrences, indexExceptions, shiftDate, type TaskException } from '../../../model';
import { makeException, makeTask } from '../../../model/testing/taskFixtures';
import { jumpDate, markMatches, searchHits } from './searchModel';

const TODAY = '2025-06-10';

describe('search hits', () => {
  it('match title or note in any case, nearest to today first, then by title, undated last', () => {
    const tasks = [
      makeTask({ id: 'undated', title: 'report ideas' }),
      makeTask({ id: 'in-3', title: 'b report', due_date: '2025-06-13' }),
      makeTask({ id: 'ago-2', title: 'weekly report', due_date: '2025-06-08' }),
      makeTask({ id: 'note', title: 'Budget', note: 'REPORT DUE', due_date: '2025-06-13' }),
      makeTask({ id: 'other', title: 'Lunch', due_date: TODAY }),
    ];
    expect(searchHits(tasks, '  Report ', TODAY).map((task) => task.id)).toEqual(['ago-2', 'in-3', 'note', 'undated']);
    expect(searchHits(tasks, '   ', TODAY)).toEqual([]);
  });

  it('keep the fifty nearest of more matches', () => {
    const tasks = Array.from({ length: 60 }, (_, i) =>
      makeTask({ id: `t${i}`, title: 'x', due_date: shiftDate(TODAY, i) }),
    );
    const hits = searchHits(tasks, 'x', TODAY);
    expect(hits).toHaveLength(50);
    expect(hits.at(-1)!.id).toBe('t49');
  });

  it('mark every match in its own case, left to right without overlaps', () => {
    expect(markMatches('Weekly REPORT, report', 'report')).toEqual([
      { text: 'Weekly ', hit: false },
      { text: 'REPORT', hit: true },
      { text: ', ', hit: false },
      { text: 'report', hit: true },
    ]);
    expect(markMatches('aaaa', 'aa').filter((piece) => piece.hit)).toHaveLength(2);
  });
});

describe('where a hit jumps', () => {
  const series = makeTask({ id: 's', due_date: '2024-06-01', repeat_type: 'daily' });
  const jump = (exceptions: TaskException[], task = series) =>
    jumpDate(task, expandOccurrences([task], exceptions, TODAY), indexExceptions(exceptions), TODAY);

  it.each([
    ['today, while its occurrence is open', [], TODAY],
    ['tomorrow once today is done', [makeException('s', TODAY, { is_done: true })], '2025-06-11'],
    [
      'the first later day neither done nor skipped',
      [
        makeException('s', TODAY, { is_skipped: true }),
        makeException('s', '2025-06-11', { is_done: true }),
        makeException('s', '2025-06-12', { is_skipped: true }),
      ],
      '2025-06-13',
    ],
  ])('a daily series: %s', (_, exceptions, date) => {
    expect(jump(exceptions)).toBe(date);
  });

  it('a task to its own date, an undated one to today', () => {
    expect(jump([], makeTask({ due_date: '2025-01-02' }))).toBe('2025-01-02');
    expect(jump([], makeTask())).toBe(TODAY);
  });
});
