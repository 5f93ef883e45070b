import { useEffect, useMemo, useRef, useState } from 'react';
import type { Lumbrook } from '../bridge/lumbrook';
import { decorMargins, type AppSettings } from './settings';

export const DOCK_RECHECK_MS = 300;
const SLIVER_BASE_PX = 14;

/** The parked tab's width: 14 px plus the left and right decor margins. */
export function sliverWidth(settings: Pick<AppSettings, 'decor_margins'>): number {
  const [, right, , left] = decorMargins(settings);
  return SLIVER_BASE_PX + left + right;
}

export interface DockState {
  hidden: boolean;
  /** Taken before asking the host; an answer with an outdated ticket is dropped. */
  ticket(): number;
  applyAnswer(ticket: number, hidden: boolean): void;
}

/**
 * Whether the widget is parked. "win:dock" says so; a resize that does not fit
 * what we believe asks the host at once (one question at a time), and every
 * resize asks again 300 ms after the last one.
 */
export function useDockState(
  api: Pick<Lumbrook, 'onDockChanged' | 'onWindowResized' | 'getDockHidden'>,
  settings: AppSettings,
): DockState {
  const [hidden, setHidden] = useState(false);
  const generation = useRef(0);
  const hiddenRef = useRef(false);
  const settingsRef = useRef(settings);
  settingsRef.current = settings;

  const state = useMemo(() => {
    const set = (value: boolean) => {
      generation.current++;
      hiddenRef.current = value;
      setHidden(value);
    };
    return {
      set,
      ticket: () => generation.current,
      applyAnswer(ticket: number, value: boolean) {
        if (ticket === generation.current) set(value);
      },
    };
  }, []);

  useEffect(() => {
    let alive = true;
    let asking = false;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const ask = () => {
      const ticket = state.ticket();
      return api.getDockHidden().then(
        (value) => {
          if (alive) state.applyAnswer(ticket, value === true);
        },
        () => undefined,
      );
    };
    const onResize = () => {
      const sliver = sliverWidth(settingsRef.current);
      const width = window.innerWidth;
      const mismatch = hiddenRef.current ? width > sliver + 24 : width <= sliver + 2;
      if (mismatch && !asking) {
        asking = true;
        void ask().finally(() => (asking = false));
      }
      if (timer) clearTimeout(timer);
      timer = setTimeout(() => {
        timer = null;
        void ask();
      }, DOCK_RECHECK_MS);
    };
    const stopDock = api.onDockChanged((value) => state.set(value));
    const stopResize = api.onWindowResized(onResize);
    return () => {
      alive = false;
      if (timer) clearTimeout(timer);
      stopDock();
      stopResize();
    };
  }, [api, state]);

  return useMemo(() => ({ hidden, ticket: state.ticket, applyAnswer: state.applyAnswer }), [hidden, state]);
}
