import { compareOptional } from './dates';
import { isSeries, occursOn } from './occurrences';
import type { Task } from './types';

/** Not completed and its last day (end date, else due date) before today; undated tasks never are. */
export function isOverdue(task: Task, today: string): boolean {
  if (task.is_completed) return false;
  const last = task.end_date || task.due_date;
  return !!last && last < today;
}

/** Whether an RFC 3339 instant still lies ahead of now. */
export function isInFuture(instant: string | null | undefined, now: number): boolean {
  if (!instant) return false;
  const at = Date.parse(instant);
  return !Number.isNaN(at) && at > now;
}

/** The reminder times of a task or occurrence: its list, else its single time. */
export function reminderTimes(task: Pick<Task, 'remind_times' | 'due_time'>): string[] {
  if (task.remind_times && task.remind_times.length > 0) return task.remind_times;
  return task.due_time ? [task.due_time] : [];
}

/** The host marked the reminder fired, and it is neither done, later, nor snoozed. */
export function isPendingReminder(task: Task, today: string, now: number = Date.now()): boolean {
  return (
    task.remind_enabled &&
    !task.is_completed &&
    !!task.due_time &&
    !!task.notified_at &&
    !(task.due_date && task.due_date > today) &&
    !isInFuture(task.snooze_until, now)
  );
}

export type TaskBucket = 'overdue' | 'today' | 'future' | 'nodate' | 'done';
export const BUCKET_ORDER: readonly TaskBucket[] = ['overdue', 'today', 'future', 'nodate', 'done'];

/** A series is done day by day, never as a whole: its template's completion does not make it "done". */
export function taskBucket(task: Task, today: string): TaskBucket {
  if (isSeries(task)) return occursOn(task, today) ? 'today' : 'future';
  if (task.is_completed) return 'done';
  if (!task.due_date) return 'nodate';
  const last = task.end_date || task.due_date;
  if (last < today) return 'overdue';
  if (task.due_date <= today) return 'today';
  return 'future';
}

export interface FocusFilterSettings {
  focus_high_only: boolean;
  focus_categories: readonly string[];
}

export function passesFocusFilter(task: Task, settings: FocusFilterSettings): boolean {
  return passesFocus(task.priority, task.category, settings);
}

/** The focus filter on a priority and list alone, for what is not made into a task yet. */
export function passesFocus(priority: number, category: string, settings: FocusFilterSettings): boolean {
  if (settings.focus_high_only && priority !== 2) return false;
  const categories = settings.focus_categories;
  return !(categories.length > 0 && !categories.includes(category));
}

const byCreation = (a: Task, b: Task) => (a.created_at < b.created_at ? -1 : a.created_at > b.created_at ? 1 : 0);

/** Today's list: overdue first, timed before untimed, then higher priority, then older. */
export function compareTodayEntries(today: string) {
  return (a: Task, b: Task): number => {
    const overdue = Number(isOverdue(b, today)) - Number(isOverdue(a, today));
    if (overdue !== 0) return overdue;
    return compareTodayOrder(a, b);
  };
}

/** Today's list among entries that are all overdue or all not. */
export function compareTodayOrder(a: Task, b: Task): number {
  return compareOptional(a.due_time, b.due_time) || b.priority - a.priority || byCreation(a, b);
}

export function compareUpcoming(a: Task, b: Task): number {
  const da = a.due_date ?? '';
  const db = b.due_date ?? '';
  if (da !== db) return da < db ? -1 : 1;
  return compareOptional(a.due_time, b.due_time);
}

/** List-page groups and matrix quadrants. */
export function comparePlanned(a: Task, b: Task): number {
  const da = a.due_date || '9999';
  const db = b.due_date || '9999';
  if (da !== db) return da < db ? -1 : 1;
  const ta = a.due_time || '99:99';
  const tb = b.due_time || '99:99';
  if (ta !== tb) return ta < tb ? -1 : 1;
  return b.priority - a.priority || byCreation(a, b);
}

/** The month list of the calendar's side panel. */
export function compareMonthList(a: Task, b: Task): number {
  return compareOptional(a.due_time, b.due_time) || b.priority - a.priority || byCreation(a, b);
}
