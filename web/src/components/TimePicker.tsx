import { useCallback, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { useTranslate } from '../i18n';
import { placeTimePop } from './datePlacement';
import { isImeComposing } from './keys';
import { TimeWheel } from './TimeWheel';
import { useEscapeFirst } from './useEscapeFirst';
import { PickerBackdrop, PickerPill } from './Picker';
import { PopupPortal } from './PopupPortal';
import { PopupFoot } from './PopupFoot';
import './TimePicker.css';

export interface TimePickerProps {
  /** "HH:MM", or "" for none. */
  value: string;
  emptyText?: string;
  /** Owned by the caller: at most one picker is open at a time. */
  open: boolean;
  onToggle: () => void;
  onChange: (time: string) => void;
  onClear: () => void;
  /** "确认": closes the popup. */
  onConfirm: () => void;
  /** Backdrop press or Escape: closes and keeps the value. */
  onDismiss: () => void;
}

const TIME = /^(\d{2}):(\d{2})$/;
const two = (n: number) => String(n).padStart(2, '0');

export function timeText(hour: number, minute: number): string {
  return `${two(hour)}:${two(minute)}`;
}

/** Hour and minute of a valid "HH:MM", else null. */
export function parseTime(text: string): { hour: number; minute: number } | null {
  const match = TIME.exec(text);
  if (!match) return null;
  const hour = Number(match[1]);
  const minute = Number(match[2]);
  return hour < 24 && minute < 60 ? { hour, minute } : null;
}

/** A pill showing a reminder time; open, it shows an hour wheel and a minute wheel. */
export function TimePicker({
  value,
  emptyText = '提醒',
  open,
  onToggle,
  onChange,
  onClear,
  onConfirm,
  onDismiss,
}: TimePickerProps) {
  const t = useTranslate();
  const pillRef = useRef<HTMLButtonElement>(null);
  useEscapeFirst(open, onDismiss);

  return (
    <span className="time-picker">
      <PickerPill
        ref={pillRef}
        className="time-picker-pill"
        on={!!value || open}
        title={t('提醒时间')}
        aria-haspopup="dialog"
        aria-expanded={open}
        onClick={onToggle}
      >
        {`🔔 ${value || t(emptyText)}`}
      </PickerPill>
      {open && (
        <PopupPortal anchorRef={pillRef}>
          <TimePop
            pillRef={pillRef}
            value={value}
            onChange={onChange}
            onClear={onClear}
            onConfirm={onConfirm}
            onDismiss={onDismiss}
          />
        </PopupPortal>
      )}
    </span>
  );
}

type TimePopProps = Pick<TimePickerProps, 'value' | 'onChange' | 'onClear' | 'onConfirm' | 'onDismiss'> & {
  pillRef: RefObject<HTMLButtonElement | null>;
};

/** The open popup: there only while open, so it starts afresh each time. */
function TimePop({ pillRef, value, onChange, onClear, onConfirm, onDismiss }: TimePopProps) {
  const t = useTranslate();
  // Without a value the wheels show the time of opening; nothing is written until a choice.
  const [fallback] = useState(() => {
    const now = new Date();
    return { hour: now.getHours(), minute: now.getMinutes() };
  });
  const shown = parseTime(value) ?? fallback;
  const popRef = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<{ left: number; top: number } | null>(null);

  // Drawn beside the dialog, not in it: inside the scrolling dialog the popup
  // would be cut off. It follows the pill when the dialog changes size.
  const follow = useCallback(() => {
    const pill = pillRef.current?.getBoundingClientRect();
    const pop = popRef.current?.getBoundingClientRect();
    if (!pill || !pop) return;
    const next = placeTimePop(pill, pop, { width: window.innerWidth, height: window.innerHeight });
    setPlace((current) => (current && current.left === next.left && current.top === next.top ? current : next));
  }, [pillRef]);
  useLayoutEffect(follow);
  useLayoutEffect(() => {
    window.addEventListener('resize', follow);
    return () => window.removeEventListener('resize', follow);
  }, [follow]);

  const confirm = () => {
    if (!parseTime(value)) onChange(timeText(shown.hour, shown.minute));
    onConfirm();
  };

  return (
    <>
      <PickerBackdrop onMouseDown={onDismiss} />
      <div
        ref={popRef}
        className="time-pop"
        style={place ?? { left: 0, top: 0, visibility: 'hidden' }}
        role="dialog"
        aria-label={t('提醒时间')}
        onKeyDown={(event) => {
          if (event.key !== 'Enter' || isImeComposing(event) || event.target instanceof HTMLButtonElement) return;
          event.preventDefault();
          confirm();
        }}
      >
        <div className="time-pop-wheels">
          <TimeWheel
            label={t('时')}
            count={24}
            value={shown.hour}
            onSelect={(hour) => onChange(timeText(hour, shown.minute))}
          />
          <span className="time-pop-colon">:</span>
          <TimeWheel
            label={t('分')}
            count={60}
            value={shown.minute}
            onSelect={(minute) => onChange(timeText(shown.hour, minute))}
          />
        </div>
        <PopupFoot end>
          {value && (
            <button type="button" className="time-pop-clear" onClick={onClear}>
              {t('清除提醒')}
            </button>
          )}
          <button type="button" className="time-pop-confirm" onClick={confirm}>
            {t('确认')}
          </button>
        </PopupFoot>
      </div>
    </>
  );
}
