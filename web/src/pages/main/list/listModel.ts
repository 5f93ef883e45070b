import type { JsonObject } from '../../../bridge';
import { firstLevelFolders, listLabelKey } from '../../../components/tasks';
import type { Translate } from '../../../i18n';
import {
  BUCKET_ORDER,
  comparePlanned,
  filterByScope,
  taskBucket,
  type Category,
  type Folder,
  type Scope,
  type Task,
  type TaskBucket,
} from '../../../model';

// The list page's rules: scope titles and defaults, the groups, folder counts,
// and what a drop on a list or folder does.

export const BUCKET_TITLES: Record<TaskBucket, string> = {
  overdue: '逾期',
  today: '今日',
  future: '未来',
  nodate: '无日期',
  done: '已完成',
};

export const folderById = (folders: readonly Folder[], id: number) => folders.find((folder) => folder.id === id);

/** A scope's title: "全部", a list's label, or the folder's own name ("全部" when it is gone). */
export function scopeTitle(scope: Scope, folders: readonly Folder[], t: Translate): string {
  if (scope.kind === 'category') return t(listLabelKey(scope.category));
  const folder = scope.kind === 'folder' ? folderById(folders, scope.folderId) : undefined;
  return folder ? folder.name : t('全部');
}

/** Where a task made in this scope goes. */
export function scopeDefaults(
  scope: Scope,
  folders: readonly Folder[],
): { category: string; folder_id: number | null } {
  if (scope.kind === 'category') return { category: scope.category, folder_id: null };
  if (scope.kind === 'folder') {
    return { category: folderById(folders, scope.folderId)?.category ?? 'work', folder_id: scope.folderId };
  }
  return { category: 'work', folder_id: null };
}

export interface TaskGroup {
  bucket: TaskBucket;
  tasks: Task[];
}

/** The shown tasks by bucket in the page's order; empty groups and, unless shown, the done ones left out. */
export function listGroups(tasks: readonly Task[], today: string, showDone: boolean): TaskGroup[] {
  const byBucket = new Map<TaskBucket, Task[]>();
  for (const task of tasks) {
    const bucket = taskBucket(task, today);
    if (bucket === 'done' && !showDone) continue;
    const list = byBucket.get(bucket);
    if (list) list.push(task);
    else byBucket.set(bucket, [task]);
  }
  return BUCKET_ORDER.filter((bucket) => byBucket.has(bucket)).map((bucket) => ({
    bucket,
    tasks: byBucket.get(bucket)!.sort(comparePlanned),
  }));
}

/** Tasks in the folder or one of its direct sub-folders, done ones included. */
export const folderTaskCount = (folderId: number, folders: readonly Folder[], tasks: readonly Task[]) =>
  filterByScope(tasks, folders, { kind: 'folder', folderId }).length;

export type DropTarget = { kind: 'folder'; id: number } | { kind: 'list'; category: Category };

export const sameTarget = (a: DropTarget | null, b: DropTarget | null) =>
  a === b ||
  (a !== null &&
    b !== null &&
    (a.kind === 'folder' ? b.kind === 'folder' && a.id === b.id : b.kind === 'list' && a.category === b.category));

/** The list or folder row under an element, by its drop attribute. */
export function dropTargetOf(element: Element | null): DropTarget | null {
  const row = element?.closest('[data-folder-drop], [data-cat-drop]');
  if (!row) return null;
  const folder = row.getAttribute('data-folder-drop');
  if (folder !== null) return { kind: 'folder', id: Number(folder) };
  const category = row.getAttribute('data-cat-drop');
  return category === 'work' || category === 'personal' || category === 'other' ? { kind: 'list', category } : null;
}

/** The change a task dropped on a target asks for; null when it changes nothing. */
export function taskDropPatch(task: Task, target: DropTarget, folders: readonly Folder[]): JsonObject | null {
  if (target.kind === 'folder') {
    const folder = folderById(folders, target.id);
    if (!folder || folder.id === task.folder_id) return null;
    return { folder_id: folder.id, category: folder.category };
  }
  if (task.folder_id === null && task.category === target.category) return null;
  return { category: target.category, folder_id: null };
}

/** Where a dragged folder may be dropped: another folder, or a list it is not at the top of. */
export function folderAccepts(folder: Folder, target: DropTarget, folders: readonly Folder[]): boolean {
  if (target.kind === 'folder') return target.id !== folder.id;
  return !firstLevelFolders(folders, target.category).some((candidate) => candidate.id === folder.id);
}
