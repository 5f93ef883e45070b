import { describe, expect, it } from 'vitest';
import { shiftDate } from './dates';
import { indexExceptions } from './exceptionIndex';
import { makeException } from './testing/taskFixtures';

describe('indexExceptions', () => {
  // Short lists are looked through, longer ones kept in a map: either side of the switch and across it.
  it.each([3, 8, 9, 20])('keeps the last row of a date in the place of its first, %i dates', (count) => {
    const rows = [...Array(count).keys()].map((i) => makeException('s', shiftDate('2025-06-01', i)));
    const again = makeException('s', rows[1].date, { is_done: true });
    const other = makeException('t', rows[1].date);
    const own = indexExceptions([...rows.slice(0, 3), again, other, ...rows.slice(3)]).get('s')!;
    expect([...own.values()]).toEqual([rows[0], again, ...rows.slice(2)]);
    expect(own.get(rows[1].date)).toBe(again);
    expect(rows.slice(2).every((row) => own.get(row.date) === row)).toBe(true);
    expect(own.get('2025-05-31')).toBeUndefined();
  });

  it('takes any task id as a key and finds no other', () => {
    const rows = ['__proto__', '7', 'a'].map((id) => makeException(id, '2025-06-01'));
    const index = indexExceptions(rows);
    expect(rows.every((row) => index.get(row.task_id)?.get(row.date) === row)).toBe(true);
    expect([index.get('constructor'), index.get('toString'), index.get('hasOwnProperty')]).toEqual([
      undefined,
      undefined,
      undefined,
    ]);
    expect([...index.values()].flatMap((own) => [...own.values()])).toHaveLength(3);
  });

  it('keeps the earlier entry of a series whose rows are the same, and only that', () => {
    const rows = [...Array(12).keys()].map((i) => makeException(i < 10 ? 'long' : 'short', shiftDate('2025-06-01', i)));
    const edited = makeException('short', rows[10].date, { is_done: true });
    const before = indexExceptions([...rows, makeException('gone', '2025-06-01')]);
    const after = indexExceptions([...rows.slice(0, 10), edited, rows[11]], before);
    expect(after.get('long')).toBe(before.get('long'));
    expect(after.get('short')).not.toBe(before.get('short'));
    expect(after.get('short')?.get(edited.date)).toBe(edited);
    expect(after.get('gone')).toBeUndefined();
    // The same rows in another order read otherwise: not kept.
    const swapped = indexExceptions([rows[1], rows[0], ...rows.slice(2, 10), edited, rows[11]], after);
    expect(swapped.get('long')).not.toBe(after.get('long'));
    expect(swapped.get('short')).toBe(after.get('short'));
  });
});
