import { useEffect, useRef, useState, type CSSProperties, type KeyboardEvent } from 'react';
import { monthTitle, useTranslate, weekdayHeaders } from '../i18n';
import { addMonths, daysInMonth, monthGrid, parseDateText, shiftDate, toDateText } from '../model/dates';
import { useEscapeFirst } from './useEscapeFirst';
import { PopupFoot } from './PopupFoot';
import './DatePopup.css';

interface DatePopupProps {
  style: CSSProperties;
  title: string;
  /** First day of the month shown. */
  month: Date;
  onMonth: (month: Date) => void;
  value: string;
  min?: string;
  today: string;
  onChoose: (date: string) => void;
  onClear: () => void;
  onEscape: () => void;
}

/** The same day n months later, kept inside that month (31 January + 1 → 28 or 29 February). */
export function shiftMonthKeepingDay(text: string, n: number): string {
  const date = parseDateText(text);
  const target = addMonths(date, n);
  const day = Math.min(date.getDate(), daysInMonth(target.getFullYear(), target.getMonth() + 1));
  return toDateText(new Date(target.getFullYear(), target.getMonth(), day));
}

const KEY_MOVES: Record<string, (text: string) => string> = {
  ArrowLeft: (text) => shiftDate(text, -1),
  ArrowRight: (text) => shiftDate(text, 1),
  ArrowUp: (text) => shiftDate(text, -7),
  ArrowDown: (text) => shiftDate(text, 7),
  PageUp: (text) => shiftMonthKeepingDay(text, -1),
  PageDown: (text) => shiftMonthKeepingDay(text, 1),
};

const isBefore = (date: string, min?: string) => min !== undefined && min !== '' && date < min;

export function DatePopup({
  style,
  title,
  month,
  onMonth,
  value,
  min,
  today,
  onChoose,
  onClear,
  onEscape,
}: DatePopupProps) {
  const t = useTranslate();
  const gridRef = useRef<HTMLDivElement>(null);
  const monthKey = toDateText(month).slice(0, 7);
  const [focusDate, setFocusDate] = useState(() => {
    if (value && value.startsWith(monthKey)) return value;
    return today.startsWith(monthKey) ? today : `${monthKey}-01`;
  });
  // Only keyboard moves pull the focus into the grid; opening leaves it where the press put it.
  const [keyboardMoved, setKeyboardMoved] = useState(false);

  useEscapeFirst(true, onEscape);

  useEffect(() => {
    if (!keyboardMoved) return;
    gridRef.current?.querySelector<HTMLButtonElement>(`[data-date="${focusDate}"]`)?.focus();
  }, [focusDate, keyboardMoved, monthKey]);

  const onGridKey = (event: KeyboardEvent) => {
    const move = KEY_MOVES[event.key];
    if (!move) return;
    event.preventDefault();
    // Move from the cell that has the focus: the header arrows may have changed the month since.
    const from = (event.target as HTMLElement).dataset.date ?? focusDate;
    const next = move(from);
    if (isBefore(next, min)) return;
    const nextMonth = parseDateText(next);
    if (!next.startsWith(monthKey)) onMonth(new Date(nextMonth.getFullYear(), nextMonth.getMonth(), 1));
    setFocusDate(next);
    setKeyboardMoved(true);
  };

  const weeks = monthGrid(month.getFullYear(), month.getMonth() + 1);
  const headers = weekdayHeaders();

  return (
    <div className="date-pop" role="dialog" aria-label={title} style={style}>
      <div className="date-pop-head">
        <button
          type="button"
          className="date-pop-step"
          title={t('上个月')}
          onClick={() => onMonth(addMonths(month, -1))}
        >
          ‹
        </button>
        <span className="date-pop-title">{monthTitle(month)}</span>
        <button
          type="button"
          className="date-pop-step"
          title={t('下个月')}
          onClick={() => onMonth(addMonths(month, 1))}
        >
          ›
        </button>
      </div>
      <div className="date-pop-weekdays">
        {headers.map((label, i) => (
          <span key={label} className={i >= 5 ? 'weekend' : undefined}>
            {label}
          </span>
        ))}
      </div>
      <div className="date-pop-grid" ref={gridRef} role="grid" onKeyDown={onGridKey}>
        {weeks.flat().map((day) => {
          const date = toDateText(day);
          const classes = ['date-pop-day'];
          if (!date.startsWith(monthKey)) classes.push('out');
          if (date === today) classes.push('today');
          if (date === value) classes.push('picked');
          // Keep a focusable cell even when the focused date sits in another month.
          const focusable = focusDate.startsWith(monthKey) ? date === focusDate : date === `${monthKey}-01`;
          return (
            <button
              key={date}
              type="button"
              className={classes.join(' ')}
              data-date={date}
              tabIndex={focusable ? 0 : -1}
              disabled={isBefore(date, min)}
              aria-pressed={date === value}
              onClick={() => onChoose(date)}
            >
              {day.getDate()}
            </button>
          );
        })}
      </div>
      <PopupFoot>
        <button type="button" className="date-pop-clear" disabled={!value} onClick={onClear}>
          {t('清除')}
        </button>
        <button
          type="button"
          className="date-pop-today"
          disabled={isBefore(today, min)}
          onClick={() => onChoose(today)}
        >
          {t('今天')}
        </button>
      </PopupFoot>
    </div>
  );
}
