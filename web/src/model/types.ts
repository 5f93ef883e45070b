// Records as the host sends them (field names are the host's JSON keys).

export type Category = 'work' | 'personal' | 'other';
export const CATEGORIES: readonly Category[] = ['work', 'personal', 'other'];

export interface TaskAttachment {
  id: string;
  task_id: string;
  kind: string;
  name: string;
  source_path: string | null;
  local_path: string | null;
  url: string | null;
  position: number;
  created_at: string;
}

export interface Task {
  id: string;
  title: string;
  due_date: string | null;
  end_date: string | null;
  due_time: string | null;
  note: string;
  is_completed: boolean;
  remind_enabled: boolean;
  notified_at: string | null;
  snooze_until: string | null;
  repeat_type: string | null;
  repeat_weekdays: number[] | null;
  repeat_monthday: number | null;
  remind_times: string[] | null;
  priority: number;
  category: string;
  folder_id: number | null;
  created_at: string;
  completed_at: string | null;
  attachments: TaskAttachment[];
}

/** A task as shown on one date: the task itself, or an occurrence of a series (id "template~date"). */
export type TaskInstance = Task;

export interface TaskException {
  task_id: string;
  date: string;
  is_done: boolean;
  is_skipped: boolean;
  title: string | null;
  /** null inherits the series' time; "" means no time that day. */
  due_time: string | null;
  note: string | null;
  priority: number | null;
  category: string | null;
  remind_enabled: boolean | null;
  moved_to: string | null;
  notified_at: string | null;
  snooze_until: string | null;
}

export interface Folder {
  id: number;
  name: string;
  category: string;
  parent_id: number | null;
  sort_order: number;
  created_at: string;
}

export type WidgetMode = 'focus' | 'expanded';

export interface HolidayEntry {
  date: string;
  name: string;
  type: 'holiday' | 'workday';
}

export type Scope = { kind: 'all' } | { kind: 'category'; category: Category } | { kind: 'folder'; folderId: number };
