import { useCallback, useState, type MouseEvent as ReactMouseEvent, type ReactNode } from 'react';
import type { LocateView } from '../../bridge';
import { translateError, useTranslate } from '../../i18n';
import {
  parseOccurrenceId,
  useFolders,
  useShowToast,
  useTaskActions,
  useToday,
  useViews,
  type Task,
} from '../../model';
import { Button } from '../Button';
import { ConfirmModal } from '../ConfirmModal';
import { FloatMenu } from './FloatMenu';
import { dispatchLocateTask } from './locateTask';
import { isOccurrenceRow, rowMenuItems, type RowMenuView } from './rowMenuItems';
import { isSeriesTemplate, rowDoneState } from './taskRowState';

export interface TaskRowMenu {
  /** Opens the menu of a row at the pointer; the browser's own menu is suppressed. */
  open(task: Task, event: ReactMouseEvent | MouseEvent): void;
  element: ReactNode;
}

/** The right-click menu of task rows with its delete confirmation. */
export function useTaskRowMenu(view: RowMenuView, openEditor: (task: Task) => void): TaskRowMenu {
  const t = useTranslate();
  const folders = useFolders();
  const today = useToday();
  const actions = useTaskActions();
  const showToast = useShowToast();
  const [menu, setMenu] = useState<{ task: Task; x: number; y: number } | null>(null);
  const [confirming, setConfirming] = useState<Task | null>(null);
  const menuDone = useViews((views) => (menu ? rowDoneState(menu.task, views.instances, today) : null));

  const open = useCallback((task: Task, event: ReactMouseEvent | MouseEvent) => {
    event.preventDefault();
    event.stopPropagation();
    setMenu({ task, x: event.clientX, y: event.clientY });
  }, []);

  const fail = (error: unknown) => showToast(translateError(error), 'error');

  const itemsFor = (task: Task, done: boolean | null) =>
    rowMenuItems({
      task,
      view,
      done,
      folders,
      t,
      on: {
        toggle: () => void actions.toggle(task).catch(fail),
        edit: () => openEditor(task),
        snooze: () => void actions.snooze(task.id).then(() => showToast(t('已推迟 15 分钟提醒')), fail),
        moveTo: (category, folderId) => void actions.update(task.id, { category, folder_id: folderId }).catch(fail),
        moveOccurrenceTo: (category) => {
          const occurrence = parseOccurrenceId(task.id);
          if (!occurrence) return;
          // A per-day override that keeps what the day shows now, in another list.
          void actions
            .updateOccurrence(occurrence.templateId, occurrence.date, {
              title: task.title,
              note: task.note ?? '',
              remind_enabled: task.remind_enabled,
              priority: task.priority,
              category,
            })
            .catch(fail);
        },
        duplicate: () => void actions.duplicate(task).then(() => showToast(t('已创建副本')), fail),
        askDelete: () => setConfirming(task),
        locate: (target: LocateView) => {
          if (target === view) return;
          void actions.updateSettings({ nav_page: target }).catch(fail);
          void actions.setMode('expanded');
          dispatchLocateTask(task.id, target, task.due_date);
        },
      },
    });

  const remove = (task: Task) => {
    setConfirming(null);
    actions.remove(task.id).catch(fail);
  };

  const element = (
    <>
      {menu && (
        <FloatMenu
          x={menu.x}
          y={menu.y}
          header={menu.task.title}
          items={itemsFor(menu.task, menuDone)}
          onClose={() => setMenu(null)}
        />
      )}
      {confirming && (
        <ConfirmModal
          title={t('删除任务')}
          message={
            <>
              {t('确定删除「{title}」吗？', { title: confirming.title })}
              {isOccurrenceRow(confirming) && (
                <span className="confirm-warn">{t('这是循环任务的一次出现：将跳过这一次，其余出现不受影响。')}</span>
              )}
              {isSeriesTemplate(confirming) && (
                <span className="confirm-warn">{t('这是循环任务，将删除整个循环系列（含未来所有出现）。')}</span>
              )}
            </>
          }
          onClose={() => setConfirming(null)}
        >
          <Button onClick={() => setConfirming(null)}>{t('取消')}</Button>
          <Button variant="danger" data-testid="confirm-delete" onClick={() => remove(confirming)}>
            {t('删除')}
          </Button>
        </ConfirmModal>
      )}
    </>
  );

  return { open, element };
}
