import { dateTextOfDay, dayNumber } from './dates';
import type { HolidayEntry } from './types';

// Public holidays and make-up workdays of 2025 and 2026.
const SPANS: readonly { name: string; from: string; to: string; workdays: readonly string[]; workdayName?: string }[] =
  [
    { name: '元旦', from: '2025-01-01', to: '2025-01-01', workdays: [] },
    { name: '春节', from: '2025-01-28', to: '2025-02-04', workdays: ['2025-01-26', '2025-02-08'] },
    { name: '清明节', from: '2025-04-04', to: '2025-04-06', workdays: [] },
    { name: '劳动节', from: '2025-05-01', to: '2025-05-05', workdays: ['2025-04-27'] },
    { name: '端午节', from: '2025-05-31', to: '2025-06-02', workdays: [] },
    {
      name: '国庆节·中秋节',
      from: '2025-10-01',
      to: '2025-10-08',
      workdays: ['2025-09-28', '2025-10-11'],
      workdayName: '国庆节',
    },
    { name: '元旦', from: '2026-01-01', to: '2026-01-03', workdays: ['2026-01-04'] },
    { name: '春节', from: '2026-02-15', to: '2026-02-23', workdays: ['2026-02-14', '2026-02-28'] },
    { name: '清明节', from: '2026-04-04', to: '2026-04-06', workdays: [] },
    { name: '劳动节', from: '2026-05-01', to: '2026-05-05', workdays: ['2026-05-09'] },
    { name: '端午节', from: '2026-06-19', to: '2026-06-21', workdays: [] },
    { name: '中秋节', from: '2026-09-25', to: '2026-09-27', workdays: [] },
    { name: '国庆节', from: '2026-10-01', to: '2026-10-07', workdays: ['2026-09-20', '2026-10-10'] },
  ];

// The suffix of a make-up workday's name.
export const WORKDAY_SUFFIX = '调休';

function buildTable(): ReadonlyMap<string, HolidayEntry> {
  const table = new Map<string, HolidayEntry>();
  for (const span of SPANS) {
    for (let day = dayNumber(span.from); day <= dayNumber(span.to); day++) {
      const date = dateTextOfDay(day);
      table.set(date, { date, name: span.name, type: 'holiday' });
    }
    for (const date of span.workdays) {
      table.set(date, { date, name: `${span.workdayName ?? span.name}${WORKDAY_SUFFIX}`, type: 'workday' });
    }
  }
  return table;
}

const TABLE = buildTable();

export function holidayOf(date: string): HolidayEntry | undefined {
  return TABLE.get(date);
}

/** Every holiday and make-up workday name, for the translation tables. */
export const HOLIDAY_NAMES: readonly string[] = [...new Set([...TABLE.values()].map((entry) => entry.name))];
