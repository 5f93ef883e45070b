import { isOverdue, occurrenceId, parseOccurrenceId, type InstanceIndex, type Task } from '../../model';

/** A repeating task shown as its template (not one of its occurrences). */
export const isSeriesTemplate = (task: Task) => !!task.repeat_type && !parseOccurrenceId(task.id);

/** Done state of a row: a template shows today's occurrence, or no state when today has none. */
export function rowDoneState(task: Task, instances: InstanceIndex, today: string): boolean | null {
  if (!isSeriesTemplate(task)) return task.is_completed;
  const todays = instances.byId.get(occurrenceId(task.id, today));
  return todays ? todays.is_completed : null;
}

export function rowIsOverdue(task: Task, today: string): boolean {
  return !isSeriesTemplate(task) && isOverdue(task, today);
}

export const isSpanTask = (task: Task) => !!task.end_date && !!task.due_date && task.end_date > task.due_date;

/** The reminder times a row shows: its list, else its single time. */
export function rowTimes(task: Task): string[] {
  if (task.remind_times && task.remind_times.length > 0) return task.remind_times;
  return task.due_time ? [task.due_time] : [];
}
