import { memo, type MouseEvent } from 'react';
import { keyStop } from '../../../components';
import { useTranslate } from '../../../i18n';
import { isOverdue } from '../../../model';
import { LANE_PX, type SpanBar as Bar } from './calendarLayout';
import type { CalendarHandlers } from './calendarHandlers';
import './SpanBar.css';

const BAR_TOP_PX = 26;

export interface SpanBarProps {
  bar: Bar;
  today: string;
  hideText: boolean;
  resizing: boolean;
  on: CalendarHandlers;
}

/** A multi-day task across the days it covers in one week row; its ends can be dragged. */
export const SpanBar = memo(function SpanBar({ bar, today, hideText, resizing, on }: SpanBarProps) {
  const t = useTranslate();
  const { task, first, last, lane } = bar;
  const done = task.is_completed;
  const classes = ['span-bar', 'key-stop', `cat-${task.category}`, `prio-${task.priority}`];
  if (done) classes.push('done');
  if (isOverdue(task, today)) classes.push('overdue');
  if (bar.contLeft) classes.push('cont-l');
  if (bar.contRight) classes.push('cont-r');
  if (resizing) classes.push('resizing');

  // Only the task's own first and last day can be dragged; a bar cut at a week edge has no handle there.
  const handle = (end: 'l' | 'r') => (
    <span
      className={`span-bar-handle ${end}`}
      onMouseDown={(event) => {
        event.stopPropagation();
        on.pressHandle(task, end, event);
      }}
      onClick={(event) => event.stopPropagation()}
    />
  );

  return (
    <div
      className={classes.join(' ')}
      data-task-id={task.id}
      title={t('跨天任务（点击编辑，拖动整体移期，拖两端调起止）')}
      {...keyStop}
      style={{
        left: `calc(${(first / 7) * 100}% + 2px)`,
        width: `calc(${((last - first + 1) / 7) * 100}% - 4px)`,
        top: BAR_TOP_PX + lane * LANE_PX,
      }}
      onMouseDown={(event: MouseEvent) => on.pressTask(task, 'bar', event)}
      onClick={(event) => {
        event.stopPropagation();
        on.open(task);
      }}
      onDoubleClick={(event) => event.stopPropagation()}
      onContextMenu={(event) => on.menu(task, event)}
    >
      {!done && !bar.contLeft && handle('l')}
      <span className="span-bar-text">{hideText ? '' : (done ? '' : '↔ ') + task.title}</span>
      {!done && !bar.contRight && handle('r')}
    </div>
  );
});
