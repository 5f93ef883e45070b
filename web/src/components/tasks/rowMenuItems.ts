import { createElement } from 'react';
import type { LocateView } from '../../bridge';
import type { Translate } from '../../i18n';
import { CATEGORIES, isSeries, parseOccurrenceId, type Folder, type Task } from '../../model';
import { CopyIcon } from '../icons';
import type { FloatMenuItem } from './FloatMenu';
import { childFolders, firstLevelFolders, folderTrail, listLabelKey } from './folderTree';
import { rowTimes } from './taskRowState';

/** The page a row menu is opened on; the focus widget is not a planner view but offers to locate in one. */
export type RowMenuView = LocateView | 'focus';

export interface RowMenuHandlers {
  toggle(): void;
  edit(): void;
  snooze(): void;
  /** A stored task moves to a list root (folder null) or a folder. */
  moveTo(category: string, folderId: number | null): void;
  /** An occurrence gets a per-day list. */
  moveOccurrenceTo(category: string): void;
  duplicate(): void;
  askDelete(): void;
  locate(view: LocateView): void;
}

export interface RowMenuInput {
  task: Task;
  view: RowMenuView;
  /** The row's done state; null for a series with no occurrence today. */
  done: boolean | null;
  folders: readonly Folder[];
  t: Translate;
  on: RowMenuHandlers;
}

const LOCATE_ENTRIES: Record<RowMenuView, { view: LocateView; icon: string; label: string }[]> = {
  list: [{ view: 'matrix', icon: '◫', label: '在四象限视图定位' }],
  calendar: [{ view: 'list', icon: '☰', label: '在清单视图定位' }],
  matrix: [
    { view: 'list', icon: '☰', label: '在清单视图定位' },
    { view: 'calendar', icon: '▦', label: '在日历视图定位' },
  ],
  focus: [
    { view: 'calendar', icon: '▦', label: '在日历视图定位' },
    { view: 'list', icon: '☰', label: '在清单视图定位' },
  ],
};

/** An occurrence of a series shown as its own row (not the series template). */
export const isOccurrenceRow = (task: Task) => isSeries(task) && parseOccurrenceId(task.id) !== null;

/** Where the task sits: "list/parent/folder", or the list's root. */
export function taskPlace(task: Task, folders: readonly Folder[], t: Translate): string {
  const folder = task.folder_id === null ? undefined : folders.find((candidate) => candidate.id === task.folder_id);
  if (!folder) return t('{label}（根目录）', { label: t(listLabelKey(task.category)) });
  return [t(listLabelKey(folder.category)), ...folderTrail(folder, folders)].join('/');
}

function moveItems({ task, folders, t, on }: RowMenuInput): FloatMenuItem[] {
  const occurrence = isOccurrenceRow(task);
  return CATEGORIES.map((category) => {
    const label = t(listLabelKey(category));
    const atRoot = task.folder_id === null || !folders.some((folder) => folder.id === task.folder_id);
    const root: FloatMenuItem = {
      key: `root-${category}`,
      label: t('{label}（根目录）', { label }),
      disabled: occurrence ? task.category === category : atRoot && task.category === category,
      onSelect: () => (occurrence ? on.moveOccurrenceTo(category) : on.moveTo(category, null)),
    };
    const folderItem = (folder: Folder): FloatMenuItem => {
      const children = childFolders(folders, folder.id).map(folderItem);
      return {
        key: `folder-${folder.id}`,
        icon: '📁',
        label: folder.name,
        // A series keeps one folder for all its days: an occurrence cannot move alone.
        disabled: occurrence || folder.id === task.folder_id,
        children: children.length > 0 ? children : undefined,
        onSelect: () => on.moveTo(folder.category, folder.id),
      };
    };
    return {
      key: `list-${category}`,
      icon: '📂',
      label,
      children: [root, ...firstLevelFolders(folders, category).map(folderItem)],
    };
  });
}

/** The items of a row's right-click menu, in their order. */
export function rowMenuItems(input: RowMenuInput): FloatMenuItem[] {
  const { task, view, done, folders, t, on } = input;
  const items: FloatMenuItem[] = [
    { key: 'toggle', icon: '✓', label: done ? t('取消完成') : t('标记完成'), onSelect: on.toggle },
    { key: 'edit', icon: '✎', label: t('编辑任务'), onSelect: on.edit },
  ];
  if (!done && rowTimes(task).length > 0) {
    items.push({ key: 'snooze', icon: '⏰', label: t('稍后 15 分钟'), onSelect: on.snooze });
  }
  items.push(
    {
      key: 'move',
      icon: '➜',
      label: t('移动到…'),
      hint: t('当前：{path}', { path: taskPlace(task, folders, t) }),
      children: moveItems(input),
    },
    { key: 'duplicate', icon: createElement(CopyIcon, { size: 13 }), label: t('复制任务'), onSelect: on.duplicate },
    { key: 'delete', icon: '✕', label: t('删除任务'), danger: true, onSelect: on.askDelete },
    { key: 'locate-separator', separator: true },
    ...LOCATE_ENTRIES[view].map((entry) => ({
      key: `locate-${entry.view}`,
      icon: entry.icon,
      label: t(entry.label),
      onSelect: () => on.locate(entry.view),
    })),
  );
  return items;
}
