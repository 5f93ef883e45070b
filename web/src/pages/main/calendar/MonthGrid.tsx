import { forwardRef, useLayoutEffect, useMemo, useState } from 'react';
import { useTranslate, weekdayHeaders } from '../../../i18n';
import { useInstances, useKeptLists, type Task } from '../../../model';
import { CalendarCell } from './CalendarCell';
import { chipLines, chipsOf, weekBars } from './calendarLayout';
import type { CalendarHandlers } from './calendarHandlers';
import { SpanBar } from './SpanBar';
import './MonthGrid.css';

export interface MonthGridProps {
  /** The weeks of the month as date texts, Monday first. */
  weeks: readonly (readonly string[])[];
  /** The shown month, "YYYY-MM". */
  month: string;
  today: string;
  selected: string | null;
  dragOver: string | null;
  hideText: boolean;
  /** The multi-day tasks, by start date; one being resized carries its provisional range. */
  spans: readonly Task[];
  spanIds: ReadonlySet<string>;
  resizingId: string | null;
  on: CalendarHandlers;
}

/** The weekday row and the weeks of the month: cells with chips, bars over the rows. */
export const MonthGrid = forwardRef<HTMLDivElement, MonthGridProps>(function MonthGrid(props, weeksRef) {
  const t = useTranslate();
  const instances = useInstances();
  const { weeks, month, today, selected, dragOver, hideText, spans, spanIds, resizingId, on } = props;
  const bars = useMemo(() => weeks.map((week) => weekBars(week[0], spans)), [weeks, spans]);
  // A day whose chips are the same as before keeps its list, so only the cells of changed days redraw.
  const chips = useKeptLists(
    useMemo(
      () => new Map(weeks.flat().map((date) => [date, chipsOf(instances, date, spanIds)])),
      [weeks, instances, spanIds],
    ),
  );
  const rowHeight = useRowHeight();

  return (
    <div className="month-grid">
      <div className="month-grid-weekdays">
        {weekdayHeaders().map((label, column) => (
          <span key={column} className={column >= 5 ? 'weekend' : undefined}>
            {label}
          </span>
        ))}
      </div>
      <div className="month-grid-weeks" ref={weeksRef}>
        {weeks.map((week, row) => {
          const rowBars = bars[row];
          const lanes = rowBars.reduce((most, bar) => Math.max(most, bar.lane + 1), 0);
          return (
            <div
              key={week[0]}
              ref={row === 0 ? rowHeight.ref : undefined}
              className={lanes > 0 ? 'month-grid-week has-spans' : 'month-grid-week'}
            >
              {week.map((date, column) => (
                <CalendarCell
                  key={date}
                  date={date}
                  dayOfMonth={Number(date.slice(8))}
                  weekend={column >= 5}
                  dim={!date.startsWith(month)}
                  today={today}
                  selected={date === selected}
                  dragOver={date === dragOver}
                  chips={chips.get(date) ?? []}
                  hideText={hideText}
                  lanes={lanes}
                  chipLines={rowHeight.height === null ? null : chipLines(rowHeight.height, lanes)}
                  on={on}
                />
              ))}
              {rowBars.map((bar) => (
                <SpanBar
                  key={bar.task.id}
                  bar={bar}
                  today={today}
                  hideText={hideText}
                  resizing={bar.task.id === resizingId}
                  on={on}
                />
              ))}
            </div>
          );
        })}
      </div>
      <div
        className="month-grid-hint"
        title={t('双击空白日期格新建任务 · 拖拽任务改期 · 跨天任务拖色块整体移动、拖两端调整起止')}
      >
        {`💡 ${t('双击空白日期格新建任务 · 拖拽任务改期 · 跨天任务拖色块整体移动、拖两端调整起止')}`}
      </div>
    </div>
  );
});

/** The height of a week row (they share the grid's height equally), followed as the window changes size. */
function useRowHeight() {
  // State, not a ref: another month brings new rows, and the new first row is the one to follow.
  const [row, ref] = useState<HTMLDivElement | null>(null);
  const [height, setHeight] = useState<number | null>(null);
  useLayoutEffect(() => {
    if (!row || typeof ResizeObserver === 'undefined') return;
    // The layout height: the planner pops open scaled, and a scaled box would count fewer lines.
    const measure = () => setHeight(row.offsetHeight);
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(row);
    return () => observer.disconnect();
  }, [row]);
  return { ref, height };
}
