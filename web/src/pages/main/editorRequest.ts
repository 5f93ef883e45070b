import type { Task, TaskInstance } from '../../model';

/** What a page asks the task editor to open with. */
export interface TaskPrefill {
  title?: string;
  due_date?: string | null;
  note?: string;
  priority?: number;
  category?: string;
  folder_id?: number;
  pendingFiles?: string[];
  linkMaterials?: unknown[];
}

export type TaskEditorState =
  | { mode: 'new'; prefill?: TaskPrefill }
  | { mode: 'edit'; task: Task }
  | { mode: 'occurrence'; task: TaskInstance };
