import {
  applyException,
  isOccurrenceId,
  isSeries,
  nextOpenDate,
  shownDate,
  type ExceptionIndex,
  type InstanceIndex,
} from './occurrences';
import type { AppSettings } from './settings';
import {
  compareTodayOrder,
  compareUpcoming,
  isOverdue,
  isPendingReminder,
  passesFocus,
  passesFocusFilter,
} from './taskRules';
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

  // Overdue entries first: each part is sorted on its own, in the order a
  // stable sort of the whole would give, without asking every comparison.
  const todayAll: Task[] = [];
  const notOverdue: Task[] = [];
  const file = (task: Task) => (isOverdue(task, today) ? todayAll : notOverdue).push(task);
  for (const task of todays) file(task);
  for (const task of tasks) {
    if (task.is_completed) continue;
    if (!task.due_date) file(task);
    else if (!isSeries(task) && task.due_date < today && (!task.end_date || task.end_date < today)) file(task);
  }
  todayAll.sort(compareTodayOrder);
  notOverdue.sort(compareTodayOrder);
  for (const task of notOverdue) todayAll.push(task);

  // The preview keeps its first few as a stable sort would order them and
  // counts the rest; a series' occurrence is made only if it can be shown.
  const upcoming: Task[] = [];
  let upcomingCount = 0;
  for (const task of tasks) {
    if (isSeries(task)) {
      const own = exceptions.get(task.id);
      const date = nextOpenDate(task, own, today);
      if (date === null) continue;
      const exception = own?.get(date);
      const shown = shownDate(date, exception);
      if (shown <= today) continue;
      if (!passesFocus(exception?.priority ?? task.priority, exception?.category ?? task.category, focus)) continue;
      upcomingCount++;
      if (upcoming.length < UPCOMING_SHOWN || shown <= upcoming[UPCOMING_SHOWN - 1].due_date!) {
        keepFirst(upcoming, applyException(task, exception, date)!);
      }
    } else if (!task.is_completed && task.due_date && task.due_date > today && passesFocusFilter(task, focus)) {
      upcomingCount++;
      keepFirst(upcoming, task);
    }
  }

  const pendingReminders = tasks.filter((task) => !isSeries(task) && isPendingReminder(task, today, now));
  for (const instance of todays) {
    if (isOccurrenceId(instance.id) && isPendingReminder(instance, today, now)) pendingReminders.push(instance);
  }

  return {
    todayAll,
    todayTasks: todayAll.filter((task) => passesFocusFilter(task, focus)),
    upcoming,
    upcomingMore: Math.max(0, upcomingCount - UPCOMING_SHOWN),
    dotsByDate: {
      get: (date) => instances.countOn(date) || undefined,
      dates: () => instances.byDate.dates(),
    },
    pendingReminders,
  };
}

const LISTS = ['todayAll', 'todayTasks', 'upcoming', 'pendingReminders'] as const;

/** `next` with each list that holds the same items as in `previous` replaced by that one, so what was drawn from it stays. */
export function keepSameLists<V extends DerivedViews>(next: V, previous: V | undefined): V {
  if (!previous) return next;
  for (const key of LISTS) {
    const before = previous[key];
    const after = next[key];
    if (before.length === after.length && before.every((task, i) => task === after[i])) next[key] = before;
  }
  return next;
}

/** Puts the task among the first UPCOMING_SHOWN in preview order, after those it ties with. */
function keepFirst(first: Task[], task: Task): void {
  let at = first.length;
  while (at > 0 && compareUpcoming(first[at - 1], task) > 0) at--;
  if (at >= UPCOMING_SHOWN) return;
  if (first.length < UPCOMING_SHOWN) first.push(task);
  for (let i = first.length - 1; i > at; i--) first[i] = first[i - 1];
  first[at] = task;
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
