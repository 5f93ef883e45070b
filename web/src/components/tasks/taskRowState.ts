import {
  isOverdue,
  isSeries,
  occurrenceId,
  parseOccurrenceId,
  reminderTimes,
  type InstanceIndex,
  type Task,
} from '../../model';

/** A repeating task shown as its template (not one of its occurrences). */
export const isSeriesTemplate = (task: Task) => isSeries(task) && !parseOccurrenceId(task.id);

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
export const rowTimes = reminderTimes;
