import { useEffect, type RefObject } from 'react';
import { addMonths } from '../model/dates';

export const WHEEL_STEP_GAP_MS = 350;
const LINE_PX = 16;
const MIN_AMOUNT_PX = 15;

interface WheelLike {
  deltaY: number;
  deltaMode: number;
  preventDefault(): void;
  stopPropagation(): void;
}

// Shared by every handler: the handler is made anew each time the cursor moves.
let lastStepAt = Number.NEGATIVE_INFINITY;

/** A wheel handler for a month view: at most one month per 350 ms, down is forward. */
export function wheelMonthStep(cursor: Date, onChange: (month: Date) => void): (event: WheelLike) => void {
  return (event) => {
    event.preventDefault();
    event.stopPropagation();
    const now = Date.now();
    if (now - lastStepAt < WHEEL_STEP_GAP_MS) return;
    const amount = event.deltaMode === 1 ? event.deltaY * LINE_PX : event.deltaY;
    if (Math.abs(amount) < MIN_AMOUNT_PX) return;
    lastStepAt = now;
    onChange(addMonths(cursor, amount > 0 ? 1 : -1));
  };
}

/**
 * The month step on an element as a native listener: React's onWheel is passive,
 * so its preventDefault could not keep the view behind from scrolling. Turns
 * inside an open month picker are the picker's own.
 */
export function useWheelMonthStep(ref: RefObject<HTMLElement>, cursor: Date, onChange: (month: Date) => void): void {
  useEffect(() => {
    const element = ref.current;
    if (!element) return undefined;
    const step = wheelMonthStep(cursor, onChange);
    const listener = (event: WheelEvent) => {
      if (event.target instanceof Element && event.target.closest('.month-pop')) return;
      step(event);
    };
    element.addEventListener('wheel', listener, { passive: false });
    return () => element.removeEventListener('wheel', listener);
  }, [ref, cursor, onChange]);
}
