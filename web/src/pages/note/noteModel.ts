// What a note window shows, from its entry in `note_windows` and the store.
import type { TaskInput } from '../../bridge';
import {
  filterByScope,
  parseScope,
  type AppSettings,
  type Folder,
  type InstanceIndex,
  type Scope,
  type Task,
} from '../../model';

/** The parts of a `NoteWin` entry the page reads. */
export interface NoteEntry {
  scope: string;
  anchor_date: string | null;
}

/** Today (following the date), every date, or one fixed date. */
export type NoteAnchor = { kind: 'today' } | { kind: 'all' } | { kind: 'date'; date: string };

const NO_ENTRY: NoteEntry = { scope: 'all', anchor_date: null };

/** The entry of `label` in the settings; a window without one shows today's tasks of every list. */
export function noteEntryOf(settings: Pick<AppSettings, 'note_windows'>, label: string): NoteEntry {
  const list = Array.isArray(settings.note_windows) ? settings.note_windows : [];
  // Checked as it comes: what a page was handed is not always the host's record.
  for (const item of list) {
    if (typeof item !== 'object' || item === null || item.label !== label) continue;
    return {
      scope: typeof item.scope === 'string' ? item.scope : 'all',
      anchor_date: typeof item.anchor_date === 'string' ? item.anchor_date : null,
    };
  }
  return NO_ENTRY;
}

export function anchorOf(anchorDate: string | null): NoteAnchor {
  if (anchorDate === null) return { kind: 'today' };
  if (anchorDate === 'all' || anchorDate === 'none') return { kind: 'all' };
  return { kind: 'date', date: anchorDate };
}

/** Every stored task: open before done, then by date (undated last), priority, creation. */
export function compareAllDates(a: Task, b: Task): number {
  if (a.is_completed !== b.is_completed) return a.is_completed ? 1 : -1;
  const ad = a.due_date ?? '';
  const bd = b.due_date ?? '';
  if (ad !== bd) {
    if (!ad) return 1;
    if (!bd) return -1;
    return ad < bd ? -1 : 1;
  }
  if (a.priority !== b.priority) return b.priority - a.priority;
  return a.created_at < b.created_at ? -1 : a.created_at > b.created_at ? 1 : 0;
}

export interface NoteSources {
  tasks: readonly Task[];
  folders: readonly Folder[];
  instances: InstanceIndex;
  todayAll: readonly Task[];
  today: string;
}

/** The rows of a note: the anchor's tasks narrowed to the scope. */
export function noteTasks(sources: NoteSources, scope: Scope, anchor: NoteAnchor): Task[] {
  let shown: readonly Task[];
  if (anchor.kind === 'all') shown = [...sources.tasks].sort(compareAllDates);
  else if (anchor.kind === 'today' || anchor.date === sources.today) shown = sources.todayAll;
  else shown = sources.instances.byDate.get(anchor.date) ?? [];
  return filterByScope(shown, sources.folders, scope);
}

/** The date a quick add gets: the anchor's, today for today and for every date. */
export function quickAddDate(anchor: NoteAnchor, today: string): string {
  return anchor.kind === 'date' ? anchor.date : today;
}

/** What a quick add sends for a title. */
export function quickAddInput(
  title: string,
  scope: Scope,
  anchor: NoteAnchor,
  folders: readonly Folder[],
  today: string,
): TaskInput {
  let category: string = 'work';
  let folderId: number | null = null;
  if (scope.kind === 'category') category = scope.category;
  if (scope.kind === 'folder') {
    folderId = scope.folderId;
    category = folders.find((folder) => folder.id === scope.folderId)?.category ?? 'work';
  }
  return {
    title,
    due_date: quickAddDate(anchor, today),
    remind_enabled: false,
    category,
    folder_id: folderId,
  };
}

export { parseScope };
