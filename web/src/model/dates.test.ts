import { describe, expect, it } from 'vitest';
import {
  addDays,
  addMonths,
  clampMonth,
  compareOptional,
  daysBetween,
  monthGrid,
  parseDateText,
  toDateText,
} from './dates';
import { expandOccurrences } from './occurrences';
import { makeTask } from './testing/taskFixtures';

// This suite runs under Europe/Berlin and under America/Santiago, where on
// 2025-09-07 the clocks jump from 00:00 to 01:00: that day has no midnight.
// In any other zone both zones' change days are walked.
const DST_DAYS: Record<string, string[]> = {
  'Europe/Berlin': ['2025-03-30', '2025-10-26'],
  'America/Santiago': ['2025-04-06', '2025-09-07'],
};
const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;

describe('local dates across daylight-saving changes', () => {
  const changes = DST_DAYS[zone] ?? [...DST_DAYS['Europe/Berlin'], ...DST_DAYS['America/Santiago']];

  it.each(changes)('steps one calendar day at a time over %s', (change) => {
    const before = parseDateText(change);
    const days = [-2, -1, 0, 1, 2].map((n) => toDateText(addDays(before, n)));
    // The same days counted on UTC, where no clock ever jumps.
    const utc = Date.UTC(+change.slice(0, 4), +change.slice(5, 7) - 1, +change.slice(8));
    const expected = [-2, -1, 0, 1, 2].map((n) => new Date(utc + n * 86_400_000).toISOString().slice(0, 10));
    expect(days).toEqual(expected);
    expect(toDateText(parseDateText(change))).toBe(change);
    expect(daysBetween(toDateText(addDays(before, 1)), toDateText(addDays(before, -1)))).toBe(2);
  });

  it.each(changes)('unfolds a daily series exactly once on each day around %s', (change) => {
    const series = makeTask({ repeat_type: 'daily', due_date: '2025-01-01' });
    const weekly = makeTask({ repeat_type: 'weekly', repeat_weekdays: [7], due_date: '2025-01-01' });
    const { byDate } = expandOccurrences([series, weekly], [], change);
    const around = byDate
      .dates()
      .filter(
        (date) =>
          date >= toDateText(addDays(parseDateText(change), -3)) &&
          date <= toDateText(addDays(parseDateText(change), 3)),
      );
    expect(around).toHaveLength(7);
    for (const date of around) {
      const ids = byDate.get(date)!.map((i) => i.id);
      expect(ids).toContain(`${series.id}~${date}`);
      expect(ids.includes(`${weekly.id}~${date}`)).toBe(parseDateText(date).getDay() === 0);
    }
  });

  it('counts whole days across a change, and months of the grid keep their Mondays', () => {
    expect(daysBetween('2025-03-31', '2025-03-29')).toBe(2);
    expect(daysBetween('2025-09-08', '2025-09-06')).toBe(2);
    expect(daysBetween('2025-04-07', '2025-04-05')).toBe(2);
    const september = monthGrid(2025, 9);
    expect(september.map((week) => toDateText(week[0]))).toEqual([
      '2025-09-01',
      '2025-09-08',
      '2025-09-15',
      '2025-09-22',
      '2025-09-29',
    ]);
    expect(
      september.flat().every((day, i, all) => i === 0 || daysBetween(toDateText(day), toDateText(all[i - 1])) === 1),
    ).toBe(true);
  });
});

describe('calendar helpers', () => {
  it.each([
    [2021, 2, 4, '2021-02-01'],
    [2024, 12, 6, '2024-11-25'],
    [2025, 6, 6, '2025-05-26'],
    [2026, 2, 5, '2026-01-26'],
  ])('monthGrid %i-%i has %i weeks from %s', (year, month, weeks, first) => {
    const grid = monthGrid(year, month);
    expect(grid).toHaveLength(weeks);
    expect(toDateText(grid[0][0])).toBe(first);
    expect(grid.every((week) => week.length === 7 && week[0].getDay() === 1)).toBe(true);
  });

  it('keeps months within 11 of the current month', () => {
    const now = new Date(2025, 2, 15);
    expect(toDateText(clampMonth(addMonths(now, 12), now))).toBe('2026-02-01');
    expect(toDateText(clampMonth(addMonths(now, -12), now))).toBe('2024-04-01');
    expect(toDateText(clampMonth(new Date(2025, 7, 20), now))).toBe('2025-08-01');
  });

  it('orders optional texts with present ones first', () => {
    expect(['b', null, '', 'a', undefined].sort(compareOptional)).toEqual(['a', 'b', null, '', undefined]);
  });
});
