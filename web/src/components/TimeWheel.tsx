import { useEffect, useId, useLayoutEffect, useRef, type KeyboardEvent, type MouseEvent } from 'react';
import { useLatest } from './useLatest';
import './TimeWheel.css';

export interface TimeWheelProps {
  /** The column heading, already translated. */
  label: string;
  /** Number of rows: values 0 … count − 1. */
  count: number;
  value: number;
  onSelect: (value: number) => void;
}

export const WHEEL_ROW_PX = 30;
const SETTLE_MS = 150;
const CLICK_HOLD_MS = 400;
// Longest a clicked row's glide may take before the wheel reads where it rests.
const GLIDE_LIMIT_MS = 1500;

const two = (n: number) => String(n).padStart(2, '0');

/** Row nearest the centre band for a scroll offset. */
export function rowAtOffset(offset: number, count: number): number {
  return Math.min(count - 1, Math.max(0, Math.round(offset / WHEEL_ROW_PX)));
}

/**
 * A scroll wheel of two-digit rows. Row i sits in the centre band at scroll
 * offset 30 × i; a resting wheel selects the row nearest the centre.
 */
export function TimeWheel({ label, count, value, onSelect }: TimeWheelProps) {
  const listRef = useRef<HTMLDivElement>(null);
  const rowId = useId();
  const holdUntil = useRef(0);
  const settleTimer = useRef<number | undefined>(undefined);
  const glide = useRef<{ row: number; until: number } | null>(null);
  const latest = useLatest({ value, onSelect });

  useLayoutEffect(() => {
    // Just after a click the smooth scroll is still on its way: leave it alone.
    if (Date.now() < holdUntil.current) return;
    if (listRef.current) listRef.current.scrollTop = value * WHEEL_ROW_PX;
  }, [value]);

  useEffect(() => () => window.clearTimeout(settleTimer.current), []);

  const settle = () => {
    const list = listRef.current;
    if (!list) return;
    const row = rowAtOffset(list.scrollTop, count);
    // A glide that stalls for a moment on a busy machine has not come to rest:
    // selecting the row it passes would stop it there.
    const target = glide.current;
    // eslint-disable-next-line react-hooks/purity -- a timer callback; the compiler takes self-scheduling for a render-time call
    if (target && row !== target.row && Date.now() < target.until) {
      settleTimer.current = window.setTimeout(settle, SETTLE_MS);
      return;
    }
    glide.current = null;
    if (row !== latest.current.value) latest.current.onSelect(row);
  };

  const onScroll = () => {
    window.clearTimeout(settleTimer.current);
    settleTimer.current = window.setTimeout(settle, SETTLE_MS);
  };

  const pick = (event: MouseEvent<HTMLElement>) => {
    const row = Number(event.currentTarget.dataset.row);
    // A settle still pending from an earlier scroll would read the old offset
    // before the glide starts and undo the click.
    window.clearTimeout(settleTimer.current);
    holdUntil.current = Date.now() + CLICK_HOLD_MS;
    glide.current = { row, until: Date.now() + GLIDE_LIMIT_MS };
    onSelect(row);
    listRef.current?.scrollTo({ top: row * WHEEL_ROW_PX, behavior: 'smooth' });
  };

  const onKeyDown = (event: KeyboardEvent) => {
    const step = { ArrowUp: -1, ArrowDown: 1, PageUp: -5, PageDown: 5 }[event.key];
    if (step === undefined) return;
    event.preventDefault();
    const row = Math.min(count - 1, Math.max(0, value + step));
    if (row !== value) onSelect(row);
  };

  return (
    <div className="time-wheel">
      <div className="time-wheel-label">{label}</div>
      <div className="time-wheel-window">
        <div className="time-wheel-band" aria-hidden="true" />
        <div
          ref={listRef}
          className="time-wheel-list"
          role="listbox"
          aria-label={label}
          aria-activedescendant={`${rowId}-${value}`}
          tabIndex={0}
          onScroll={onScroll}
          onKeyDown={onKeyDown}
        >
          {Array.from({ length: count }, (_, row) => (
            <div
              key={row}
              id={`${rowId}-${row}`}
              role="option"
              aria-selected={row === value}
              className={`time-wheel-row${row === value ? ' on' : ''}`}
              data-row={row}
              onClick={pick}
            >
              {two(row)}
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}
