import { isSeries, nextOccurrence, parseOccurrenceId, type ExceptionIndex, type InstanceIndex } from './occurrences';
import type { AppSettings } from './settings';
import { compareTodayEntries, compareUpcoming, isPendingReminder, passesFocusFilter } from './taskRules';
import type { DateMap } from './occurrences';
import type { Task } from './types';

export const UPCOMING_SHOWN = 3;

export interface DerivedViews {
  todayAll: Task[];
  todayTasks: Task[];
  upcoming: Task[];
  upcomingMore: number;
  dotsByDate: DateMap<number>;
  pendingReminders: Task[];
}

export function deriveViews(
  tasks: readonly Task[],
  exceptions: ExceptionIndex,
  instances: InstanceIndex,
  settings: Pick<AppSettings, 'focus_high_only' | 'focus_categories'>,
  today: string,
  now: number = Date.now(),
): DerivedViews {
  const focus = {
    focus_high_only: settings.focus_high_only === true,
    focus_categories: Array.isArray(settings.focus_categories) ? settings.focus_categories : [],
  };
  const todays = instances.byDate.get(today) ?? [];

  const todayAll: Task[] = [...todays];
  for (const task of tasks) {
    if (task.is_completed) continue;
    if (!task.due_date) todayAll.push(task);
    else if (!isSeries(task) && task.due_date < today && (!task.end_date || task.end_date < today)) todayAll.push(task);
  }
  todayAll.sort(compareTodayEntries(today));

  const upcomingAll: Task[] = [];
  for (const task of tasks) {
    if (isSeries(task)) {
      const next = nextOccurrence(task, exceptions, today);
      if (next && next.due_date && next.due_date > today) upcomingAll.push(next);
    } else if (!task.is_completed && task.due_date && task.due_date > today) {
      upcomingAll.push(task);
    }
  }
  const upcomingShown = upcomingAll.filter((task) => passesFocusFilter(task, focus)).sort(compareUpcoming);

  const pendingReminders = tasks.filter((task) => !isSeries(task) && isPendingReminder(task, today, now));
  for (const instance of todays) {
    if (parseOccurrenceId(instance.id) && isPendingReminder(instance, today, now)) pendingReminders.push(instance);
  }

  return {
    todayAll,
    todayTasks: todayAll.filter((task) => passesFocusFilter(task, focus)),
    upcoming: upcomingShown.slice(0, UPCOMING_SHOWN),
    upcomingMore: Math.max(0, upcomingShown.length - UPCOMING_SHOWN),
    dotsByDate: {
      get: (date) => instances.countOn(date) || undefined,
      dates: () => instances.byDate.dates(),
    },
    pendingReminders,
  };
}

/** The earliest snooze end still ahead of now, of any task or exception. */
export function nextSnoozeEnd(
  tasks: readonly Task[],
  exceptions: ExceptionIndex,
  now: number = Date.now(),
): number | null {
  let earliest: number | null = null;
  const consider = (instant: string | null | undefined) => {
    if (!instant) return;
    const at = Date.parse(instant);
    if (!Number.isNaN(at) && at > now && (earliest === null || at < earliest)) earliest = at;
  };
  for (const task of tasks) consider(task.snooze_until);
  for (const byDate of exceptions.values()) for (const exception of byDate.values()) consider(exception.snooze_until);
  return earliest;
}
