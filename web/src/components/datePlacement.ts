// Where the date popup goes relative to its pill, in window pixels.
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
