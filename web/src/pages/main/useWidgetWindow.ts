import { useEffect, useState } from 'react';
import { lumbrook, ownWindow } from '../../bridge';
import type { WidgetMode } from '../../model';

export const SETTLE_MS = 150;
const quietly = (promise: Promise<unknown>) => void promise.catch(() => undefined);

/** Tells the host while a dialog is open (it then neither hides nor re-parks the widget). */
export function useModalReport(anyOpen: boolean): void {
  useEffect(() => quietly(lumbrook.setModalOpen(anyOpen)), [anyOpen]);
}

/** 150 ms after the last move of the window, its position goes to the host to snap or park. */
export function useMoveSettle(): void {
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | null = null;
    const stop = ownWindow.onMoved(({ x, y }) => {
      if (timer) clearTimeout(timer);
      timer = setTimeout(() => {
        timer = null;
        quietly(lumbrook.dragSettled(x, y));
      }, SETTLE_MS);
    });
    return () => {
      if (timer) clearTimeout(timer);
      stop();
    };
  }, []);
}

/** Whether the expanded window is maximised: asked 150 ms after the last resize; false in focus. */
export function useMaximized(mode: WidgetMode): [boolean, (value: boolean) => void] {
  const [maximized, setMaximized] = useState(false);
  useEffect(() => {
    if (mode !== 'expanded') return;
    let alive = true;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const stop = lumbrook.onWindowResized(() => {
      if (timer) clearTimeout(timer);
      timer = setTimeout(() => {
        timer = null;
        lumbrook.isMaximized().then(
          (value) => alive && setMaximized(value === true),
          () => undefined,
        );
      }, SETTLE_MS);
    });
    return () => {
      alive = false;
      if (timer) clearTimeout(timer);
      stop();
      // Back in expanded mode the window starts out not maximised.
      setMaximized(false);
    };
  }, [mode]);
  return [mode === 'expanded' && maximized, setMaximized];
}

export function reportHover(inside: boolean): void {
  quietly(lumbrook.setHover(inside));
}
