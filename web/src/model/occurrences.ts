import { dateTextOfDay, dayNumber, daysInMonth, isDateText, isoWeekdayOfDay, remember, shiftDate } from './dates';
import { indexExceptions, isExceptionIndex, type ExceptionIndex, type ExceptionsByDate } from './exceptionIndex';
import type { Task, TaskException, TaskInstance } from './types';

export { indexExceptions, type ExceptionIndex, type ExceptionsByDate };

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
  if (!isOccurrenceId(id)) return null;
  const at = id.indexOf(SEPARATOR);
  return { templateId: id.slice(0, at), date: id.slice(at + 1) };
}

/** Whether parseOccurrenceId reads the id, without taking it apart. */
export function isOccurrenceId(id: string): boolean {
  return id.indexOf(SEPARATOR) > 0 && id.lastIndexOf(SEPARATOR) !== id.length - 1;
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

/** The day an occurrence of that own date shows on: where it was moved, else its own. */
export function shownDate(date: string, exception: TaskException | null | undefined): string {
  return (exception?.moved_to && movedTarget(exception)) || date;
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

// Rules are few and never change: each is made once and shared.
const NEVER: Readonly<Rule> = { kind: 'never', weekdays: 0, monthday: 0 };
const DAILY: Readonly<Rule> = { kind: 'daily', weekdays: 0, monthday: 0 };
const weeklyRules: Readonly<Rule>[] = [];
const monthlyRules = new Map<number, Readonly<Rule>>();

function ruleOf(task: Task): Readonly<Rule> {
  if (!isSeries(task)) return NEVER;
  if (task.repeat_type === 'monthly') {
    const monthday = task.repeat_monthday;
    if (monthday === null || monthday === undefined) return NEVER;
    return monthlyRules.get(monthday) ?? remember(monthlyRules, monthday, { kind: 'monthly', weekdays: 0, monthday });
  }
  if (task.repeat_type === 'weekly') {
    let weekdays = 0;
    for (const weekday of task.repeat_weekdays ?? []) if (weekday >= 1 && weekday <= 7) weekdays |= 1 << weekday;
    return weekdays ? (weeklyRules[weekdays] ??= { kind: 'weekly', weekdays, monthday: 0 }) : NEVER;
  }
  return DAILY;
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
    due_date: shownDate(date, ex),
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
  rule: Readonly<Rule>;
  dueDay: number;
  exceptions: ExceptionsByDate | undefined;
  /** The record's occurrences made so far, kept across indexes. */
  made: OccurrenceMemo;
}

/** A series record's occurrences by own date (a day number, or the text where that names another date), each with the exception it was made from. */
type OccurrenceMemo = Map<number | string, { exception: TaskException | undefined; occurrence: TaskInstance | null }>;

// An occurrence depends on its series' record and its date's exception alone:
// kept by the record, it stays the same object while neither changes, so the
// rows and cells that show it need not redraw after a change elsewhere.
const occurrenceMemos = new WeakMap<Task, OccurrenceMemo>();

function memoOf(task: Task): OccurrenceMemo {
  let memo = occurrenceMemos.get(task);
  if (!memo) {
    memo = new Map();
    occurrenceMemos.set(task, memo);
  }
  return memo;
}

// Monthly rules past the 31st share one bucket; they fall on every month's last day.
const PAST_MONTH_END = 32;

/** Whether a series falling on its own day shows there: started, neither skipped nor moved away. */
function shownOn(entry: SeriesEntry, day: number, date: string): boolean {
  if (day < entry.dueDay) return false;
  const exception = entry.exceptions?.get(date);
  return !exception || (!exception.is_skipped && !(exception.moved_to && movedTarget(exception)));
}

/**
 * Series filed by the days their rules can give, so a day looks only at the
 * series that may fall on it. Each list keeps the store's order, and so does
 * what `collect` hands back.
 */
class SeriesByDay {
  private readonly daily: SeriesEntry[] = [];
  private readonly byWeekday: SeriesEntry[][] = Array.from({ length: 8 }, () => []);
  private readonly byMonthday: SeriesEntry[][] = Array.from({ length: PAST_MONTH_END + 1 }, () => []);
  // One day's lists and the merge's place in each, reused day after day.
  private readonly lists: SeriesEntry[][] = [];
  private readonly heads: number[] = [];

  add(entry: SeriesEntry): void {
    const { kind, weekdays, monthday } = entry.rule;
    if (kind === 'daily') this.daily.push(entry);
    else if (kind === 'weekly') {
      for (let weekday = 1; weekday <= 7; weekday++) if (weekdays & (1 << weekday)) this.byWeekday[weekday].push(entry);
    } else if (kind === 'monthly' && Number.isInteger(monthday) && monthday >= 1) {
      this.byMonthday[Math.min(monthday, PAST_MONTH_END)].push(entry);
    }
  }

  /** The series whose rule falls on that day (their start dates not checked), in store order, into `out`. */
  collect(facts: DayFacts, out: SeriesEntry[]): void {
    const lists = this.listsOn(facts);
    const heads = this.heads;
    out.length = 0;
    heads.length = 0;
    for (let i = 0; i < lists.length; i++) heads.push(0);
    for (;;) {
      let next = -1;
      let nextOrder = Infinity;
      for (let i = 0; i < lists.length; i++) {
        const entry = lists[i][heads[i]];
        if (entry && entry.order < nextOrder) {
          next = i;
          nextOrder = entry.order;
        }
      }
      if (next < 0) return;
      out.push(lists[next][heads[next]++]);
    }
  }

  /** How many series show an occurrence on that day, without merging the lists. */
  count(facts: DayFacts, day: number, date: string): number {
    const lists = this.listsOn(facts);
    let count = 0;
    for (let i = 0; i < lists.length; i++) {
      const list = lists[i];
      for (let j = 0; j < list.length; j++) if (shownOn(list[j], day, date)) count++;
    }
    return count;
  }

  private listsOn(facts: DayFacts): SeriesEntry[][] {
    this.lists.length = 0;
    this.take(this.daily);
    this.take(this.byWeekday[facts.isoWeekday]);
    this.take(this.byMonthday[facts.dayOfMonth]);
    if (facts.dayOfMonth === facts.monthLength) {
      for (let monthday = facts.monthLength + 1; monthday <= PAST_MONTH_END; monthday++) {
        this.take(this.byMonthday[monthday]);
      }
    }
    return this.lists;
  }

  private take(list: SeriesEntry[]): void {
    if (list.length > 0) this.lists.push(list);
  }
}

/** The last day a one-off task covers: its end date when that lies after its due date. */
function lastDayOf(task: Task, dueDay: number): number {
  return task.end_date && task.end_date > task.due_date! ? dayNumber(task.end_date) : dueDay;
}

/** What an index hands to the next one: its inputs and the days it worked out (null: nothing on it). */
interface Unfolded {
  tasks: readonly Task[];
  exceptions: ExceptionIndex;
  startDay: number;
  days: Map<number, TaskInstance[] | null>;
  // Days counted without their lists made (a month's dots).
  counts: Map<number, number>;
}
const unfoldedOf = new WeakMap<InstanceIndex, Unfolded>();

// Past these a change is taken as new data and every day is worked out again.
const MAX_CHANGED_RECORDS = 64;
const MAX_CHANGED_DATES = 512;

/** The dates whose lists a change of one series' exceptions can alter: their own dates and where they were or are moved. */
function changedExceptionDates(
  before: ExceptionsByDate | undefined,
  after: ExceptionsByDate | undefined,
  into: Set<string>,
): void {
  let noted = false;
  const note = (exception: TaskException | undefined) => {
    if (!exception) return;
    noted = true;
    into.add(exception.date);
    const target = movedTarget(exception);
    if (target) into.add(target);
  };
  for (const exception of after?.values() ?? []) {
    const old = before?.get(exception.date);
    if (old !== exception) {
      note(exception);
      note(old);
    }
  }
  for (const exception of before?.values() ?? []) {
    if (after?.get(exception.date) !== exception) note(exception);
  }
  // The same rows in another order: moves onto one day tie there in the order of their rows.
  if (!noted) for (const exception of after?.values() ?? []) note(exception);
}

const taskIdOf = (own: ExceptionsByDate): string | undefined => {
  for (const exception of own.values()) return exception.task_id;
  return undefined;
};

/**
 * Which of the previous index's days this change leaves as they were: a day
 * is kept unless a changed record (before or after the change) or a changed
 * exception can show on it. None is kept in another window, with the records
 * in another order, or when much changed; the days left are worked out again
 * and keep their lists where these come out the same.
 */
function carriedDays(
  previous: Unfolded | undefined,
  tasks: readonly Task[],
  exceptions: ExceptionIndex,
  startDay: number,
): {
  kept: Map<number, TaskInstance[] | null>;
  counts: Map<number, number>;
  earlier: Map<number, TaskInstance[]>;
} | null {
  if (!previous) return null;
  const kept = new Map<number, TaskInstance[] | null>();
  const counts = new Map<number, number>();
  const earlier = new Map<number, TaskInstance[]>();
  // Nothing kept as it was; a day that comes out the same still keeps its list.
  const noneKept = () => {
    for (const [day, list] of previous.days) if (list) earlier.set(day, list);
    return { kept, counts, earlier };
  };
  if (previous.startDay !== startDay) return noneKept();
  const changed: Task[] = [];
  if (previous.tasks !== tasks) {
    // Records the same at the same place from either end need no look: only the middle is compared.
    const old = previous.tasks;
    let head = 0;
    while (head < old.length && head < tasks.length && old[head] === tasks[head]) head++;
    let tail = 0;
    while (
      tail < old.length - head &&
      tail < tasks.length - head &&
      old[old.length - 1 - tail] === tasks[tasks.length - 1 - tail]
    )
      tail++;
    const oldMiddle = old.slice(head, old.length - tail);
    const middle = tasks.slice(head, tasks.length - tail);
    const before = new Set(oldMiddle);
    const after = new Set(middle);
    // The records both lists hold must keep their order: a day lists them in store order.
    let at = 0;
    for (const task of middle) {
      if (!before.has(task)) {
        changed.push(task);
        continue;
      }
      while (at < oldMiddle.length && !after.has(oldMiddle[at])) at++;
      if (oldMiddle[at] !== task) return noneKept();
      at++;
    }
    for (const task of oldMiddle) if (!after.has(task)) changed.push(task);
    if (changed.length > MAX_CHANGED_RECORDS) return noneKept();
  }
  const dates = new Set<string>();
  if (previous.exceptions !== exceptions) {
    for (const own of exceptions.values()) {
      const id = taskIdOf(own);
      const old = id === undefined ? undefined : previous.exceptions.get(id);
      if (old !== own) changedExceptionDates(old, own, dates);
    }
    for (const old of previous.exceptions.values()) {
      const id = taskIdOf(old);
      if (id !== undefined && !exceptions.get(id)) changedExceptionDates(old, undefined, dates);
    }
    if (dates.size > MAX_CHANGED_DATES) return noneKept();
  }
  // A changed series reaches its rule's days and the days its occurrences are moved to, by either index.
  const reaches = changed.map((task) => {
    const due = task.due_date ? dayNumber(task.due_date) : Number.NaN;
    if (Number.isNaN(due)) return () => false;
    if (!isSeries(task)) {
      const last = lastDayOf(task, due);
      return (day: number) => day >= due && day <= last;
    }
    const rule = ruleOf(task);
    const targets = new Set<string>();
    for (const own of [previous.exceptions.get(task.id), exceptions.get(task.id)]) {
      for (const exception of own?.values() ?? []) {
        const target = movedTarget(exception);
        if (target) targets.add(target);
      }
    }
    return (day: number, date: string) => (day >= due && ruleFallsOn(rule, dayFacts(day))) || targets.has(date);
  });
  const reached = (day: number) => {
    const date = dateTextOfDay(day);
    return dates.has(date) || reaches.some((reach) => reach(day, date));
  };
  for (const [day, list] of previous.days) {
    if (!reached(day)) kept.set(day, list);
    else if (list) earlier.set(day, list);
  }
  for (const [day, count] of previous.counts) if (!reached(day)) counts.set(day, count);
  return { kept, counts, earlier };
}

/**
 * The dated instances of every task. Days are worked out when first asked for
 * and then kept, so a month view costs a month of work however many series
 * there are; the result is the same as unfolding the whole window at once.
 * Days are kept by day number, and one-off tasks filed in one list, so that
 * what a view asks for is most of what gets allocated.
 *
 * Given the index it replaces, the days that index worked out and the change
 * between their inputs does not reach are taken over as they were, and a day
 * worked out again that comes out the same keeps the earlier list.
 */
export function expandOccurrences(
  tasks: readonly Task[],
  exceptions: readonly TaskException[] | ExceptionIndex,
  today: string,
  previous?: InstanceIndex,
): InstanceIndex {
  const windowStart = shiftDate(today, -UNFOLD_DAYS);
  const windowEnd = shiftDate(today, UNFOLD_DAYS);
  const startDay = dayNumber(windowStart);
  const endDay = dayNumber(windowEnd);
  const exceptionIndex = isExceptionIndex(exceptions) ? exceptions : indexExceptions(exceptions);
  const inWindow = (date: string | null) => isDateText(date) && date >= windowStart && date <= windowEnd;
  // The window's day of a date text, or NaN; the round trip refuses texts like 2025-02-30 that only look like dates.
  const windowDay = (date: string) => {
    const day = dayNumber(date);
    return day >= startDay && day <= endDay && dateTextOfDay(day) === date ? day : Number.NaN;
  };

  // One-off tasks are counted by day, then laid out day after day in one list.
  // Entry n of plainEnds ends day n's run (from the window's start) and starts day n + 1's.
  const plainEnds = new Int32Array(Number.isNaN(startDay) ? 0 : endDay - startDay + 1);
  const plainFrom = (at: number) => (at === 0 ? 0 : plainEnds[at - 1]);
  const plain: Task[] = [];
  const series: SeriesEntry[] = [];
  const seriesByDay = new SeriesByDay();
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
        made: memoOf(task),
      };
      series.push(entry);
      seriesByDay.add(entry);
      continue;
    }
    const first = Math.max(due, startDay);
    const last = Math.min(lastDayOf(task, due), endDay);
    if (!(first <= last)) continue;
    plain.push(task);
    for (let day = first; day <= last; day++) plainEnds[day - startDay]++;
  }
  let filed = 0;
  for (let at = 0; at < plainEnds.length; at++) {
    const count = plainEnds[at];
    plainEnds[at] = filed;
    filed += count;
  }
  const plainList = new Array<Task>(filed);
  for (const task of plain) {
    const due = dayNumber(task.due_date!);
    for (let day = Math.max(due, startDay), last = Math.min(lastDayOf(task, due), endDay); day <= last; day++) {
      plainList[plainEnds[day - startDay]++] = task;
    }
  }

  // An own date of the series, wherever it lies: an occurrence moved into the window from beyond it still shows.
  const isOwnDay = (entry: SeriesEntry, facts: DayFacts) => facts.day >= entry.dueDay && ruleFallsOn(entry.rule, facts);

  // Made once per record and date, so a day and byId hand out the same object.
  const occurrenceOf = (entry: SeriesEntry, day: number, date: string): TaskInstance | null => {
    const key = dateTextOfDay(day) === date ? day : date;
    const exception = entry.exceptions?.get(date);
    const known = entry.made.get(key);
    if (known && known.exception === exception) return known.occurrence;
    const occurrence = applyException(entry.task, exception, date);
    entry.made.set(key, { exception, occurrence });
    return occurrence;
  };

  // Occurrences moved onto another day, filed under that day. A row whose own
  // date the rule no longer gives (it was changed since) moves nothing.
  const movedInto = new Map<number, { entry: SeriesEntry; from: string; fromDay: number }[]>();
  for (const entry of series) {
    if (!entry.exceptions) continue;
    for (const exception of entry.exceptions.values()) {
      const target = exception.moved_to && movedTarget(exception);
      if (!target || exception.is_skipped || target < windowStart || target > windowEnd || !isDateText(exception.date))
        continue;
      const fromDay = dayNumber(exception.date);
      if (!isOwnDay(entry, dayFacts(fromDay))) continue;
      const targetDay = dayNumber(target);
      const move = { entry, from: exception.date, fromDay };
      const list = movedInto.get(targetDay);
      if (list) list.push(move);
      else movedInto.set(targetDay, [move]);
    }
  }

  // Worked-out days by day number; null for a day with nothing on it.
  const carried = previous ? carriedDays(unfoldedOf.get(previous), tasks, exceptionIndex, startDay) : null;
  const days = carried?.kept ?? new Map<number, TaskInstance[] | null>();
  const counts = carried?.counts ?? new Map<number, number>();
  const earlier = carried?.earlier;
  const falling: SeriesEntry[] = [];
  function dayList(date: string): readonly TaskInstance[] | undefined {
    const day = windowDay(date);
    if (Number.isNaN(day)) return undefined;
    const known = days.get(day);
    if (known !== undefined) return known ?? undefined;
    const at = day - startDay;
    const list: TaskInstance[] = [];
    for (let i = plainFrom(at); i < plainEnds[at]; i++) list.push(plainList[i]);
    seriesByDay.collect(dayFacts(day), falling);
    for (const entry of falling) {
      if (day < entry.dueDay) continue;
      const exception = entry.exceptions?.get(date);
      if (exception?.moved_to && movedTarget(exception)) continue;
      const occurrence = occurrenceOf(entry, day, date);
      if (occurrence) list.push(occurrence);
    }
    const moves = movedInto.get(day);
    if (moves) {
      for (const { entry, from, fromDay } of moves) {
        const occurrence = occurrenceOf(entry, fromDay, from);
        if (occurrence) list.push(occurrence);
      }
    }
    let result = list.length > 0 ? list.sort(compareDayEntries) : null;
    const before = earlier?.get(day);
    if (result && before && sameItems(result, before)) result = before;
    days.set(day, result);
    return result ?? undefined;
  }

  // The same count as dayList's, an instance being null only when skipped.
  function countOn(date: string): number {
    const day = windowDay(date);
    if (Number.isNaN(day)) return 0;
    const known = days.get(day);
    if (known !== undefined) return known?.length ?? 0;
    const counted = counts.get(day);
    if (counted !== undefined) return counted;
    const at = day - startDay;
    const count =
      plainEnds[at] - plainFrom(at) + seriesByDay.count(dayFacts(day), day, date) + (movedInto.get(day)?.length ?? 0);
    counts.set(day, count);
    return count;
  }

  let allDates: string[] | null = null;
  let seriesById: Map<string, SeriesEntry> | null = null;
  const index: InstanceIndex = {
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
        if (!parsed || !isDateText(parsed.date)) return undefined;
        if (!seriesById) {
          seriesById = new Map();
          for (const entry of series) seriesById.set(entry.task.id, entry);
        }
        const entry = seriesById.get(parsed.templateId);
        const day = dayNumber(parsed.date);
        if (!entry || !isOwnDay(entry, dayFacts(day))) return undefined;
        const occurrence = occurrenceOf(entry, day, parsed.date);
        return occurrence && inWindow(occurrence.due_date) ? occurrence : undefined;
      },
    },
  };
  unfoldedOf.set(index, { tasks, exceptions: exceptionIndex, startDay, days, counts });
  return index;
}

function sameItems<T>(a: readonly T[], b: readonly T[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

/** The next occurrence after today that is neither done nor skipped (moved ones as moved), or null. */
export function nextOccurrence(
  task: Task,
  exceptions: readonly TaskException[] | ExceptionIndex,
  today: string,
): TaskInstance | null {
  if (!isSeries(task)) return null;
  const own = isExceptionIndex(exceptions)
    ? exceptions.get(task.id)
    : indexExceptions(exceptions.filter((exception) => exception.task_id === task.id)).get(task.id);
  const date = nextOpenDate(task, own, today);
  return date === null ? null : applyException(task, own?.get(date), date);
}

/** The own date of nextOccurrence's occurrence, without making it; `own` holds the series' exceptions by date. */
// Per record: a change elsewhere leaves a series' record and exceptions as the same objects.
const openDates = new WeakMap<Task, { own: ExceptionsByDate | undefined; today: string; date: string | null }>();

export function nextOpenDate(task: Task, own: ExceptionsByDate | undefined, today: string): string | null {
  const memo = openDates.get(task);
  if (memo && memo.own === own && memo.today === today) return memo.date;
  const date = findOpenDate(task, own, today);
  openDates.set(task, { own, today, date });
  return date;
}

function findOpenDate(task: Task, own: ExceptionsByDate | undefined, today: string): string | null {
  if (!isSeries(task) || !isDateText(task.due_date)) return null;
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
    return date;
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
  const own = exceptions.get(task.id);
  const memo = firstOpen.get(task);
  if (memo && memo.own === own && memo.today === today) return memo.occurrence;
  const occurrence = findFirstOpen(task, own, instances, today);
  firstOpen.set(task, { own, today, occurrence });
  return occurrence;
}

// A series' occurrences follow from its record, its exceptions and the window alone.
const firstOpen = new WeakMap<
  Task,
  { own: ExceptionsByDate | undefined; today: string; occurrence: TaskInstance | null }
>();

function findFirstOpen(
  task: Task,
  own: ExceptionsByDate | undefined,
  instances: InstanceIndex,
  today: string,
): TaskInstance | null {
  if (!task.repeat_type || !isDateText(task.due_date)) return null;
  const rule = ruleOf(task);
  if (rule.kind === 'never') return null;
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
