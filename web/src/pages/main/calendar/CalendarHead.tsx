import { EyeIcon, EyeOffIcon, MonthTitleButton } from '../../../components';
import { useTranslate } from '../../../i18n';
import { addMonths } from '../../../model';
import './CalendarHead.css';

export interface CalendarHeadProps {
  cursor: Date;
  onMonth(month: Date): void;
  onToday(): void;
  hideText: boolean;
  onHideText(hide: boolean): void;
}

/** Month steps, the year-and-month picker, back to today and the dots-only switch. */
export function CalendarHead({ cursor, onMonth, onToday, hideText, onHideText }: CalendarHeadProps) {
  const t = useTranslate();
  return (
    <div className="calendar-head">
      <button type="button" className="calendar-head-step" onClick={() => onMonth(addMonths(cursor, -1))}>
        ‹
      </button>
      <MonthTitleButton cursor={cursor} onPick={onMonth} className="calendar-head-title" align="left" />
      <button type="button" className="calendar-head-step" onClick={() => onMonth(addMonths(cursor, 1))}>
        ›
      </button>
      <span className="calendar-head-gap" />
      <button type="button" className="calendar-head-today" onClick={onToday}>
        {t('回到今天')}
      </button>
      <button
        type="button"
        className={hideText ? 'hide-toggle on' : 'hide-toggle'}
        title={hideText ? t('当前仅显示圆点，点击恢复任务文字') : t('隐藏任务文字，仅显示圆点（截图分享时防泄露）')}
        aria-pressed={hideText}
        onClick={() => onHideText(!hideText)}
      >
        {hideText ? <EyeOffIcon /> : <EyeIcon />}
      </button>
    </div>
  );
}
