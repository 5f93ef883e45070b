import { useEffect, useRef, useState } from 'react';
import { monthLabel, useTranslate } from '../i18n';
import { LOADED_RANGE, monthIndexOf, type MonthRange } from './monthRange';
import { useEscapeFirst } from './useEscapeFirst';
import { useLatest } from './useLatest';
import './MonthPicker.css';

export interface MonthPickerProps {
  /** The first day of the month shown. */
  cursor: Date;
  /** Called with the first day of the chosen month. */
  onPick: (month: Date) => void;
  onClose: () => void;
  /** "center" under the anchor (mini calendar) or "left" with its left edge (calendar page). */
  align?: 'center' | 'left';
  /** The browsable months; the range fixed at page load unless a test gives one. */
  range?: MonthRange;
}

const MONTHS = Array.from({ length: 12 }, (_, month) => month);

/**
 * Year-and-month popup. Render it inside the element of class "month-pop-anchor"
 * that holds the button opening it; a press on that anchor is left to the button.
 */
export function MonthPicker({ cursor, onPick, onClose, align = 'center', range = LOADED_RANGE }: MonthPickerProps) {
  const t = useTranslate();
  // The year stepped to, while the cursor it was stepped from is still the one shown.
  const [stepped, setStepped] = useState<{ from: Date; year: number } | null>(null);
  const shownYear = stepped && stepped.from === cursor ? stepped.year : cursor.getFullYear();
  const setShownYear = (year: number) => setStepped({ from: cursor, year });
  const popRef = useRef<HTMLDivElement>(null);
  const closeRef = useLatest(onClose);
  useEscapeFirst(true, onClose);

  useEffect(() => {
    const onPress = (event: MouseEvent) => {
      const pop = popRef.current;
      const target = event.target as Node | null;
      if (!pop || !target || pop.contains(target)) return;
      const anchor = pop.closest('.month-pop-anchor');
      if (anchor && anchor.contains(target)) return;
      closeRef.current();
    };
    // Attached on the next turn, after the press that opened the picker.
    const timer = window.setTimeout(() => document.addEventListener('mousedown', onPress), 0);
    return () => {
      window.clearTimeout(timer);
      document.removeEventListener('mousedown', onPress);
    };
  }, [closeRef]);

  useEffect(() => {
    // Native, so the month view's own wheel stepping never sees these turns.
    const pop = popRef.current;
    if (!pop) return undefined;
    const stop = (event: WheelEvent) => event.stopPropagation();
    pop.addEventListener('wheel', stop);
    return () => pop.removeEventListener('wheel', stop);
  }, []);

  const now = new Date();
  const thisYear = now.getFullYear();
  const nowIndex = monthIndexOf(now);
  const cursorIndex = monthIndexOf(cursor);

  return (
    <div
      ref={popRef}
      className={`month-pop align-${align}`}
      role="dialog"
      aria-label={t('选择年月')}
      onWheel={(event) => event.stopPropagation()}
    >
      <div className="month-pop-head">
        <button
          type="button"
          className="month-pop-step"
          title={t('上一年')}
          disabled={shownYear <= range.lowestYear}
          onClick={() => setShownYear(shownYear - 1)}
        >
          ‹
        </button>
        {shownYear === thisYear ? (
          <button type="button" className="month-pop-year is-current">
            {`${shownYear} · ${t('今年')}`}
          </button>
        ) : (
          <button type="button" className="month-pop-year" title={t('回到今年')} onClick={() => setShownYear(thisYear)}>
            {shownYear}
          </button>
        )}
        <button
          type="button"
          className="month-pop-step"
          title={t('下一年')}
          disabled={shownYear >= range.highestYear}
          onClick={() => setShownYear(shownYear + 1)}
        >
          ›
        </button>
      </div>
      <div className="month-pop-grid">
        {MONTHS.map((month) => {
          const index = shownYear * 12 + month;
          const classes = ['month-pop-cell'];
          if (index === cursorIndex) classes.push('on');
          if (index === nowIndex) classes.push('now');
          return (
            <button
              key={month}
              type="button"
              className={classes.join(' ')}
              disabled={index < range.first || index > range.last}
              onClick={() => onPick(new Date(shownYear, month, 1))}
            >
              {monthLabel(new Date(shownYear, month, 1))}
            </button>
          );
        })}
      </div>
    </div>
  );
}
