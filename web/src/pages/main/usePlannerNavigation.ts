import { useCallback, useMemo, useRef, useState } from 'react';
import { translate } from '../../i18n/translate';
import { clampMonth, parseDateText, toDateText, todayText, type ShowToast } from '../../model';

const monthOf = (date: Date) => new Date(date.getFullYear(), date.getMonth(), 1);

export interface PlannerNavigation {
  /** null: month mode. */
  selectedDate: string | null;
  monthCursor: Date;
  selectDate(date: string | null): void;
  leaveMonthMode(): void;
  changeMonth(month: Date): void;
  /** Selects a date and shows its month. */
  showDate(date: string): void;
}

/** The planner's selected date and month cursor, owned by the widget page. */
export function usePlannerNavigation(showToast: ShowToast): PlannerNavigation {
  const [selectedDate, setSelectedDate] = useState<string | null>(todayText);
  const [monthCursor, setMonthCursor] = useState(() => monthOf(new Date()));
  const lastDate = useRef<string>(todayText());

  const selectDate = useCallback((date: string | null) => {
    if (date !== null) lastDate.current = date;
    setSelectedDate(date);
  }, []);
  const showDate = useCallback(
    (date: string) => {
      selectDate(date);
      setMonthCursor(monthOf(parseDateText(date)));
    },
    [selectDate],
  );
  const changeMonth = useCallback(
    (month: Date) => {
      const clamped = clampMonth(month);
      if (toDateText(clamped) !== toDateText(monthOf(month))) {
        showToast(translate('已到可浏览边界：循环任务仅展开今天前后一年'));
      }
      setMonthCursor(clamped);
    },
    [showToast],
  );
  const leaveMonthMode = useCallback(() => showDate(lastDate.current), [showDate]);

  return useMemo(
    () => ({ selectedDate, monthCursor, selectDate, leaveMonthMode, changeMonth, showDate }),
    [selectedDate, monthCursor, selectDate, leaveMonthMode, changeMonth, showDate],
  );
}
