import { firstLevelFolders, listLabelKey, type FloatMenuItem } from '../../../components/tasks';
import type { Translate } from '../../../i18n';
import { CATEGORIES, type Folder } from '../../../model';

export interface FolderMenuHandlers {
  rename(): void;
  newTask(): void;
  /** Absent while there are no sticky-note windows to open. */
  openNote?: () => void;
  newSubfolder(): void;
  moveTo(parentId: number | null, category: string | null): void;
  askDelete(): void;
}

const isTopLevel = (folder: Folder, folders: readonly Folder[]) =>
  firstLevelFolders(folders, folder.category).some((candidate) => candidate.id === folder.id);

/** The right-click menu of a folder row, in its order. */
export function folderMenuItems(
  folder: Folder,
  folders: readonly Folder[],
  t: Translate,
  on: FolderMenuHandlers,
): FloatMenuItem[] {
  const topLevel = isTopLevel(folder, folders);
  const moveItems = CATEGORIES.map((category): FloatMenuItem => {
    const label = t(listLabelKey(category));
    // A sub-folder stays in its list: no folders of other lists to go under.
    const parents =
      !topLevel && category !== folder.category
        ? []
        : firstLevelFolders(folders, category).filter((candidate) => candidate.id !== folder.id);
    return {
      key: `list-${category}`,
      icon: '📂',
      label,
      children: [
        {
          key: `root-${category}`,
          label: t('{label}（根目录）', { label }),
          disabled: topLevel && folder.category === category,
          onSelect: () => on.moveTo(null, category),
        },
        ...parents.map((parent) => ({
          key: `folder-${parent.id}`,
          icon: '📁',
          label: parent.name,
          onSelect: () => on.moveTo(parent.id, null),
        })),
      ],
    };
  });

  const items: FloatMenuItem[] = [
    { key: 'rename', icon: '✎', label: t('重命名文件夹'), onSelect: on.rename },
    { key: 'new-task', icon: '☑', label: t('新建任务（在此文件夹）'), onSelect: on.newTask },
    {
      key: 'note',
      icon: '🗒',
      label: t('打开该文件夹的桌面便签'),
      disabled: !on.openNote,
      onSelect: () => on.openNote?.(),
    },
  ];
  if (topLevel) items.push({ key: 'subfolder', icon: '📁', label: t('新建子文件夹'), onSelect: on.newSubfolder });
  items.push(
    { key: 'move', icon: '➜', label: t('移动文件夹到…'), children: moveItems },
    { key: 'separator', separator: true },
    { key: 'delete', icon: '✕', label: t('删除文件夹…'), danger: true, onSelect: on.askDelete },
  );
  return items;
}
