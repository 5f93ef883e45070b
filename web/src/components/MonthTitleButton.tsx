import { useState } from 'react';
import { monthTitle, useTranslate } from '../i18n';
import { MonthPicker } from './MonthPicker';

export interface MonthTitleButtonProps {
  /** The first day of the month shown. */
  cursor: Date;
  onPick(month: Date): void;
  /** The button's own class, from the month view it heads. */
  className: string;
  align?: 'center' | 'left';
}

/** A month view's title: pressing it opens and closes the year-and-month picker under it. */
export function MonthTitleButton({ cursor, onPick, className, align }: MonthTitleButtonProps) {
  const t = useTranslate();
  const [open, setOpen] = useState(false);
  return (
    <span className="month-pop-anchor">
      <button type="button" className={className} title={t('选择年月')} onClick={() => setOpen((shown) => !shown)}>
        {monthTitle(cursor)}
      </button>
      {open && (
        <MonthPicker
          cursor={cursor}
          align={align}
          onPick={(month) => {
            onPick(month);
            setOpen(false);
          }}
          onClose={() => setOpen(false)}
        />
      )}
    </span>
  );
}
