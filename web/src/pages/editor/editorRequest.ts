import type { Task, TaskInstance } from '../../model';

/** What a page asks the task editor to open with. */
export interface TaskPrefill {
  title?: string;
  /** When the key is present it is used as is: null opens without a date. */
  due_date?: string | null;
  note?: string;
  priority?: number;
  category?: string;
  folder_id?: number;
  /** Files to attach once the task exists. */
  pendingFiles?: string[];
  /** An idea's links, offered for copying as attachments. */
  linkMaterials?: unknown[];
}

export type TaskEditorState =
  { mode: 'new'; prefill?: TaskPrefill } | { mode: 'edit'; task: Task } | { mode: 'occurrence'; task: TaskInstance };

/** Identity of a request: a host mounts a fresh editor whenever it changes. */
export function editorKey(state: TaskEditorState): string {
  return state.mode === 'new' ? `new:${JSON.stringify(state.prefill ?? null)}` : `${state.mode}:${state.task.id}`;
}
