import { afterEach, describe, expect, it } from 'vitest';
import {
  monthLabel,
  monthTitle,
  nearDayLabel,
  relativeDayLabel,
  shortDate,
  weekdayHeaders,
  weekdayLabel,
} from './dates';
import { setLanguage } from './translate';

afterEach(() => setLanguage('zh'));

// Wednesday 5 March 2025, late in the evening so a UTC-based slip would show.
const now = new Date(2025, 2, 5, 23, 30);

describe('date texts', () => {
  it.each([
    ['zh', '2025年3月', '3月5日', '3月', '星期三', ['今天', '明天', '3月7日 周五'], ['明天', '后天', null]],
    ['de', 'March 2025', 'Mar 5', 'Mar', 'Wed', ['Today', 'Tomorrow', 'Mar 7, Fri'], ['Tomorrow', 'In 2 days', null]],
  ] as const)('in %s', (language, title, short, month, weekday, relative, near) => {
    setLanguage(language);
    const day = new Date(2025, 2, 5);
    expect(monthTitle(day)).toBe(title);
    expect(shortDate(day)).toBe(short);
    expect(monthLabel(day)).toBe(month);
    expect(weekdayLabel('2025-03-05')).toBe(weekday);
    expect(['2025-03-05', '2025-03-06', '2025-03-07'].map((d) => relativeDayLabel(d, now))).toEqual(relative);
    expect(['2025-03-06', '2025-03-07', '2025-03-05'].map((d) => nearDayLabel(d, now))).toEqual(near);
  });

  it('start the week on Monday', () => {
    expect(weekdayHeaders()).toEqual(['一', '二', '三', '四', '五', '六', '日']);
    setLanguage('ko');
    expect(weekdayHeaders()[0]).toBe('Mon');
    expect(weekdayLabel('2025-03-09')).toBe('Sun');
  });

  it('cross month and year ends', () => {
    expect(relativeDayLabel('2025-01-01', new Date(2024, 11, 31))).toBe('明天');
    expect(nearDayLabel('2025-03-01', new Date(2025, 1, 27))).toBe('后天');
  });

  it('give nothing for a text that is not a date', () => {
    expect(weekdayLabel('2025-02-30')).toBe('');
    expect(relativeDayLabel('soon', now)).toBe('');
    expect(nearDayLabel('', now)).toBeNull();
  });
});
