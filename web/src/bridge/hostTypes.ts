// The records the host reads or answers without a field list of its own, as
// the pages send and receive them. The generated contract (contract.gen.ts)
// names these types; the host's readers are in src/tasks/task_inputs.cpp.

/** A new task (`create_task`): absent and null mean the same. */
export interface TaskInput {
  title: string;
  due_date?: string | null;
  end_date?: string | null;
  due_time?: string | null;
  note?: string | null;
  remind_enabled?: boolean | null;
  repeat_type?: string | null;
  repeat_weekdays?: number[] | null;
  repeat_monthday?: number | null;
  remind_times?: string[] | null;
  priority?: number | null;
  category?: string | null;
  folder_id?: number | null;
}

/**
 * A change of a task (`update_task`). Absent keeps a value; null clears the
 * dates, time, repeat fields, reminder times and folder, and keeps the rest.
 */
export interface TaskPatch {
  title?: string | null;
  note?: string | null;
  due_date?: string | null;
  end_date?: string | null;
  due_time?: string | null;
  remind_enabled?: boolean | null;
  remind_times?: string[] | null;
  repeat_type?: string | null;
  repeat_weekdays?: number[] | null;
  repeat_monthday?: number | null;
  priority?: number | null;
  category?: string | null;
  folder_id?: number | null;
}

/** The override of one occurrence of a series (`update_occurrence`). */
export interface OccurrenceInput {
  title: string;
  note?: string | null;
  remind_enabled?: boolean | null;
  /** "" means no time that day. */
  due_time?: string | null;
  priority?: number | null;
  category?: string | null;
}

/** A new folder (`create_folder`). */
export interface FolderInput {
  name: string;
  category: string;
  parent_id?: number | null;
}
