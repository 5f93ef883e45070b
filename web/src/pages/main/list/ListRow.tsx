import { memo, type MouseEvent } from 'react';
import { TaskRow } from '../../../components/tasks';
import { useTranslate } from '../../../i18n';
import type { Task } from '../../../model';
import './ListRow.css';

export interface ListRowProps {
  task: Task;
  batch: boolean;
  selected: boolean;
  onOpen(task: Task): void;
  onToggleSelected(id: string): void;
  onPress(task: Task, event: MouseEvent): void;
  onMenu(task: Task, event: MouseEvent): void;
}

/**
 * A stored task of the list page: opens, drags onto a folder, or is picked in
 * batch mode. Redrawn only when its own props change.
 */
export const ListRow = memo(function ListRow({
  task,
  batch,
  selected,
  onOpen,
  onToggleSelected,
  onPress,
  onMenu,
}: ListRowProps) {
  const t = useTranslate();
  const classes = ['list-row'];
  if (batch) classes.push('selecting');
  if (batch && selected) classes.push('on');
  return (
    <div
      className={classes.join(' ')}
      data-task-id={task.id}
      title={batch ? t('点击选择或取消选择') : t('拖拽到左侧文件夹/清单可移动归属，右键更多操作')}
      onClick={batch ? () => onToggleSelected(task.id) : undefined}
      onMouseDown={
        batch
          ? undefined
          : (event) => {
              if (!task.is_completed && !(event.target as Element).closest('button, input, textarea, a')) {
                onPress(task, event);
              }
            }
      }
      onContextMenu={(event) => {
        if (batch) {
          event.preventDefault();
          return;
        }
        onMenu(task, event);
      }}
    >
      {batch && <span className={selected ? 'list-row-box checked' : 'list-row-box'}>{selected ? '✓' : ''}</span>}
      <div className="list-row-task">
        <TaskRow task={task} showNote onOpen={batch ? undefined : onOpen} />
      </div>
    </div>
  );
});
