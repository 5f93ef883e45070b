// Local calendar days as "YYYY-MM-DD" text. Day arithmetic runs on UTC day
// numbers so that a daylight-saving change (or a missing local midnight, as in
// Santiago) never shifts a date.

const MS_PER_DAY = 86_400_000;
const DATE_TEXT = /^(\d{4})-(\d{2})-(\d{2})$/;

const pad2 = (n: number) => (n < 10 ? `0${n}` : String(n));

export function toDateText(date: Date): string {
  return `${date.getFullYear()}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`;
}

export function todayText(now: Date = new Date()): string {
  return toDateText(now);
}

// The same few hundred dates are parsed and printed over and over while a
// view unfolds series day by day; both directions are pure, so they are kept.
// A cache that grows past its bound starts again.
const CACHE_BOUND = 20_000;

/** Stores a worked-out value of a pure function; hands the value back. */
export function remember<K, V>(cache: Map<K, V>, key: K, value: V): V {
  if (cache.size >= CACHE_BOUND) cache.clear();
  cache.set(key, value);
  return value;
}

const validDates = new Map<string, boolean>();

/** Whether the text is a real calendar date in the "YYYY-MM-DD" form. */
export function isDateText(text: unknown): text is string {
  if (typeof text !== 'string') return false;
  return validDates.get(text) ?? remember(validDates, text, checkDateText(text));
}

function checkDateText(text: string): boolean {
  const match = DATE_TEXT.exec(text);
  if (!match) return false;
  const month = Number(match[2]);
  const day = Number(match[3]);
  return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(Number(match[1]), month);
}

/** The local midnight of that day (the first local instant of it where midnight does not exist). */
export function parseDateText(text: string): Date {
  const match = DATE_TEXT.exec(text);
  if (!match) return new Date(Number.NaN);
  return new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
}

export function addDays(date: Date, n: number): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + n);
}

const dayNumbers = new Map<string, number>();

/** Days since 1970-01-01 of a date text (NaN for anything else). */
export function dayNumber(text: string): number {
  const known = dayNumbers.get(text);
  if (known !== undefined) return known;
  const match = DATE_TEXT.exec(text);
  const day = match ? Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3])) / MS_PER_DAY : Number.NaN;
  return remember(dayNumbers, text, day);
}

const dayTexts = new Map<number, string>();

export function dateTextOfDay(day: number): string {
  const known = dayTexts.get(day);
  if (known !== undefined) return known;
  const date = new Date(day * MS_PER_DAY);
  return remember(dayTexts, day, `${date.getUTCFullYear()}-${pad2(date.getUTCMonth() + 1)}-${pad2(date.getUTCDate())}`);
}

export function shiftDate(text: string, n: number): string {
  return dateTextOfDay(dayNumber(text) + n);
}

/** Whole days from b to a; a daylight-saving hour does not change the result. */
export function daysBetween(a: string, b: string): number {
  return Math.round((parseDateText(a).getTime() - parseDateText(b).getTime()) / MS_PER_DAY);
}

export function addMonths(date: Date, n: number): Date {
  return new Date(date.getFullYear(), date.getMonth() + n, 1);
}

/** The first day of the month, kept within 11 months of the current month. */
export function clampMonth(date: Date, now: Date = new Date()): Date {
  const current = now.getFullYear() * 12 + now.getMonth();
  const wanted = date.getFullYear() * 12 + date.getMonth();
  const index = Math.min(current + 11, Math.max(current - 11, wanted));
  return new Date(Math.floor(index / 12), index % 12, 1);
}

/** 0 for Monday … 6 for Sunday. */
export function weekdayIndex(date: Date): number {
  return (date.getDay() + 6) % 7;
}

/** ISO weekday (Monday 1 … Sunday 7) of a UTC day number; 1970-01-01 was a Thursday. */
export function isoWeekdayOfDay(day: number): number {
  return ((((day + 3) % 7) + 7) % 7) + 1;
}

const MONTH_LENGTHS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

export function daysInMonth(year: number, month: number): number {
  // Years below 100 go through Date, which reads them as 19xx.
  if (!Number.isInteger(month) || month < 1 || month > 12 || !(year >= 100)) {
    return new Date(Date.UTC(year, month, 0)).getUTCDate();
  }
  const leap = year % 4 === 0 && (year % 100 !== 0 || year % 400 === 0);
  return month === 2 && leap ? 29 : MONTH_LENGTHS[month - 1];
}

/** Weeks of 7 days, Monday first, covering the month (4 to 6 weeks). */
export function monthGrid(year: number, month: number): Date[][] {
  const first = new Date(year, month - 1, 1);
  let start = addDays(first, -weekdayIndex(first));
  const weeks: Date[][] = [];
  do {
    const week: Date[] = [];
    for (let i = 0; i < 7; i++) week.push(addDays(start, i));
    weeks.push(week);
    start = addDays(start, 7);
  } while (weeks.length < 6 && start.getMonth() === month - 1 && start.getFullYear() === year);
  return weeks;
}

export function mmdd(text: string): string {
  return text.slice(5);
}

/** Text order; a present value before an absent (or empty) one. */
export function compareOptional(a: string | null | undefined, b: string | null | undefined): number {
  const hasA = a !== null && a !== undefined && a !== '';
  const hasB = b !== null && b !== undefined && b !== '';
  if (hasA && hasB) return a < b ? -1 : a > b ? 1 : 0;
  if (hasA) return -1;
  if (hasB) return 1;
  return 0;
}
