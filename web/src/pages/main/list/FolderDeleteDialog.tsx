import { Button, ConfirmModal } from '../../../components';
import { useTranslate } from '../../../i18n';
import { childFolders, firstLevelFolders } from '../../../components/tasks';
import type { Folder } from '../../../model';
import { folderById } from './listModel';

export type FolderTaskAction = 'delete' | 'root' | 'parent';

export interface FolderDeleteDialogProps {
  folder: Folder;
  folders: readonly Folder[];
  taskCount: number;
  onChoose(action: FolderTaskAction): void;
  onClose(): void;
}

/** Where the tasks of a folder go when it is deleted. */
export function FolderDeleteDialog({ folder, folders, taskCount, onChoose, onClose }: FolderDeleteDialogProps) {
  const t = useTranslate();
  const topLevel = firstLevelFolders(folders, folder.category).some((candidate) => candidate.id === folder.id);
  const parent = folder.parent_id === null ? undefined : folderById(folders, folder.parent_id);
  return (
    <ConfirmModal
      title={t('删除文件夹「{name}」', { name: folder.name })}
      message={
        <>
          {childFolders(folders, folder.id).length > 0 && t('子文件夹将一并删除。')}
          {t('请选择其中 {n} 个任务的去向：', { n: taskCount })}
        </>
      }
      onClose={onClose}
    >
      <div className="confirm-column">
        <Button variant="danger" onClick={() => onChoose('delete')}>
          {t('一并删除任务')}
        </Button>
        <Button onClick={() => onChoose('root')}>{t('任务归回清单根')}</Button>
        <Button
          disabled={topLevel}
          title={topLevel ? t('一级文件夹的上一级即清单根') : undefined}
          onClick={() => onChoose('parent')}
        >
          {t('任务归到上一级（{name}）', { name: parent ? parent.name : t('清单根') })}
        </Button>
        {/* The safe choice takes the focus: Enter on the danger button would delete the tasks. */}
        <Button data-autofocus onClick={onClose}>
          {t('取消')}
        </Button>
      </div>
    </ConfirmModal>
  );
}
