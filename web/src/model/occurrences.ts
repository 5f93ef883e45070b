import { dateTextOfDay, dayNumber, daysInMonth, isDateText, isoWeekdayOfDay, remember, shiftDate } from './dates';
import type { Task, TaskException, TaskInstance } from './types';

// The host holds the same rule (src/tasks/occurrence_rule.hpp); both are held
// to the cases in tests/data/recurrence_cases.json.

// Recurring series unfold 366 days either side of today, never around the viewed month.
export const UNFOLD_DAYS = 366;
const SEPARATOR = '~';

export function occurrenceId(templateId: string, date: string): string {
  return `${templateId}${SEPARATOR}${date}`;
}

/** {templateId, date} of an occurrence id ("~" neither first nor last), else null. */
export function parseOccurrenceId(id: string): { templateId: string; date: string } | null {
  const at = id.indexOf(SEPARATOR);
  if (at <= 0 || id.lastIndexOf(SEPARATOR) === id.length - 1) return null;
  return { templateId: id.slice(0, at), date: id.slice(at + 1) };
}

/** The three repeat types; the host's task store writes no other. */
export function isRepeatType(type: string | null | undefined): type is 'daily' | 'weekly' | 'monthly' {
  return type === 'daily' || type === 'weekly' || type === 'monthly';
}

/** A dated task with one of the repeat types; anything else reads as a one-off task, as the host stores it. */
export const isSeries = (task: Pick<Task, 'repeat_type' | 'due_date'>) =>
  isRepeatType(task.repeat_type) && !!task.due_date;

/** The day an occurrence was moved to: a real date other than its own; anything else ("" included) is no move. */
export function movedTarget(exception: Pick<TaskException, 'date' | 'moved_to'> | null | undefined): string | null {
  const target = exception?.moved_to;
  return target && target !== exception.date && isDateText(target) ? target : null;
}

/** What the series rules need to know of one calendar day. */
interface DayFacts {
  day: number;
  isoWeekday: number;
  dayOfMonth: number;
  monthLength: number;
}

// Series are tested day after day against the same few hundred days.
const factsOfDays = new Map<number, DayFacts>();

function dayFacts(day: number): DayFacts {
  const known = factsOfDays.get(day);
  if (known) return known;
  const date = new Date(day * 86_400_000);
  return remember(factsOfDays, day, {
    day,
    isoWeekday: isoWeekdayOfDay(day),
    dayOfMonth: date.getUTCDate(),
    monthLength: daysInMonth(date.getUTCFullYear(), date.getUTCMonth() + 1),
  });
}

/** A series' rule in a form that is quick to test day after day. */
interface Rule {
  kind: 'daily' | 'weekly' | 'monthly' | 'never';
  /** Bit n set: ISO weekday n is listed. */
  weekdays: number;
  monthday: number;
}

function ruleOf(task: Task): Rule {
  if (!isSeries(task)) return { kind: 'never', weekdays: 0, monthday: 0 };
  if (task.repeat_type === 'monthly') {
    const monthday = task.repeat_monthday;
    return monthday === null || monthday === undefined
      ? { kind: 'never', weekdays: 0, monthday: 0 }
      : { kind: 'monthly', weekdays: 0, monthday };
  }
  if (task.repeat_type === 'weekly') {
    let weekdays = 0;
    for (const weekday of task.repeat_weekdays ?? []) if (weekday >= 1 && weekday <= 7) weekdays |= 1 << weekday;
    return weekdays ? { kind: 'weekly', weekdays, monthday: 0 } : { kind: 'never', weekdays: 0, monthday: 0 };
  }
  return { kind: 'daily', weekdays: 0, monthday: 0 };
}

/** Whether the rule produces a day (a series on the 31st falls on the last day of shorter months). */
function ruleFallsOn(rule: Rule, facts: DayFacts): boolean {
  switch (rule.kind) {
    case 'daily':
      return true;
    case 'weekly':
      return (rule.weekdays & (1 << facts.isoWeekday)) !== 0;
    case 'monthly':
      return facts.dayOfMonth === Math.min(rule.monthday, facts.monthLength);
    default:
      return false;
  }
}

export function occursOn(task: Task, date: string): boolean {
  if (!isSeries(task) || date < task.due_date!) return false;
  const day = dayNumber(date);
  return !Number.isNaN(day) && ruleFallsOn(ruleOf(task), dayFacts(day));
}

/** The occurrence of a series on its own date with that date's exception, or null when skipped. */
export function applyException(
  task: Task,
  exception: TaskException | null | undefined,
  date: string,
): TaskInstance | null {
  if (exception?.is_skipped) return null;
  const ex = exception ?? null;
  let dueTime = task.due_time;
  let remindTimes = task.remind_times;
  if (ex && ex.due_time !== null && ex.due_time !== undefined) {
    if (ex.due_time === '') {
      // No time that day: no reminder times either, as the host's scan sees it.
      dueTime = null;
      remindTimes = null;
    } else {
      dueTime = ex.due_time;
      remindTimes = null;
    }
  }
  // One literal with every field in the record's order: the fastest object to make.
  return {
    id: occurrenceId(task.id, date),
    title: ex?.title ?? task.title,
    due_date: (ex?.moved_to && movedTarget(ex)) || date,
    end_date: null,
    due_time: dueTime,
    note: ex?.note ?? task.note,
    is_completed: ex?.is_done ?? false,
    remind_enabled: ex?.remind_enabled ?? task.remind_enabled,
    notified_at: ex?.notified_at ?? null,
    snooze_until: ex?.snooze_until ?? null,
    repeat_type: task.repeat_type,
    repeat_weekdays: task.repeat_weekdays,
    repeat_monthday: task.repeat_monthday,
    remind_times: remindTimes,
    priority: ex?.priority ?? task.priority,
    category: ex?.category ?? task.category,
    folder_id: task.folder_id,
    created_at: task.created_at,
    completed_at: null,
    attachments: task.attachments,
  };
}

/** Exceptions by task id, then by date. */
export type ExceptionIndex = Map<string, Map<string, TaskException>>;

export function indexExceptions(exceptions: readonly TaskException[]): ExceptionIndex {
  const index: ExceptionIndex = new Map();
  for (const exception of exceptions) {
    let byDate = index.get(exception.task_id);
    if (!byDate) index.set(exception.task_id, (byDate = new Map<string, TaskException>()));
    byDate.set(exception.date, exception);
  }
  return index;
}

/** Day order: time (untimed last), then creation. */
export function compareDayEntries(a: Task, b: Task): number {
  const ta = a.due_time || '99:99';
  const tb = b.due_time || '99:99';
  if (ta !== tb) return ta < tb ? -1 : 1;
  return a.created_at < b.created_at ? -1 : a.created_at > b.created_at ? 1 : 0;
}

export interface DateMap<T> {
  get(date: string): T | undefined;
  /** Every date that has an entry, ascending. */
  dates(): readonly string[];
}

export interface InstanceIndex {
  byDate: DateMap<readonly TaskInstance[]>;
  byId: { get(id: string): TaskInstance | undefined };
  /** byDate.get(date)?.length ?? 0, without making the day's instances: a month's dots need the counts alone. */
  countOn(date: string): number;
}

interface SeriesEntry {
  /** Place in the store's order. */
  order: number;
  task: Task;
  rule: Rule;
  dueDay: number;
  exceptions: Map<string, TaskException> | undefined;
  /** Occurrences made so far, by their own date (null: skipped); made on first use, most series showing none. */
  made: Map<string, TaskInstance | null> | null;
}

// Monthly rules past the 31st share one bucket; they fall on every month's last day.
const PAST_MONTH_END = 32;

/**
 * Series filed by the days their rules can give, so a day looks only at the
 * series that may fall on it. Each list keeps the store's order, and so does
 * what `on` hands back.
 */
class SeriesByDay {
  private readonly daily: SeriesEntry[] = [];
  private readonly byWeekday: SeriesEntry[][] = Array.from({ length: 8 }, () => []);
  private readonly byMonthday: SeriesEntry[][] = Array.from({ length: PAST_MONTH_END + 1 }, () => []);

  add(entry: SeriesEntry): void {
    const { kind, weekdays, monthday } = entry.rule;
    if (kind === 'daily') this.daily.push(entry);
    else if (kind === 'weekly') {
      for (let weekday = 1; weekday <= 7; weekday++) if (weekdays & (1 << weekday)) this.byWeekday[weekday].push(entry);
    } else if (kind === 'monthly' && Number.isInteger(monthday) && monthday >= 1) {
      this.byMonthday[Math.min(monthday, PAST_MONTH_END)].push(entry);
    }
  }

  /** The series whose rule falls on that day (their start dates not checked). */
  on(facts: DayFacts): SeriesEntry[] {
    let found = mergeInOrder(this.daily, this.byWeekday[facts.isoWeekday]);
    found = mergeInOrder(found, this.byMonthday[facts.dayOfMonth]);
    if (facts.dayOfMonth === facts.monthLength) {
      for (let monthday = facts.monthLength + 1; monthday <= PAST_MONTH_END; monthday++) {
        found = mergeInOrder(found, this.byMonthday[monthday]);
      }
    }
    return found;
  }

  /** How many series falling on that day pass `keep`, without merging the lists. */
  count(facts: DayFacts, keep: (entry: SeriesEntry) => boolean): number {
    let count = 0;
    const tally = (list: SeriesEntry[]) => {
      for (const entry of list) if (keep(entry)) count++;
    };
    tally(this.daily);
    tally(this.byWeekday[facts.isoWeekday]);
    tally(this.byMonthday[facts.dayOfMonth]);
    if (facts.dayOfMonth === facts.monthLength) {
      for (let monthday = facts.monthLength + 1; monthday <= PAST_MONTH_END; monthday++)
        tally(this.byMonthday[monthday]);
    }
    return count;
  }
}

function mergeInOrder(a: SeriesEntry[], b: SeriesEntry[]): SeriesEntry[] {
  if (b.length === 0) return a;
  if (a.length === 0) return b;
  const out: SeriesEntry[] = [];
  let i = 0;
  let j = 0;
  while (i < a.length && j < b.length) out.push(a[i].order < b[j].order ? a[i++] : b[j++]);
  while (i < a.length) out.push(a[i++]);
  while (j < b.length) out.push(b[j++]);
  return out;
}

/**
 * The dated instances of every task. Days are worked out when first asked for
 * and then kept, so a month view costs a month of work however many series
 * there are; the result is the same as unfolding the whole window at once.
 */
export function expandOccurrences(
  tasks: readonly Task[],
  exceptions: readonly TaskException[] | ExceptionIndex,
  today: string,
): InstanceIndex {
  const windowStart = shiftDate(today, -UNFOLD_DAYS);
  const windowEnd = shiftDate(today, UNFOLD_DAYS);
  const startDay = dayNumber(windowStart);
  const endDay = dayNumber(windowEnd);
  const exceptionIndex = exceptions instanceof Map ? exceptions : indexExceptions(exceptions);
  const inWindow = (date: string | null) => isDateText(date) && date >= windowStart && date <= windowEnd;

  const plainByDate = new Map<string, Task[]>();
  const series: SeriesEntry[] = [];
  const seriesByDay = new SeriesByDay();
  const seriesById = new Map<string, SeriesEntry>();
  for (const task of tasks) {
    if (!task.due_date) continue;
    const due = dayNumber(task.due_date);
    if (Number.isNaN(due)) continue;
    if (isSeries(task)) {
      const entry: SeriesEntry = {
        order: series.length,
        task,
        rule: ruleOf(task),
        dueDay: due,
        exceptions: exceptionIndex.get(task.id),
        made: null,
      };
      series.push(entry);
      seriesByDay.add(entry);
      seriesById.set(task.id, entry);
      continue;
    }
    const end = task.end_date && task.end_date > task.due_date ? dayNumber(task.end_date) : due;
    for (let day = Math.max(due, startDay), last = Math.min(end, endDay); day <= last; day++) {
      const date = dateTextOfDay(day);
      const list = plainByDate.get(date);
      if (list) list.push(task);
      else plainByDate.set(date, [task]);
    }
  }

  // An own date of the series, wherever it lies: an occurrence moved into the window from beyond it still shows.
  const isOwnDay = (entry: SeriesEntry, facts: DayFacts) => facts.day >= entry.dueDay && ruleFallsOn(entry.rule, facts);

  // Made once, so a day and byId hand out the same object.
  const occurrenceOf = (entry: SeriesEntry, date: string): TaskInstance | null => {
    const made = (entry.made ??= new Map<string, TaskInstance | null>());
    let occurrence = made.get(date);
    if (occurrence === undefined) {
      occurrence = applyException(entry.task, entry.exceptions?.get(date), date);
      made.set(date, occurrence);
    }
    return occurrence;
  };

  // Occurrences moved onto another day, filed under that day. A row whose own
  // date the rule no longer gives (it was changed since) moves nothing.
  const movedInto = new Map<string, { entry: SeriesEntry; from: string }[]>();
  for (const entry of series) {
    if (!entry.exceptions) continue;
    for (const exception of entry.exceptions.values()) {
      const target = exception.moved_to && movedTarget(exception);
      if (!target || exception.is_skipped || target < windowStart || target > windowEnd || !isDateText(exception.date))
        continue;
      if (!isOwnDay(entry, dayFacts(dayNumber(exception.date)))) continue;
      const list = movedInto.get(target);
      if (list) list.push({ entry, from: exception.date });
      else movedInto.set(target, [{ entry, from: exception.date }]);
    }
  }

  const days = new Map<string, readonly TaskInstance[] | undefined>();
  function dayList(date: string): readonly TaskInstance[] | undefined {
    if (days.has(date)) return days.get(date);
    let list: TaskInstance[] | undefined;
    const day = dayNumber(date);
    // The round trip refuses texts like 2025-02-30 that only look like dates.
    if (!Number.isNaN(day) && day >= startDay && day <= endDay && dateTextOfDay(day) === date) {
      const facts = dayFacts(day);
      list = plainByDate.get(date)?.slice() ?? [];
      for (const entry of seriesByDay.on(facts)) {
        if (day < entry.dueDay) continue;
        const exception = entry.exceptions?.get(date);
        if (exception?.moved_to && movedTarget(exception)) continue;
        const occurrence = occurrenceOf(entry, date);
        if (occurrence) list.push(occurrence);
      }
      for (const { entry, from } of movedInto.get(date) ?? []) {
        const occurrence = occurrenceOf(entry, from);
        if (occurrence) list.push(occurrence);
      }
      if (list.length === 0) list = undefined;
      else list.sort(compareDayEntries);
    }
    days.set(date, list);
    return list;
  }

  // The same count as dayList's, an instance being null only when skipped.
  function countOn(date: string): number {
    if (days.has(date)) return days.get(date)?.length ?? 0;
    const day = dayNumber(date);
    if (Number.isNaN(day) || day < startDay || day > endDay || dateTextOfDay(day) !== date) return 0;
    const shown = (entry: SeriesEntry) => {
      if (day < entry.dueDay) return false;
      const exception = entry.exceptions?.get(date);
      return !exception?.is_skipped && !(exception?.moved_to && movedTarget(exception));
    };
    return (
      (plainByDate.get(date)?.length ?? 0) +
      seriesByDay.count(dayFacts(day), shown) +
      (movedInto.get(date)?.length ?? 0)
    );
  }

  let allDates: string[] | null = null;
  return {
    countOn,
    byDate: {
      get: dayList,
      dates() {
        if (!allDates) {
          allDates = [];
          for (let day = startDay; day <= endDay; day++) {
            const date = dateTextOfDay(day);
            if (dayList(date)) allDates.push(date);
          }
        }
        return allDates;
      },
    },
    byId: {
      get(id) {
        const parsed = parseOccurrenceId(id);
        const entry = parsed && seriesById.get(parsed.templateId);
        if (!parsed || !entry || !isDateText(parsed.date)) return undefined;
        if (!isOwnDay(entry, dayFacts(dayNumber(parsed.date)))) return undefined;
        const occurrence = occurrenceOf(entry, parsed.date);
        return occurrence && inWindow(occurrence.due_date) ? occurrence : undefined;
      },
    },
  };
}

/** The next occurrence after today that is neither done nor skipped (moved ones as moved), or null. */
export function nextOccurrence(
  task: Task,
  exceptions: readonly TaskException[] | ExceptionIndex,
  today: string,
): TaskInstance | null {
  if (!isSeries(task) || !isDateText(task.due_date)) return null;
  const own =
    exceptions instanceof Map
      ? exceptions.get(task.id)
      : indexExceptions(exceptions.filter((exception) => exception.task_id === task.id)).get(task.id);
  const rule = ruleOf(task);
  if (rule.kind === 'never') return null;
  const todayDay = dayNumber(today);
  const dueDay = dayNumber(task.due_date);
  const last = todayDay + UNFOLD_DAYS;
  for (let day = dueDay > todayDay ? dueDay : todayDay + 1; day <= last; day++) {
    if (!ruleFallsOn(rule, dayFacts(day))) continue;
    const date = dateTextOfDay(day);
    const exception = own?.get(date);
    if (exception?.is_done || exception?.is_skipped) continue;
    return applyException(task, exception, date);
  }
  return null;
}

/**
 * The earliest occurrence of a series from today on that is not done, where
 * the month view files it (a moved one at its new day), or null when the
 * window holds none. Ties on a day go to an occurrence moved onto it.
 */
export function firstOpenOccurrence(
  task: Task,
  exceptions: ExceptionIndex,
  instances: InstanceIndex,
  today: string,
): TaskInstance | null {
  if (!task.repeat_type || !isDateText(task.due_date)) return null;
  const rule = ruleOf(task);
  if (rule.kind === 'never') return null;
  const own = exceptions.get(task.id);
  let best: TaskInstance | null = null;
  // byId checks that the day is the series' own and lies in the window, and drops skipped days.
  const consider = (ownDate: string) => {
    const occurrence = instances.byId.get(occurrenceId(task.id, ownDate));
    if (!occurrence || occurrence.is_completed || occurrence.due_date! < today) return;
    if (!best || occurrence.due_date! < best.due_date!) best = occurrence;
  };
  for (const exception of own?.values() ?? []) {
    if (exception.moved_to && exception.moved_to !== exception.date && exception.moved_to >= today) {
      consider(exception.date);
    }
  }
  const todayDay = dayNumber(today);
  for (let day = Math.max(todayDay, dayNumber(task.due_date)), last = todayDay + UNFOLD_DAYS; day <= last; day++) {
    const date = dateTextOfDay(day);
    if (best && date >= (best as TaskInstance).due_date!) break;
    if (!ruleFallsOn(rule, dayFacts(day))) continue;
    const moved = own?.get(date)?.moved_to;
    if (moved && moved !== date) continue;
    const occurrence = instances.byId.get(occurrenceId(task.id, date));
    if (occurrence && !occurrence.is_completed) return occurrence;
  }
  return best;
}
