import { memo, useRef, type MouseEvent } from 'react';
import { VirtualRows } from '../../../components';
import { TASK_ROW_ESTIMATE_PX, TaskRow, taskRowKey } from '../../../components/tasks';
import { useTranslate } from '../../../i18n';
import type { Task } from '../../../model';
import type { QuadrantKey } from './matrixModel';

interface QuadrantRowProps {
  task: Task;
  onOpen(task: Task): void;
  onMenu(task: Task, event: MouseEvent): void;
}

/** A task of a quadrant, redrawn only when its own task changes. */
const QuadrantRow = memo(function QuadrantRow({ task, onOpen, onMenu }: QuadrantRowProps) {
  return (
    <div className="quadrant-cell-row" data-task-id={task.id} onContextMenu={(event) => onMenu(task, event)}>
      <TaskRow task={task} showNote onOpen={onOpen} />
    </div>
  );
});

export interface QuadrantCellProps {
  quadrant: { key: QuadrantKey; title: string; description: string };
  tasks: readonly Task[];
  reveal: { key: string } | null;
  onNewIn(key: QuadrantKey, event: MouseEvent): void;
  onOpen(task: Task): void;
  onMenu(task: Task, event: MouseEvent): void;
}

/** One quadrant: its head, its tasks (only those on screen drawn) and the hint. */
export function QuadrantCell({ quadrant, tasks, reveal, onNewIn, onOpen, onMenu }: QuadrantCellProps) {
  const t = useTranslate();
  const rowsRef = useRef<HTMLDivElement>(null);
  const { key, title, description } = quadrant;
  return (
    <section className={`quadrant-cell ${key}`} onDoubleClick={(event) => onNewIn(key, event)}>
      <div className="quadrant-cell-head">
        <span className="quadrant-cell-title">{t(title)}</span>
        <span className="quadrant-cell-description">{t(description)}</span>
        <span className="quadrant-cell-count">{t('{n} 项', { n: tasks.length })}</span>
      </div>
      <div className="quadrant-cell-rows" ref={rowsRef}>
        {tasks.length === 0 && <div className="quadrant-cell-empty">{t('暂无任务，双击空白处新建')}</div>}
        <VirtualRows
          items={tasks}
          itemKey={taskRowKey}
          renderItem={(task) => <QuadrantRow task={task} onOpen={onOpen} onMenu={onMenu} />}
          scroller={rowsRef}
          estimate={TASK_ROW_ESTIMATE_PX}
          reveal={reveal}
        />
      </div>
      <div className="quadrant-cell-hint">{t('双击空白处新建')}</div>
    </section>
  );
}
