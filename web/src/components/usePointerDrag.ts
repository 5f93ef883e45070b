import { useCallback, useEffect, useRef } from 'react';
import { useLatest } from './useLatest';

/** A press that moves less than this is a click, not a drag. */
export const DRAG_THRESHOLD_PX = 5;

export interface DragPoint {
  x: number;
  y: number;
}

export interface PointerDragHandlers<P> {
  /** The press moved far enough: the drag is on. */
  onStart?(payload: P, point: DragPoint): void;
  /** Moves of an active drag, at most one per animation frame. */
  onMove?(payload: P, point: DragPoint): void;
  /** The button came up at the end of an active drag. */
  onDrop(payload: P, point: DragPoint): void;
  /** An active drag ended without a drop: the window lost the focus, or the page went away. */
  onCancel?(payload: P): void;
}

export interface PointerDrag<P> {
  /** Starts watching a left-button press; anything else is ignored. */
  begin(event: { button: number; clientX: number; clientY: number }, payload: P): void;
  /** Ends a drag in progress without a drop. */
  cancel(): void;
}

interface Session<P> {
  payload: P;
  active: boolean;
  last: DragPoint;
  frame: number | null;
  stop(): void;
}

// The click that follows the release of a drag must not open what it was released on.
function swallowNextClick(): void {
  const swallow = (event: Event) => {
    event.stopPropagation();
    event.preventDefault();
  };
  window.addEventListener('click', swallow, { capture: true, once: true });
  setTimeout(() => window.removeEventListener('click', swallow, true), 0);
}

/**
 * Press-and-drag with the mouse: the drag starts after the pointer has moved
 * `threshold` px, moves are coalesced to one per animation frame, and a window
 * that loses the focus ends the drag without a drop.
 */
export function usePointerDrag<P>(handlers: PointerDragHandlers<P>, threshold = DRAG_THRESHOLD_PX): PointerDrag<P> {
  const latest = useLatest(handlers);
  const session = useRef<Session<P> | null>(null);

  const end = useCallback(
    (dropAt: DragPoint | null) => {
      const current = session.current;
      if (!current) return;
      session.current = null;
      current.stop();
      if (!current.active) return;
      if (dropAt) {
        swallowNextClick();
        latest.current.onDrop(current.payload, dropAt);
      } else {
        latest.current.onCancel?.(current.payload);
      }
    },
    [latest],
  );

  const begin = useCallback(
    (event: { button: number; clientX: number; clientY: number }, payload: P) => {
      if (event.button !== 0) return;
      end(null);
      const start = { x: event.clientX, y: event.clientY };
      const onMove = (move: MouseEvent) => {
        const current = session.current;
        if (!current) return;
        current.last = { x: move.clientX, y: move.clientY };
        if (!current.active) {
          if (Math.hypot(current.last.x - start.x, current.last.y - start.y) < threshold) return;
          current.active = true;
          latest.current.onStart?.(current.payload, current.last);
        }
        current.frame ??= requestAnimationFrame(() => {
          current.frame = null;
          if (session.current === current) latest.current.onMove?.(current.payload, current.last);
        });
      };
      const onUp = (up: MouseEvent) => end({ x: up.clientX, y: up.clientY });
      const onBlur = () => end(null);
      window.addEventListener('mousemove', onMove);
      window.addEventListener('mouseup', onUp);
      window.addEventListener('blur', onBlur);
      session.current = {
        payload,
        active: false,
        last: start,
        frame: null,
        stop() {
          if (this.frame !== null) cancelAnimationFrame(this.frame);
          window.removeEventListener('mousemove', onMove);
          window.removeEventListener('mouseup', onUp);
          window.removeEventListener('blur', onBlur);
        },
      };
    },
    [end, latest, threshold],
  );

  const cancel = useCallback(() => end(null), [end]);
  useEffect(() => cancel, [cancel]);
  return { begin, cancel };
}
