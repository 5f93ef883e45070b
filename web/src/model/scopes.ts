import type { Category, Folder, Scope, Task } from './types';

const CATEGORY_SCOPES: readonly string[] = ['work', 'personal', 'other'];

export function scopeToText(scope: Scope): string {
  if (scope.kind === 'category') return `cat:${scope.category}`;
  if (scope.kind === 'folder') return `folder:${scope.folderId}`;
  return 'all';
}

export function parseScope(text: string | null | undefined): Scope {
  if (!text) return { kind: 'all' };
  if (text.startsWith('cat:')) {
    const category = text.slice(4);
    return CATEGORY_SCOPES.includes(category) ? { kind: 'category', category: category as Category } : { kind: 'all' };
  }
  if (text.startsWith('folder:')) {
    // Reads like a decimal integer: stops at the first character that is not part of it.
    const match = /^[+-]?\d+/.exec(text.slice(7));
    if (match) return { kind: 'folder', folderId: Number.parseInt(match[0], 10) };
  }
  return { kind: 'all' };
}

/** Stored tasks in the scope; a folder takes in its direct sub-folders. */
export function filterByScope(tasks: readonly Task[], folders: readonly Folder[], scope: Scope): Task[] {
  if (scope.kind === 'all') return [...tasks];
  if (scope.kind === 'category') return tasks.filter((task) => task.category === scope.category);
  const ids = new Set([scope.folderId, ...folders.filter((f) => f.parent_id === scope.folderId).map((f) => f.id)]);
  return tasks.filter((task) => task.folder_id !== null && ids.has(task.folder_id));
}
