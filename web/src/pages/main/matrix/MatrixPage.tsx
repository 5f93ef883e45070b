import { useMemo, useRef, useState, type MouseEvent } from 'react';
import { useStableHandler } from '../../../components';
import { seriesPart, useLocateFlash, useTaskRowMenu } from '../../../components/tasks';
import { useTranslate } from '../../../i18n';
import { indexExceptions, useInstances, useLists, useToday } from '../../../model';
import type { PlannerPageProps } from '../mainViews';
import { HeadButton, HeadChip } from '../PlannerHead';
import { matrixQuadrants, openItems, QUADRANTS, type QuadrantKey } from './matrixModel';
import { QuadrantCell } from './QuadrantCell';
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

  // A located row may be far down its quadrant, not drawn yet: scrolled to first, then flashed.
  const [reveal, setReveal] = useState<{ key: string } | null>(null);
  useLocateFlash('matrix', pageRef, (taskId) => {
    const shown = QUADRANTS.flatMap(({ key }) => quadrants[key]);
    const row =
      shown.find((task) => task.id === taskId) ?? shown.find((task) => seriesPart(task.id) === seriesPart(taskId));
    if (row) setReveal({ key: row.id });
  });

  const openRow = useStableHandler(onOpenTask);
  const newIn = (key: QuadrantKey, event: MouseEvent) => {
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
        {QUADRANTS.map((quadrant) => (
          <QuadrantCell
            key={quadrant.key}
            quadrant={quadrant}
            tasks={quadrants[quadrant.key]}
            reveal={reveal}
            onNewIn={newIn}
            onOpen={openRow}
            onMenu={menu.open}
          />
        ))}
      </div>
      {menu.element}
    </div>
  );
}
