// Where the pickers' popups go relative to their pills, in window pixels.
export const DATE_POP_WIDTH = 238;
const GAP = 6;
const EDGE = 8;
const ROOM_NEEDED_BELOW = 348;

export interface PillRect {
  top: number;
  bottom: number;
  left: number;
  right: number;
}

export type DatePopPlacement = { left: number } & ({ top: number } | { bottom: number });

export function placeDatePop(
  pill: PillRect,
  view: { width: number; height: number },
  align: 'left' | 'right',
): DatePopPlacement {
  const roomBelow = view.height - pill.bottom;
  const roomAbove = pill.top;
  const wanted = align === 'right' ? pill.right - DATE_POP_WIDTH : pill.left;
  const left = Math.max(EDGE, Math.min(wanted, view.width - DATE_POP_WIDTH - EDGE));
  if (roomBelow < ROOM_NEEDED_BELOW && roomAbove > roomBelow) {
    return { left, bottom: view.height - pill.top + GAP };
  }
  return { left, top: pill.bottom + GAP };
}

/**
 * The time popup: 6 px under its pill, its left edge at the pill's, kept
 * inside the window (a narrow widget would cut it off); above the pill when
 * it does not fit below and does above.
 */
export function placeTimePop(
  pill: PillRect,
  size: { width: number; height: number },
  view: { width: number; height: number },
): { left: number; top: number } {
  const left = Math.max(EDGE, Math.min(pill.left, view.width - size.width - EDGE));
  const below = pill.bottom + GAP;
  const above = pill.top - GAP - size.height;
  const fitsBelow = below + size.height <= view.height - EDGE;
  return { left, top: !fitsBelow && above >= EDGE ? above : below };
}
