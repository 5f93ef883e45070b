import { useRef, type MouseEvent } from 'react';
import { lumbrook } from '../../bridge';
import { HolidayBadge, MonthTitleButton, useWheelMonthStep } from '../../components';
import { useTranslate, weekdayHeaders } from '../../i18n';
import { addMonths, clampMonth, monthGrid, toDateText, useSettings, useToday, useViews } from '../../model';
import './MiniCalendar.css';

export interface MiniCalendarProps {
  cursor: Date;
  onCursor(month: Date): void;
  picked: string | null;
  onPick(date: string | null): void;
  onNewAt(date: string): void;
}

/** The month view of the focus widget: holiday badges, task dots, pick and double-click to add. */
export function MiniCalendar({ cursor, onCursor, picked, onPick, onNewAt }: MiniCalendarProps) {
  const t = useTranslate();
  const today = useToday();
  const dotsByDate = useViews((views) => views.dotsByDate);
  const locked = useSettings((settings) => settings.locked === true);
  const change = (month: Date) => onCursor(clampMonth(month));
  const sectionRef = useRef<HTMLElement>(null);
  useWheelMonthStep(sectionRef, cursor, change);

  const onHeadPress = (event: MouseEvent) => {
    if (event.button !== 0 || locked) return;
    if ((event.target as Element).closest('button, .month-pop')) return;
    void lumbrook.startDrag().catch(() => undefined);
  };

  const month = cursor.getMonth();
  return (
    <section ref={sectionRef} className="mini-cal skin-frosted">
      <div className={locked ? 'mini-cal-head' : 'mini-cal-head draggable'} onMouseDown={onHeadPress}>
        <button type="button" className="mini-cal-step" onClick={() => change(addMonths(cursor, -1))}>
          ‹
        </button>
        <MonthTitleButton cursor={cursor} onPick={change} className="mini-cal-title" />
        <button type="button" className="mini-cal-step" onClick={() => change(addMonths(cursor, 1))}>
          ›
        </button>
      </div>
      <div className="mini-cal-weekdays">
        {weekdayHeaders().map((label, i) => (
          <span key={i} className={i >= 5 ? 'weekend' : undefined}>
            {label}
          </span>
        ))}
      </div>
      <div className="mini-cal-days">
        {monthGrid(cursor.getFullYear(), month + 1)
          .flat()
          .map((day) => {
            const date = toDateText(day);
            const count = dotsByDate.get(date) ?? 0;
            const classes = ['mini-cal-day'];
            if (day.getMonth() !== month) classes.push('dim');
            if (date === today) classes.push('today');
            if (date === picked) classes.push('picked');
            return (
              <button
                type="button"
                key={date}
                className={classes.join(' ')}
                data-date={date}
                data-testid="calendar-day"
                data-count={count}
                title={
                  count > 0 ? t('{n} 个任务 · 单击查看，双击新建', { n: count }) : t('单击查看当日任务 · 双击新建任务')
                }
                onClick={() => onPick(picked === date ? null : date)}
                onDoubleClick={() => onNewAt(date)}
              >
                <span className="mini-cal-number">{day.getDate()}</span>
                <HolidayBadge date={date} className="mini-cal-badge" />
                {count > 0 && <span className="mini-cal-dot" />}
              </button>
            );
          })}
      </div>
    </section>
  );
}
