import { blankTask } from '../blankTask';
import type { Task, TaskException } from '../types';

let serial = 0;

/** A stored task with the host's defaults; pass only what a case needs. */
export function makeTask(fields: Partial<Task> = {}): Task {
  serial++;
  const createdAt = `2025-01-01T08:00:${String(serial % 60).padStart(2, '0')}.000+08:00`;
  return blankTask(`task-${serial}`, createdAt, { title: `Task ${serial}`, ...fields });
}

export function makeException(task_id: string, date: string, fields: Partial<TaskException> = {}): TaskException {
  return {
    task_id,
    date,
    is_done: false,
    is_skipped: false,
    title: null,
    due_time: null,
    note: null,
    priority: null,
    category: null,
    remind_enabled: null,
    moved_to: null,
    notified_at: null,
    snooze_until: null,
    ...fields,
  };
}
