import { memo, type MouseEvent } from 'react';
import { HolidayBadge, keyStop } from '../../../components';
import { useTranslate } from '../../../i18n';
import { isOverdue, parseOccurrenceId, type TaskInstance } from '../../../model';
import type { CalendarHandlers } from './calendarHandlers';
import { chipsShown, CHIPS_SHOWN, LANE_PX } from './calendarLayout';
import './CalendarCell.css';

const DOTS_SHOWN = 6;

export interface CalendarCellProps {
  date: string;
  dayOfMonth: number;
  weekend: boolean;
  dim: boolean;
  today: string;
  selected: boolean;
  dragOver: boolean;
  chips: readonly TaskInstance[];
  hideText: boolean;
  /** Bar lanes of the week row: the body starts below them. */
  lanes: number;
  /** Whole chip lines the body has room for; null before the grid is measured. */
  chipLines: number | null;
  on: CalendarHandlers;
}

// Presses on these are theirs, not the day's.
const TASK_PARTS = '.chip, .span-bar, .chip-more';

/** One day of the month grid: number, holiday badge, and its chips or dots. */
export const CalendarCell = memo(function CalendarCell(props: CalendarCellProps) {
  const t = useTranslate();
  const { date, today, chips, hideText, on } = props;
  const classes = ['cell', 'key-stop'];
  if (props.dim) classes.push('dim');
  if (date === today) classes.push('today');
  if (props.selected) classes.push('selected');
  if (props.dragOver) classes.push('drag-over');
  const lines = props.chipLines ?? CHIPS_SHOWN;
  const shown = hideText ? chips.slice(0, DOTS_SHOWN) : chips.slice(0, chipsShown(chips.length, lines));
  const rest = chips.length - shown.length;
  // No line left under the bars: the count of the day's chips goes beside its number.
  const restInHead = !hideText && lines === 0 && rest > 0;
  const more = <span className="chip-more">{`+${rest}`}</span>;

  const onDoubleClick = (event: MouseEvent) => {
    if (!(event.target as Element).closest(TASK_PARTS)) on.cellDoubleClick(date);
  };

  return (
    <div
      className={classes.join(' ')}
      data-date={date}
      {...keyStop}
      onClick={() => on.cellClick(date)}
      onDoubleClick={onDoubleClick}
      onMouseEnter={(event) => on.cellEnter(date, event.currentTarget)}
      onMouseLeave={() => on.cellLeave()}
    >
      <div className="cell-head">
        <span className={props.weekend ? 'cell-number weekend' : 'cell-number'}>{props.dayOfMonth}</span>
        <HolidayBadge date={date} className="cell-badge" />
        {restInHead && more}
        {date === today && <span className="cell-today">{t('今')}</span>}
      </div>
      <div className={hideText ? 'cell-body dots' : 'cell-body'} style={{ marginTop: props.lanes * LANE_PX + 2 }}>
        {shown.map((task) =>
          hideText ? (
            <span
              key={task.id}
              className={`cell-dot cat-${task.category}${task.is_completed ? ' done' : ''}`}
              data-task-id={task.id}
            />
          ) : (
            <Chip key={task.id} task={task} today={today} on={on} />
          ),
        )}
        {rest > 0 && !restInHead && more}
      </div>
    </div>
  );
});

function Chip({ task, today, on }: { task: TaskInstance; today: string; on: CalendarHandlers }) {
  const classes = ['chip', 'key-stop', `cat-${task.category}`];
  if (task.is_completed) classes.push('done');
  if (isOverdue(task, today)) classes.push('overdue');
  if (parseOccurrenceId(task.id)) classes.push('recur');
  if (task.priority > 0 && !task.is_completed) classes.push(`prio-${task.priority}`);
  return (
    <div
      className={classes.join(' ')}
      data-task-id={task.id}
      title={task.title}
      {...keyStop}
      onMouseDown={(event) => on.pressTask(task, 'chip', event)}
      onClick={(event) => {
        event.stopPropagation();
        on.open(task);
      }}
      onContextMenu={(event) => on.menu(task, event)}
    >
      {task.title}
    </div>
  );
}
