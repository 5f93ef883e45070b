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

/**
 * A drop-down menu under its button, its left edge at the button's and kept
 * inside the window; above the button when it does not fit below and there
 * is more room above. Its height is cut to the room on its side (it scrolls).
 */
export function placeDropdown(
  button: PillRect,
  size: { width: number; height: number },
  view: { width: number; height: number },
): { left: number; top: number; maxHeight: number } {
  const left = Math.max(EDGE, Math.min(button.left, view.width - size.width - EDGE));
  const roomBelow = view.height - button.bottom - GAP - EDGE;
  const roomAbove = button.top - GAP - EDGE;
  if (size.height > roomBelow && roomAbove > roomBelow) {
    const maxHeight = Math.min(size.height, roomAbove);
    return { left, top: button.top - GAP - maxHeight, maxHeight };
  }
  return { left, top: button.bottom + GAP, maxHeight: Math.min(size.height, roomBelow) };
}
