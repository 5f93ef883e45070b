import { useState, type MouseEvent, type ReactNode } from 'react';
import { childFolders, FloatMenu, firstLevelFolders, listLabelKey } from '../../../components/tasks';
import { translateError, useTranslate } from '../../../i18n';
import {
  CATEGORIES,
  useFolders,
  useShowToast,
  useTaskActions,
  useTasks,
  useToday,
  type Category,
  type Folder,
  type Scope,
} from '../../../model';
import type { TaskPrefill } from '../editorRequest';
import { FolderDeleteDialog, type FolderTaskAction } from './FolderDeleteDialog';
import { folderMenuItems } from './folderMenu';
import { FolderNameField } from './FolderNameField';
import { folderTaskCount, sameTarget, type DropTarget } from './listModel';
import './FolderTree.css';

export interface FolderTreeProps {
  scope: Scope;
  onScope(scope: Scope): void;
  /** The row under a drag in progress. */
  dropTarget: DropTarget | null;
  draggingFolderId: number | null;
  onFolderPress(folder: Folder, event: MouseEvent): void;
  onNewTask(prefill: TaskPrefill): void;
  /** Opens a sticky note of the folder; absent while there are none. */
  onOpenNote?: (folder: Folder) => void;
}

interface Creating {
  category: string;
  parentId: number | null;
}

const DELETE_TOASTS: Record<FolderTaskAction, string> = {
  delete: '文件夹已删除，{n} 个任务一并删除',
  parent: '文件夹已删除，{n} 个任务移到上一级',
  root: '文件夹已删除，{n} 个任务移到清单根',
};

/** The three lists and their folders: choose a scope, make, rename, move and delete folders. */
export function FolderTree(props: FolderTreeProps) {
  const { scope, onScope, dropTarget, draggingFolderId } = props;
  const t = useTranslate();
  const folders = useFolders();
  const tasks = useTasks();
  const today = useToday();
  const actions = useTaskActions();
  const showToast = useShowToast();
  const [folded, setFolded] = useState<ReadonlySet<string>>(() => new Set());
  const [creating, setCreating] = useState<Creating | null>(null);
  const [renaming, setRenaming] = useState<number | null>(null);
  const [menu, setMenu] = useState<{ folder: Folder; x: number; y: number } | null>(null);
  const [deleting, setDeleting] = useState<Folder | null>(null);

  const fail = (error: unknown) => showToast(translateError(error), 'error');
  const isScope = (candidate: Scope) => JSON.stringify(candidate) === JSON.stringify(scope);
  const isTarget = (target: DropTarget) => sameTarget(target, dropTarget);

  const startCreating = (category: string, parentId: number | null) => {
    setFolded((current) => {
      const next = new Set(current);
      next.delete(category);
      return next;
    });
    setCreating({ category, parentId });
  };
  const create = (name: string) => {
    const at = creating;
    setCreating(null);
    if (at && name) actions.createFolder(name, at.category, at.parentId).catch(fail);
  };
  const rename = (folder: Folder, name: string) => {
    setRenaming(null);
    if (name && name !== folder.name) actions.renameFolder(folder.id, name).catch(fail);
  };

  const remove = (folder: Folder, action: FolderTaskAction) => {
    setDeleting(null);
    actions.deleteFolder(folder.id, action).then((count) => {
      showToast(count > 0 ? t(DELETE_TOASTS[action], { n: count }) : t('文件夹已删除'));
      // The scope goes back to everything when its folder is gone.
      const gone = new Set([folder.id, ...childFolders(folders, folder.id).map((child) => child.id)]);
      if (scope.kind === 'folder' && gone.has(scope.folderId)) onScope({ kind: 'all' });
    }, fail);
  };
  const askDelete = (folder: Folder) => {
    if (folderTaskCount(folder.id, folders, tasks) === 0) remove(folder, 'root');
    else setDeleting(folder);
  };

  const folderRow = (folder: Folder, level: 1 | 2): ReactNode => {
    const classes = ['fs-folder', `level-${level}`];
    if (isScope({ kind: 'folder', folderId: folder.id })) classes.push('selected');
    if (folder.id !== draggingFolderId && isTarget({ kind: 'folder', id: folder.id })) classes.push('drop-ok');
    const stop = (action: () => void) => (event: MouseEvent) => {
      event.stopPropagation();
      action();
    };
    return (
      <div
        key={folder.id}
        className={classes.join(' ')}
        data-folder-drop={folder.id}
        title={t('{name}（点击筛选，拖拽可移动文件夹）', { name: folder.name })}
        onClick={() => onScope({ kind: 'folder', folderId: folder.id })}
        onContextMenu={(event) => {
          event.preventDefault();
          setMenu({ folder, x: event.clientX, y: event.clientY });
        }}
        onMouseDown={(event) => {
          if (!(event.target as Element).closest('button, input')) props.onFolderPress(folder, event);
        }}
      >
        <span className="fs-icon">📁</span>
        {renaming === folder.id ? (
          <FolderNameField
            initial={folder.name}
            onCommit={(name) => rename(folder, name)}
            onCancel={() => setRenaming(null)}
          />
        ) : (
          <span className="fs-name">{folder.name}</span>
        )}
        <span className="fs-count">{folderTaskCount(folder.id, folders, tasks)}</span>
        <span className="fs-actions">
          {level === 1 && (
            <button
              type="button"
              title={t('新建子文件夹')}
              onClick={stop(() => startCreating(folder.category, folder.id))}
            >
              ＋
            </button>
          )}
          <button type="button" title={t('重命名')} onClick={stop(() => setRenaming(folder.id))}>
            ✎
          </button>
          <button
            type="button"
            title={t('删除文件夹（空文件夹直接删除；有任务时弹窗选择任务去向）')}
            onClick={stop(() => askDelete(folder))}
          >
            ✕
          </button>
        </span>
      </div>
    );
  };

  const listBlock = (category: Category) => {
    const label = t(listLabelKey(category));
    const open = !folded.has(category);
    const classes = ['fs-cat'];
    if (isScope({ kind: 'category', category })) classes.push('selected');
    if (isTarget({ kind: 'list', category })) classes.push('drop-ok');
    const creatingHere = creating?.category === category;
    return (
      <div key={category} className="folder-tree-list">
        <div
          className={classes.join(' ')}
          data-cat-drop={category}
          title={t('{label}清单（点击筛选；任务/文件夹拖到这里移入该清单）', { label })}
          onClick={() => onScope({ kind: 'category', category })}
        >
          <button
            type="button"
            className="fs-fold"
            onClick={(event) => {
              event.stopPropagation();
              setFolded((current) => {
                const next = new Set(current);
                if (open) next.add(category);
                else next.delete(category);
                return next;
              });
            }}
          >
            {open ? '▾' : '▸'}
          </button>
          <span className="fs-name">{label}</span>
          <span className="fs-actions">
            <button
              type="button"
              title={t('新建一级文件夹')}
              onClick={(event) => {
                event.stopPropagation();
                startCreating(category, null);
              }}
            >
              ＋
            </button>
          </span>
        </div>
        {open &&
          firstLevelFolders(folders, category).map((folder) => [
            folderRow(folder, 1),
            ...childFolders(folders, folder.id).map((child) => folderRow(child, 2)),
          ])}
        {open && creatingHere && (
          <div className={`fs-folder creating level-${creating.parentId === null ? 1 : 2}`}>
            <span className="fs-icon">📁</span>
            <FolderNameField onCommit={create} onCancel={() => setCreating(null)} />
          </div>
        )}
      </div>
    );
  };

  return (
    <nav className="folder-tree">
      <div className="folder-tree-head">
        <span>{t('清单')}</span>
        <button
          type="button"
          className={scope.kind === 'all' ? 'folder-tree-all selected' : 'folder-tree-all'}
          title={t('显示全部任务')}
          onClick={() => onScope({ kind: 'all' })}
        >
          {t('全部')}
        </button>
      </div>
      <div className="folder-tree-body">{CATEGORIES.map(listBlock)}</div>
      {menu && (
        <FloatMenu
          x={menu.x}
          y={menu.y}
          header={menu.folder.name}
          onClose={() => setMenu(null)}
          items={folderMenuItems(menu.folder, folders, t, {
            rename: () => setRenaming(menu.folder.id),
            newTask: () =>
              props.onNewTask({ due_date: today, category: menu.folder.category, folder_id: menu.folder.id }),
            openNote: props.onOpenNote && (() => props.onOpenNote?.(menu.folder)),
            newSubfolder: () => startCreating(menu.folder.category, menu.folder.id),
            moveTo: (parentId, category) => void actions.moveFolder(menu.folder.id, parentId, category).catch(fail),
            askDelete: () => askDelete(menu.folder),
          })}
        />
      )}
      {deleting && (
        <FolderDeleteDialog
          folder={deleting}
          folders={folders}
          taskCount={folderTaskCount(deleting.id, folders, tasks)}
          onChoose={(action) => remove(deleting, action)}
          onClose={() => setDeleting(null)}
        />
      )}
    </nav>
  );
}
