import type { Task, TaskException } from '../types';

let serial = 0;

/** A stored task with the host's defaults; pass only what a case needs. */
export function makeTask(fields: Partial<Task> = {}): Task {
  serial++;
  return {
    id: `task-${serial}`,
    title: `Task ${serial}`,
    due_date: null,
    end_date: null,
    due_time: null,
    note: '',
    is_completed: false,
    remind_enabled: false,
    notified_at: null,
    snooze_until: null,
    repeat_type: null,
    repeat_weekdays: null,
    repeat_monthday: null,
    remind_times: null,
    priority: 0,
    category: 'work',
    folder_id: null,
    created_at: `2025-01-01T08:00:${String(serial % 60).padStart(2, '0')}.000+08:00`,
    completed_at: null,
    attachments: [],
    ...fields,
  };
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
