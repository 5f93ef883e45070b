import { useEffect, useRef, useState } from 'react';
import { relativeDayLabel, useTranslate } from '../i18n';
import { parseDateText, toDateText, todayText } from '../model/dates';
import { DatePopup } from './DatePopup';
import { placeDatePop, type DatePopPlacement } from './datePlacement';
import { PickerBackdrop, PickerPill } from './Picker';
import { PopupPortal } from './PopupPortal';

export interface DatePickerProps {
  /** "YYYY-MM-DD", or "" for none. */
  value: string;
  onChange: (date: string) => void;
  emptyText?: string;
  icon?: string;
  prefix?: string;
  /** Days before this one cannot be chosen. */
  min?: string;
  title?: string;
  align?: 'left' | 'right';
}

const BACKDROP_PRESS_GRACE_MS = 250;

function firstOfMonth(text: string): Date {
  const date = parseDateText(text);
  return new Date(date.getFullYear(), date.getMonth(), 1);
}

/** A pill showing a date; pressing it opens a month popup to pick one. */
export function DatePicker({
  value,
  onChange,
  emptyText = '添加日期',
  icon = '📅',
  prefix = '',
  min,
  title = '选择日期',
  align = 'left',
}: DatePickerProps) {
  const t = useTranslate();
  const pillRef = useRef<HTMLButtonElement>(null);
  const [open, setOpen] = useState(false);
  const [month, setMonth] = useState<Date>(() => firstOfMonth(value || todayText()));
  const [placement, setPlacement] = useState<DatePopPlacement>({ left: 8, top: 0 });
  const closedByBackdropAt = useRef(Number.NEGATIVE_INFINITY);

  const close = () => setOpen(false);

  const toggle = () => {
    if (Date.now() - closedByBackdropAt.current < BACKDROP_PRESS_GRACE_MS) return;
    if (open) {
      close();
      return;
    }
    const pill = pillRef.current?.getBoundingClientRect();
    if (pill) setPlacement(placeDatePop(pill, { width: window.innerWidth, height: window.innerHeight }, align));
    setMonth(firstOfMonth(value || todayText()));
    setOpen(true);
  };

  useEffect(() => {
    if (!open) return undefined;
    // Any scroll (capture: element scrolls do not bubble) or resize leaves the popup misplaced.
    window.addEventListener('scroll', close, true);
    window.addEventListener('resize', close);
    return () => {
      window.removeEventListener('scroll', close, true);
      window.removeEventListener('resize', close);
    };
  }, [open]);

  const choose = (date: string) => {
    onChange(date);
    close();
    pillRef.current?.focus();
  };

  return (
    <>
      <PickerPill
        ref={pillRef}
        className="date-picker-pill"
        on={!!value}
        title={t(title)}
        aria-haspopup="dialog"
        aria-expanded={open}
        onClick={toggle}
      >
        {`${icon} ${t(prefix)}${value ? relativeDayLabel(value) : t(emptyText)}`}
      </PickerPill>
      {open && (
        <PopupPortal anchorRef={pillRef}>
          <>
            <PickerBackdrop
              onMouseDown={() => {
                closedByBackdropAt.current = Date.now();
                close();
              }}
            />
            <DatePopup
              style={placement}
              title={t(title)}
              month={month}
              onMonth={setMonth}
              value={value}
              min={min}
              today={toDateText(new Date())}
              onChoose={choose}
              onClear={() => choose('')}
              onEscape={() => {
                close();
                pillRef.current?.focus();
              }}
            />
          </>
        </PopupPortal>
      )}
    </>
  );
}
