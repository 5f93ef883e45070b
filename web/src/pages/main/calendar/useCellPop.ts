import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { CellRect } from './CellPop';

export const CELL_POP_OPEN_MS = 200;
export const CELL_POP_CLOSE_MS = 180;

export interface CellPopState {
  date: string;
  cell: CellRect;
}

/**
 * The day popup's timing: it opens after the pointer has rested 200 ms on a
 * cell, and closes 180 ms after it left the cell unless it entered the popup.
 */
export function useCellPop() {
  const [pop, setPop] = useState<CellPopState | null>(null);
  const openTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const clear = (timer: { current: ReturnType<typeof setTimeout> | null }) => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  };
  const close = useCallback(() => {
    clear(openTimer);
    clear(closeTimer);
    setPop(null);
  }, []);
  useEffect(() => close, [close]);

  return useMemo(
    () => ({
      pop,
      close,
      cellEnter(date: string, cell: HTMLElement) {
        clear(openTimer);
        openTimer.current = setTimeout(() => {
          openTimer.current = null;
          clear(closeTimer);
          const rect = cell.getBoundingClientRect();
          setPop({ date, cell: { top: rect.top, bottom: rect.bottom, right: rect.right } });
        }, CELL_POP_OPEN_MS);
      },
      cellLeave() {
        clear(openTimer);
        clear(closeTimer);
        closeTimer.current = setTimeout(() => {
          closeTimer.current = null;
          setPop(null);
        }, CELL_POP_CLOSE_MS);
      },
      popEnter: () => clear(closeTimer),
      popLeave: close,
    }),
    [pop, close],
  );
}
