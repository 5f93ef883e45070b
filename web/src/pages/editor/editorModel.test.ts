import { beforeEach, describe, expect, it } from 'vitest';
import { applyLanguageSetting, translate } from '../../i18n/translate';
import { makeTask } from '../../model/testing/taskFixtures';
import {
  reminderSummary,
  repeatRuleText,
  seriesChanged,
  seriesPatch,
  seriesWhen,
  startFields,
  taskRecord,
  withRepeatType,
  type EditorFields,
} from './editorModel';

const TODAY = '2025-06-11';

const fields = (change: Partial<EditorFields> = {}): EditorFields => ({
  ...startFields({ mode: 'new' }, TODAY),
  title: 'Plan',
  ...change,
});

beforeEach(() => applyLanguageSetting('zh'));

describe('the record a save sends', () => {
  it('is the whole default record for a plain new task, title trimmed', () => {
    expect(taskRecord(fields({ title: '  Buy milk  ' }))).toEqual({
      title: 'Buy milk',
      due_date: TODAY,
      end_date: null,
      due_time: null,
      remind_times: null,
      note: '',
      remind_enabled: false,
      repeat_type: null,
      repeat_weekdays: null,
      repeat_monthday: null,
      priority: 0,
      category: 'work',
      folder_id: null,
    });
  });

  it.each([
    [
      'several times, de-duplicated and sorted',
      ['18:00', '09:00', '09:00', ''],
      TODAY,
      { due_time: '09:00', remind_times: ['09:00', '18:00'], remind_enabled: true },
    ],
    ['one time', ['18:00'], TODAY, { due_time: '18:00', remind_times: null, remind_enabled: true }],
    ['times without a date', ['18:00', '09:00'], '', { due_time: null, remind_times: null, remind_enabled: false }],
  ])('reminders: %s', (_, times, date, expected) => {
    expect(taskRecord(fields({ times, date }))).toMatchObject(expected);
  });

  it.each([
    ['later than the start', { endDate: '2025-06-13' }, '2025-06-13'],
    ['equal to the start', { endDate: TODAY }, null],
    ['before the start', { endDate: '2025-06-01' }, null],
    ['on a repeating task', { endDate: '2025-06-13', repeatType: 'daily' as const }, null],
    ['without a start date', { endDate: '2025-06-13', date: '' }, null],
  ])('end date %s', (_, change, expected) => {
    expect(taskRecord(fields(change)).end_date).toBe(expected);
  });

  it('sends the weekdays sorted for weekly and the day for monthly only', () => {
    expect(taskRecord(fields({ repeatType: 'weekly', weekdays: [5, 1, 3], monthday: 9 }))).toMatchObject({
      repeat_type: 'weekly',
      repeat_weekdays: [1, 3, 5],
      repeat_monthday: null,
    });
    expect(taskRecord(fields({ repeatType: 'monthly', weekdays: [2], monthday: 31 }))).toMatchObject({
      repeat_type: 'monthly',
      repeat_weekdays: null,
      repeat_monthday: 31,
    });
  });
});

describe('opening', () => {
  it('takes a prefilled null date as no date and a missing one as today', () => {
    expect(startFields({ mode: 'new', prefill: { due_date: null } }, TODAY).date).toBe('');
    expect(startFields({ mode: 'new', prefill: { title: 'x' } }, TODAY).date).toBe(TODAY);
  });

  it('shows a day of a series with its own time, and keeps the series times apart', () => {
    const series = makeTask({
      id: 's',
      due_date: '2025-06-02',
      due_time: '09:00',
      remind_times: ['09:00', '12:00'],
      repeat_type: 'daily',
    });
    const day = { ...series, id: 's~2025-06-10', due_date: '2025-06-10' };
    expect(startFields({ mode: 'occurrence', task: day }, TODAY, series)).toMatchObject({
      date: '2025-06-10',
      times: ['09:00'],
    });
    expect(seriesWhen(series)).toEqual({ date: '2025-06-02', times: ['09:00', '12:00'] });
  });
});

describe('saving a series from one of its days', () => {
  const series = makeTask({
    id: 's',
    title: 'Standup',
    note: 'room A',
    due_date: '2025-06-02',
    due_time: '09:00',
    remind_times: ['09:00', '12:00'],
    repeat_type: 'daily',
    priority: 1,
  });
  // The day has its own title and note (an override) and shows only its first time.
  const day = {
    ...series,
    id: 's~2025-06-10',
    due_date: '2025-06-10',
    title: 'Standup (room B)',
    note: 'moved',
    remind_times: null,
  };
  const start = startFields({ mode: 'occurrence', task: day }, TODAY, series);
  const when = seriesWhen(series);

  it('keeps the series start, times and the fields the user left alone', () => {
    const patch = seriesPatch({ ...start, priority: 2 }, start, when, series);
    expect(patch).toEqual({
      title: 'Standup',
      due_date: '2025-06-02',
      due_time: '09:00',
      remind_times: ['09:00', '12:00'],
      note: 'room A',
      remind_enabled: true,
      repeat_type: 'daily',
      repeat_weekdays: null,
      repeat_monthday: null,
      priority: 2,
      category: 'work',
      folder_id: null,
    });
    expect(patch).not.toHaveProperty('end_date');
  });

  it('takes what the user did change', () => {
    const patch = seriesPatch(
      { ...start, title: 'Daily sync' },
      start,
      { date: '2025-06-05', times: ['10:00'] },
      series,
    );
    expect(patch).toMatchObject({
      title: 'Daily sync',
      due_date: '2025-06-05',
      due_time: '10:00',
      remind_times: null,
      note: 'room A',
    });
  });

  it('is a change only when a series field, its start or its times differ', () => {
    expect(seriesChanged(start, start, when, when)).toBe(false);
    expect(seriesChanged(start, start, { ...when, times: ['12:00', '09:00', ''] }, when)).toBe(false);
    expect(seriesChanged({ ...start, weekdays: [1] }, start, when, when)).toBe(true);
    expect(seriesChanged(start, start, { ...when, date: '2025-06-03' }, when)).toBe(true);
  });
});

describe('repeat rules', () => {
  it('fill the weekday or the month day of the start date', () => {
    // 2025-06-11 is a Wednesday.
    expect(withRepeatType(fields(), 'weekly', '2025-06-11').weekdays).toEqual([3]);
    expect(withRepeatType(fields({ weekdays: [6] }), 'weekly', '2025-06-11').weekdays).toEqual([6]);
    expect(withRepeatType(fields(), 'monthly', '2025-01-31').monthday).toBe(31);
    expect(withRepeatType(fields(), 'weekly', '').weekdays).toEqual([]);
  });

  it.each([
    [{ repeatType: 'daily' as const }, '每天'],
    [{ repeatType: 'weekly' as const, weekdays: [5, 1] }, '每周一、五'],
    [{ repeatType: 'weekly' as const, weekdays: [] }, '每周'],
    [{ repeatType: 'monthly' as const, monthday: 15 }, '每月 15 日'],
    [{ repeatType: 'none' as const }, '重复'],
  ])('read as text: %o', (change, text) => {
    expect(repeatRuleText(fields(change), translate)).toBe(text);
  });

  it('sum the reminders up by the rule', () => {
    const summary = (change: Partial<EditorFields>, date: string, times: string[]) =>
      reminderSummary(fields(change), date, times, translate);
    expect(summary({ repeatType: 'weekly', weekdays: [1, 3] }, TODAY, ['18:00', '09:00'])).toBe(
      '提醒：每周一、三 09:00、18:00',
    );
    expect(summary({ repeatType: 'monthly', monthday: 31 }, TODAY, ['08:00'])).toBe(
      '提醒：每月 31 日 08:00（当月无该日则在最后一天提醒）',
    );
    expect(summary({}, '', ['08:00'])).toBeNull();
    expect(summary({ repeatType: 'daily' }, TODAY, [''])).toBeNull();
    expect(summary({}, '2000-01-03', ['08:00'])).toBe('提醒：1月3日 周一 08:00 · 仅一次');
  });
});
