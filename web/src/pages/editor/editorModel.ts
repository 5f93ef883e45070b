import type { OccurrenceInput, TaskInput, TaskPatch } from '../../bridge';
import { relativeDayLabel, type Translate } from '../../i18n';
import { dayNumber, isoWeekdayOfDay, reminderTimes, type Task } from '../../model';
import type { TaskEditorState, TaskPrefill } from './editorRequest';
import { trimTitle } from '../../model/titleText';

// The task editor's working fields and what they turn into.

export type RepeatType = 'none' | 'daily' | 'weekly' | 'monthly';
export type OccurrenceScope = 'instance' | 'series';

export const MAX_TIMES = 5;
export const REPEAT_TYPES: readonly { type: RepeatType; label: string }[] = [
  { type: 'none', label: '不重复' },
  { type: 'daily', label: '每天' },
  { type: 'weekly', label: '每周' },
  { type: 'monthly', label: '每月' },
];
export const PRIORITIES: readonly { value: number; label: string }[] = [
  { value: 0, label: '普通' },
  { value: 1, label: '中' },
  { value: 2, label: '高' },
];
export const WEEKDAY_CHIPS: readonly { day: number; label: string }[] = [
  { day: 1, label: '一' },
  { day: 2, label: '二' },
  { day: 3, label: '三' },
  { day: 4, label: '四' },
  { day: 5, label: '五' },
  { day: 6, label: '六' },
  { day: 7, label: '日' },
];
const CATEGORY_KEYS = ['work', 'personal', 'other'];

/** The editor's fields; in occurrence mode `date` and `times` are the day's own. */
export interface EditorFields {
  title: string;
  date: string;
  endDate: string;
  times: string[];
  note: string;
  repeatType: RepeatType;
  weekdays: number[];
  monthday: number;
  priority: number;
  category: string;
  folderId: number | null;
}

/** The start date and reminder times a series keeps for all its days. */
export interface SeriesWhen {
  date: string;
  times: string[];
}

export interface IdeaLinkMaterial {
  title: string;
  url: string;
}

export const asRepeatType = (value: unknown): RepeatType =>
  value === 'daily' || value === 'weekly' || value === 'monthly' ? value : 'none';

/** A task's reminder times as the editor lists them: its list, else its single time. */
export function taskTimes(task: Pick<Task, 'remind_times' | 'due_time'>): string[] {
  return [...reminderTimes(task)];
}

const prefillNumber = (value: unknown, fallback: number) =>
  typeof value === 'number' && Number.isFinite(value) ? value : fallback;

function newFields(prefill: TaskPrefill | undefined, today: string): EditorFields {
  const hasDate = !!prefill && Object.prototype.hasOwnProperty.call(prefill, 'due_date');
  const priority = prefillNumber(prefill?.priority, 0);
  return {
    title: prefill?.title ?? '',
    date: hasDate ? (prefill.due_date ?? '') : today,
    endDate: '',
    times: [],
    note: prefill?.note ?? '',
    repeatType: 'none',
    weekdays: [],
    monthday: 1,
    priority: priority >= 0 && priority <= 2 ? Math.trunc(priority) : 0,
    category: prefill?.category && CATEGORY_KEYS.includes(prefill.category) ? prefill.category : 'work',
    folderId: typeof prefill?.folder_id === 'number' ? prefill.folder_id : null,
  };
}

function seriesRules(task: Task): Pick<EditorFields, 'repeatType' | 'weekdays' | 'monthday' | 'folderId'> {
  return {
    repeatType: asRepeatType(task.repeat_type),
    weekdays: [...(task.repeat_weekdays ?? [])],
    monthday: task.repeat_monthday ?? 1,
    folderId: task.folder_id ?? null,
  };
}

/** The fields an editor opens with. `series` is the stored template of an occurrence. */
export function startFields(state: TaskEditorState, today: string, series?: Task): EditorFields {
  if (state.mode === 'new') return newFields(state.prefill, today);
  const { task } = state;
  if (state.mode === 'edit') {
    return {
      title: task.title,
      date: task.due_date ?? '',
      endDate: task.end_date ?? '',
      times: taskTimes(task),
      note: task.note ?? '',
      ...seriesRules(task),
      priority: task.priority,
      category: task.category,
    };
  }
  return {
    title: task.title,
    date: task.due_date ?? '',
    endDate: '',
    times: task.due_time ? [task.due_time] : [],
    note: task.note ?? '',
    ...seriesRules(series ?? task),
    priority: task.priority,
    category: task.category,
  };
}

/** The series' own start date and times: what "整个循环" edits. */
export function seriesWhen(series: Task | undefined): SeriesWhen {
  return { date: series?.due_date ?? '', times: series ? taskTimes(series) : [] };
}

/** Link materials of a prefill that have a URL. */
export function readLinkMaterials(prefill: TaskPrefill | undefined): IdeaLinkMaterial[] {
  return (prefill?.linkMaterials ?? []).flatMap((entry) => {
    if (typeof entry !== 'object' || entry === null) return [];
    const { title, url } = entry as Record<string, unknown>;
    return typeof url === 'string' && url.trim() !== '' ? [{ title: typeof title === 'string' ? title : '', url }] : [];
  });
}

/** Set entries, without duplicates, in text order. */
export function cleanTimes(entries: readonly string[]): string[] {
  return [...new Set(entries.filter((entry) => entry !== ''))].sort();
}

/** The times a save sends: none without a start date (an undated task has no reminders). */
export function effectiveTimes(entries: readonly string[], date: string): string[] {
  return date ? cleanTimes(entries) : [];
}

/** The list with entry i set, extended with empty entries as needed. */
export function setTimeEntry(entries: readonly string[], index: number, value: string): string[] {
  const next = [...entries];
  while (next.length <= index) next.push('');
  next[index] = value;
  return next;
}

export const removeTimeEntry = (entries: readonly string[], index: number) => entries.filter((_, at) => at !== index);

/** The 13-key record that create and update send. */
export function taskRecord(fields: EditorFields): TaskInput {
  const times = effectiveTimes(fields.times, fields.date);
  const repeating = fields.repeatType !== 'none';
  return {
    title: trimTitle(fields.title),
    due_date: fields.date || null,
    end_date: !repeating && fields.date && fields.endDate > fields.date ? fields.endDate : null,
    due_time: times[0] ?? null,
    remind_times: times.length >= 2 ? times : null,
    note: fields.note,
    remind_enabled: times.length > 0,
    repeat_type: repeating ? fields.repeatType : null,
    repeat_weekdays: fields.repeatType === 'weekly' ? [...fields.weekdays].sort((a, b) => a - b) : null,
    repeat_monthday: fields.repeatType === 'monthly' ? fields.monthday : null,
    priority: fields.priority,
    category: fields.category,
    folder_id: fields.folderId,
  };
}

/**
 * The patch for a whole series saved from one of its days. Its date and times
 * are the series' own; title, note, priority and list are what the day showed,
 * so those the user left alone keep the series' values instead of copying a
 * one-day override into every day. The end date is left out (kept).
 */
export function seriesPatch(fields: EditorFields, start: EditorFields, when: SeriesWhen, series: Task): TaskPatch {
  const kept = <K extends 'title' | 'note' | 'priority' | 'category'>(key: K, stored: EditorFields[K]) =>
    fields[key] === start[key] ? stored : fields[key];
  const record: TaskPatch = taskRecord({
    ...fields,
    title: kept('title', series.title),
    note: kept('note', series.note ?? ''),
    priority: kept('priority', series.priority),
    category: kept('category', series.category),
    date: when.date,
    times: when.times,
  });
  delete record.end_date;
  return record;
}

/** What "仅此一次" writes for the day. */
export function occurrenceFields(fields: EditorFields): OccurrenceInput {
  const first = fields.times[0] ?? '';
  return {
    title: trimTitle(fields.title),
    due_time: first,
    note: fields.note,
    remind_enabled: first !== '',
    priority: fields.priority,
    category: fields.category,
  };
}

const SERIES_KEYS = [
  'title',
  'note',
  'priority',
  'category',
  'folderId',
  'repeatType',
  'weekdays',
  'monthday',
] as const;

/** Whether saving the series would change it: any series field, its date or its times. */
export function seriesChanged(
  fields: EditorFields,
  start: EditorFields,
  when: SeriesWhen,
  startWhen: SeriesWhen,
): boolean {
  const differs = SERIES_KEYS.some((key) => JSON.stringify(fields[key]) !== JSON.stringify(start[key]));
  return (
    differs ||
    when.date !== startWhen.date ||
    JSON.stringify(cleanTimes(when.times)) !== JSON.stringify(cleanTimes(startWhen.times))
  );
}

export const sameJson = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);

/** ISO weekday (Monday 1 … Sunday 7) of a date text. */
export const isoWeekdayOf = (date: string) => isoWeekdayOfDay(dayNumber(date));
export const dayOfMonth = (date: string) => Number(date.slice(8, 10));

/** A typed month day: 1 … 31, and 1 for anything that is not a number. */
export function clampMonthday(text: string): number {
  const value = Number.parseInt(text, 10);
  if (Number.isNaN(value)) return 1;
  return Math.min(31, Math.max(1, value));
}

/** Fields after choosing a repeat type; a set start date fills the weekday or month day. */
export function withRepeatType(fields: EditorFields, type: RepeatType, startDate: string): EditorFields {
  const next = { ...fields, repeatType: type };
  if (type !== 'none' && startDate) {
    if (type === 'weekly' && next.weekdays.length === 0) next.weekdays = [isoWeekdayOf(startDate)];
    if (type === 'monthly') next.monthday = dayOfMonth(startDate);
  }
  return next;
}

export function toggleWeekday(weekdays: readonly number[], day: number): number[] {
  return weekdays.includes(day) ? weekdays.filter((d) => d !== day) : [...weekdays, day].sort((a, b) => a - b);
}

export function repeatRuleText(
  fields: Pick<EditorFields, 'repeatType' | 'weekdays' | 'monthday'>,
  t: Translate,
): string {
  switch (fields.repeatType) {
    case 'daily':
      return t('每天');
    case 'weekly': {
      if (fields.weekdays.length === 0) return t('每周');
      const days = [...fields.weekdays].sort((a, b) => a - b).map((day) => t(WEEKDAY_CHIPS[day - 1]?.label ?? ''));
      return t('每周{days}', { days: days.join(t('、')) });
    }
    case 'monthly':
      return t('每月 {d} 日', { d: fields.monthday });
    default:
      return t('重复');
  }
}

/** The line under the reminders that says when they ring; null when there is nothing to say. */
export function reminderSummary(
  fields: EditorFields,
  startDate: string,
  entries: readonly string[],
  t: Translate,
): string | null {
  const times = cleanTimes(entries);
  if (times.length === 0) return null;
  const joined = times.join(t('、'));
  switch (fields.repeatType) {
    case 'daily':
      return t('提醒：{rule} {times}', { rule: t('每天'), times: joined });
    case 'weekly':
      return t('提醒：{rule} {times}', { rule: repeatRuleText(fields, t), times: joined });
    case 'monthly':
      return (
        t('提醒：{rule} {times}', { rule: repeatRuleText(fields, t), times: joined }) +
        t('（当月无该日则在最后一天提醒）')
      );
    default:
      return startDate
        ? t('提醒：{date} {times} · 仅一次', { date: relativeDayLabel(startDate), times: joined })
        : null;
  }
}
