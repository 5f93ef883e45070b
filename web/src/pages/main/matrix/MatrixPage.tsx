import { useMemo, useRef, useState, type MouseEvent } from 'react';
import { TaskRow, useLocateFlash, useTaskRowMenu } from '../../../components/tasks';
import { useTranslate } from '../../../i18n';
import { indexExceptions, useInstances, useLists, useToday, type Task } from '../../../model';
import type { PlannerPageProps } from '../mainViews';
import { HeadButton, HeadChip } from '../PlannerHead';
import { matrixQuadrants, openItems, QUADRANTS, type QuadrantKey } from './matrixModel';
import './MatrixPage.css';

/** The open tasks by importance and urgency, both read from their priority and date. */
export function MatrixPage({ onOpenTask, onNewTask }: PlannerPageProps) {
  const t = useTranslate();
  const today = useToday();
  const { tasks, exceptions } = useLists((lists) => lists);
  const instances = useInstances();
  const [showDone, setShowDone] = useState(false);
  const pageRef = useRef<HTMLDivElement>(null);
  const menu = useTaskRowMenu('matrix', onOpenTask);

  const exceptionIndex = useMemo(() => indexExceptions(exceptions), [exceptions]);
  const open = useMemo(
    () => openItems(tasks, exceptionIndex, instances, today),
    [tasks, exceptionIndex, instances, today],
  );
  const quadrants = useMemo(
    () => matrixQuadrants(open, showDone ? tasks.filter((task) => task.is_completed) : [], today),
    [open, tasks, showDone, today],
  );

  useLocateFlash('matrix', pageRef);

  const newIn = (key: QuadrantKey) => (event: MouseEvent) => {
    if ((event.target as Element).closest('.quadrant-cell-row, button, input, textarea, a')) return;
    const important = key === 'q1' || key === 'q2';
    const urgent = key === 'q1' || key === 'q3';
    onNewTask({ priority: important ? 1 : 0, due_date: urgent ? today : null });
  };

  return (
    <div className="quadrant-view" ref={pageRef}>
      <div className="quadrant-view-head">
        <span className="quadrant-view-title">{t('四象限')}</span>
        <HeadChip>{t('{n} 项未完成', { n: open.length })}</HeadChip>
        <span className="quadrant-view-gap" />
        <HeadButton lit={showDone} onClick={() => setShowDone((shown) => !shown)}>
          {showDone ? t('隐藏已完成') : t('显示已完成')}
        </HeadButton>
      </div>
      <div className="quadrant-view-rule">
        {t('由现有字段自动归类：重要 = 中/高优先级 · 紧急 = 截止日期在今天及之前')}
      </div>
      <div className="quadrant-view-grid">
        {QUADRANTS.map(({ key, title, description }) => (
          <section key={key} className={`quadrant-cell ${key}`} onDoubleClick={newIn(key)}>
            <div className="quadrant-cell-head">
              <span className="quadrant-cell-title">{t(title)}</span>
              <span className="quadrant-cell-description">{t(description)}</span>
              <span className="quadrant-cell-count">{t('{n} 项', { n: quadrants[key].length })}</span>
            </div>
            <div className="quadrant-cell-rows">
              {quadrants[key].length === 0 && (
                <div className="quadrant-cell-empty">{t('暂无任务，双击空白处新建')}</div>
              )}
              {quadrants[key].map((task: Task) => (
                <div
                  key={task.id}
                  className="quadrant-cell-row"
                  data-task-id={task.id}
                  onContextMenu={(event) => menu.open(task, event)}
                >
                  <TaskRow task={task} showNote onOpen={onOpenTask} />
                </div>
              ))}
            </div>
            <div className="quadrant-cell-hint">{t('双击空白处新建')}</div>
          </section>
        ))}
      </div>
      {menu.element}
    </div>
  );
}
