import type { Task } from './types';

/** A task as the host stores one with nothing set: open, undated, no reminder, no repeat, list "work". */
export function blankTask(id: string, createdAt: string, fields: Partial<Task> = {}): Task {
  return {
    id,
    title: '',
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
    created_at: createdAt,
    completed_at: null,
    attachments: [],
    ...fields,
  };
}
