import { currentLanguage } from './translate';

// Date words come from these lists, not from the dictionaries: every language
// other than Chinese uses the English forms.
const WEEKDAYS_ZH = ['一', '二', '三', '四', '五', '六', '日'];
const WEEKDAYS_EN = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'];
const MONTHS_EN = [
  'January',
  'February',
  'March',
  'April',
  'May',
  'June',
  'July',
  'August',
  'September',
  'October',
  'November',
  'December',
];
const MONTHS_SHORT_EN = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

export type DateInput = Date | string;

const latin = () => currentLanguage() !== 'zh';

/** A "YYYY-MM-DD" text as local midnight; null when it is not one. */
export function parseLocalDate(text: string): Date | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!match) return null;
  const date = new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  return date.getMonth() === Number(match[2]) - 1 ? date : null;
}

function toDate(input: DateInput): Date | null {
  if (typeof input === 'string') return parseLocalDate(input);
  return Number.isNaN(input.getTime()) ? null : input;
}

/** Monday is 0. */
function mondayIndex(date: Date): number {
  return (date.getDay() + 6) % 7;
}

function daysBetween(from: Date, to: Date): number {
  const start = Date.UTC(from.getFullYear(), from.getMonth(), from.getDate());
  const end = Date.UTC(to.getFullYear(), to.getMonth(), to.getDate());
  return Math.round((end - start) / 86_400_000);
}

export function weekdayHeaders(): string[] {
  return [...(latin() ? WEEKDAYS_EN : WEEKDAYS_ZH)];
}

export function monthTitle(input: DateInput): string {
  const date = toDate(input);
  if (!date) return '';
  return latin()
    ? `${MONTHS_EN[date.getMonth()]} ${date.getFullYear()}`
    : `${date.getFullYear()}年${date.getMonth() + 1}月`;
}

export function shortDate(input: DateInput): string {
  const date = toDate(input);
  if (!date) return '';
  return latin()
    ? `${MONTHS_SHORT_EN[date.getMonth()]} ${date.getDate()}`
    : `${date.getMonth() + 1}月${date.getDate()}日`;
}

export function monthLabel(input: DateInput): string {
  const date = toDate(input);
  if (!date) return '';
  return latin() ? MONTHS_SHORT_EN[date.getMonth()] : `${date.getMonth() + 1}月`;
}

export function weekdayLabel(input: DateInput): string {
  const date = toDate(input);
  if (!date) return '';
  const index = mondayIndex(date);
  return latin() ? WEEKDAYS_EN[index] : `星期${WEEKDAYS_ZH[index]}`;
}

export function relativeDayLabel(input: DateInput, now: Date = new Date()): string {
  const date = toDate(input);
  if (!date) return '';
  const offset = daysBetween(now, date);
  if (offset === 0) return latin() ? 'Today' : '今天';
  if (offset === 1) return latin() ? 'Tomorrow' : '明天';
  const weekday = mondayIndex(date);
  return latin()
    ? `${MONTHS_SHORT_EN[date.getMonth()]} ${date.getDate()}, ${WEEKDAYS_EN[weekday]}`
    : `${date.getMonth() + 1}月${date.getDate()}日 周${WEEKDAYS_ZH[weekday]}`;
}

/** Only tomorrow and the day after have a label. */
export function nearDayLabel(input: DateInput, now: Date = new Date()): string | null {
  const date = toDate(input);
  if (!date) return null;
  const offset = daysBetween(now, date);
  if (offset === 1) return latin() ? 'Tomorrow' : '明天';
  if (offset === 2) return latin() ? 'In 2 days' : '后天';
  return null;
}
