import type { Folder } from '../../model';

// The lists and their folders (at most two levels) as menus and pickers show them.

export const LIST_LABELS: Readonly<Record<string, string>> = { work: '工作', personal: '个人', other: '其他' };

/** The untranslated label of a list; anything unknown counts as "other". */
export const listLabelKey = (category: string) => LIST_LABELS[category] ?? LIST_LABELS.other;

/** Folders at the top of a list: no parent, or a parent that no longer exists. */
export function firstLevelFolders(folders: readonly Folder[], category: string): Folder[] {
  const ids = new Set(folders.map((folder) => folder.id));
  return folders.filter(
    (folder) => folder.category === category && (folder.parent_id === null || !ids.has(folder.parent_id)),
  );
}

export function childFolders(folders: readonly Folder[], parentId: number): Folder[] {
  return folders.filter((folder) => folder.parent_id === parentId);
}

/** The folder's names from the top of its list: [parent, folder] or [folder]. */
export function folderTrail(folder: Folder, folders: readonly Folder[]): string[] {
  const parent = folder.parent_id === null ? undefined : folders.find((candidate) => candidate.id === folder.parent_id);
  return parent ? [parent.name, folder.name] : [folder.name];
}
