import type { Lumbrook } from '../../bridge';
import { decorMargins, type AppSettings } from '../settings';

export const DOCK_RECHECK_MS = 300;
const SLIVER_BASE_PX = 14;

/** The parked tab's width: 14 px plus the left and right decor margins. */
export function sliverWidth(settings: Pick<AppSettings, 'decor_margins'>): number {
  const [, right, , left] = decorMargins(settings);
  return SLIVER_BASE_PX + left + right;
}

export type DockApi = Pick<Lumbrook, 'onDockChanged' | 'onWindowResized' | 'getDockHidden'>;

/**
 * Whether the widget is parked. "win:dock" says so; a resize that does not fit
 * what we believe asks the host at once (one question at a time), and every
 * resize asks again 300 ms after the last one. An answer is dropped when a
 * newer change (event or answer) came in while it was out.
 */
export function createDockState(
  api: DockApi,
  readSettings: () => AppSettings,
  read: () => boolean,
  write: (hidden: boolean) => void,
) {
  let generation = 0;
  const set = (hidden: boolean) => {
    generation++;
    write(hidden);
  };
  const ticket = () => generation;
  const applyAnswer = (asked: number, hidden: boolean) => {
    if (asked === generation) set(hidden);
  };

  /** Follows the host's dock events and the window's resizes; returns the stop. */
  function watch(): () => void {
    let alive = true;
    let asking = false;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const ask = () => {
      const asked = ticket();
      return api.getDockHidden().then(
        (value) => {
          if (alive) applyAnswer(asked, value === true);
        },
        () => undefined,
      );
    };
    const onResize = () => {
      const sliver = sliverWidth(readSettings());
      const width = window.innerWidth;
      const mismatch = read() ? width > sliver + 24 : width <= sliver + 2;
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
    const stops = [api.onDockChanged(set), api.onWindowResized(onResize)];
    return () => {
      alive = false;
      if (timer) clearTimeout(timer);
      stops.forEach((stop) => stop());
    };
  }

  return { ticket, applyAnswer, watch };
}
