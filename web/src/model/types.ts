// Records as the host sends them (field names are the host's JSON keys).
import type { Task } from '../bridge';

export type Category = 'work' | 'personal' | 'other';
export const CATEGORIES: readonly Category[] = ['work', 'personal', 'other'];

// The host's records, generated from its own field lists (src/bridge/contract.gen.ts).
export type { Folder, Task, TaskAttachment, TaskException } from '../bridge';

/** A task as shown on one date: the task itself, or an occurrence of a series (id "template~date"). */
export type TaskInstance = Task;

export type WidgetMode = 'focus' | 'expanded';

export interface HolidayEntry {
  date: string;
  name: string;
  type: 'holiday' | 'workday';
}

export type Scope = { kind: 'all' } | { kind: 'category'; category: Category } | { kind: 'folder'; folderId: number };
