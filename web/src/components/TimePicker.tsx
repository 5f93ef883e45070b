import { useMemo } from 'react';
import { useTranslate } from '../i18n';
import { isImeComposing } from './keys';
import { TimeWheel } from './TimeWheel';
import { useEscapeFirst } from './useEscapeFirst';
import './widgets.css';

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
  // Without a value the wheels show the time of opening; nothing is written until a choice.
  const fallback = useMemo(() => {
    const now = new Date();
    return { hour: now.getHours(), minute: now.getMinutes() };
  }, [open]);
  const shown = parseTime(value) ?? fallback;

  useEscapeFirst(open, onDismiss);

  const confirm = () => {
    if (!parseTime(value)) onChange(timeText(shown.hour, shown.minute));
    onConfirm();
  };

  return (
    <span className="time-picker">
      <button
        type="button"
        className={`picker-pill time-pill${value || open ? ' on' : ''}`}
        title={t('提醒时间')}
        aria-haspopup="dialog"
        aria-expanded={open}
        onClick={onToggle}
      >
        {`🔔 ${value || t(emptyText)}`}
      </button>
      {open && (
        <>
          <div className="picker-backdrop clear" onMouseDown={onDismiss} />
          <div
            className="time-pop"
            role="dialog"
            aria-label={t('提醒时间')}
            onKeyDown={(event) => {
              if (event.key !== 'Enter' || isImeComposing(event) || event.target instanceof HTMLButtonElement) return;
              event.preventDefault();
              confirm();
            }}
          >
            <div className="time-pop-wheels">
              <TimeWheel label={t('时')} count={24} value={shown.hour} onSelect={(hour) => onChange(timeText(hour, shown.minute))} />
              <span className="time-pop-colon">:</span>
              <TimeWheel
                label={t('分')}
                count={60}
                value={shown.minute}
                onSelect={(minute) => onChange(timeText(shown.hour, minute))}
              />
            </div>
            <div className="time-pop-foot">
              {value && (
                <button type="button" className="time-pop-clear" onClick={onClear}>
                  {t('清除提醒')}
                </button>
              )}
              <button type="button" className="time-pop-confirm" onClick={confirm}>
                {t('确认')}
              </button>
            </div>
          </div>
        </>
      )}
    </span>
  );
}
