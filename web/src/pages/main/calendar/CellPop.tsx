import type { CSSProperties } from 'react';
import { CategoryDot, rowTimes } from '../../../components/tasks';
import { shortDate, useTranslate, weekdayLabel } from '../../../i18n';
import { isOverdue, parseOccurrenceId, useInstances, useToday, type Task } from '../../../model';
import { isSpan } from './calendarLayout';
import './CellPop.css';

export const CELL_POP_WIDTH = 232;
const EDGE = 6;
const GAP = 4;
const ROOM = 150;

export interface CellRect {
  top: number;
  bottom: number;
  right: number;
}

/** Below the cell when 150 px are free there (or the cell is near the top), else above it. */
export function cellPopPlacement(cell: CellRect, view: { width: number; height: number }): CSSProperties {
  const left = Math.max(EDGE, Math.min(cell.right - CELL_POP_WIDTH, view.width - CELL_POP_WIDTH - EDGE));
  const below = view.height - cell.bottom;
  const downwards = below >= ROOM || cell.top < ROOM;
  const maxHeight = Math.max(120, Math.min(280, (downwards ? below : cell.top) - 8));
  return downwards
    ? { left, top: cell.bottom + GAP, maxHeight }
    : { left, bottom: view.height - cell.top + GAP, maxHeight };
}

export interface CellPopProps {
  date: string;
  cell: CellRect;
  onEnter(): void;
  onLeave(): void;
  onOpen(task: Task): void;
}

/** The tasks of a day, shown while the pointer rests on its cell. */
export function CellPop({ date, cell, onEnter, onLeave, onOpen }: CellPopProps) {
  const t = useTranslate();
  const today = useToday();
  const items = useInstances().byDate.get(date) ?? [];
  const style = cellPopPlacement(cell, { width: window.innerWidth, height: window.innerHeight });
  return (
    <div className="cell-pop skin-glass" style={style} onMouseEnter={onEnter} onMouseLeave={onLeave}>
      <div className="cell-pop-head">
        <span>{`${shortDate(date)} · ${weekdayLabel(date)}`}</span>
        <span className="cell-pop-count">{t('{n} 项', { n: items.length })}</span>
      </div>
      {items.length === 0 && <div className="cell-pop-empty">{t('这一天没有任务')}</div>}
      {items.map((task) => {
        const times = rowTimes(task);
        const mark = parseOccurrenceId(task.id) ? '↻ ' : isSpan(task) ? '↔ ' : '';
        const classes = ['cell-pop-item'];
        if (task.is_completed) classes.push('done');
        else if (isOverdue(task, today)) classes.push('overdue');
        return (
          <button type="button" key={task.id} className={classes.join(' ')} onClick={() => onOpen(task)}>
            <CategoryDot category={task.category} />
            {times.length > 0 && <span className="cell-pop-times">{times.join('、')}</span>}
            <span className="cell-pop-title">{mark + task.title}</span>
          </button>
        );
      })}
    </div>
  );
}
