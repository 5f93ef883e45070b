import { useEffect, useState } from 'react';
import { ownWindow, startFileDragRelay, type CssPoint } from '../../bridge';
import { useLatest } from '../../components';

export const DROP_TITLE_MAX = 100;

/** The task title a dropped file suggests: its last path segment, at most 100 characters. */
export function titleFromPath(path: string): string {
  const segments = path.split(/[\\/]/).filter((part) => part !== '');
  return Array.from(segments[segments.length - 1] ?? path)
    .slice(0, DROP_TITLE_MAX)
    .join('');
}

/** The date of the calendar day under a point, if any. */
export function dateAt(
  point: CssPoint,
  elementAt: (x: number, y: number) => Element | null = (x, y) => document.elementFromPoint(x, y),
): string | null {
  const cell = elementAt(point.x, point.y)?.closest('.cell[data-date], .mini-cal-day[data-date]');
  return cell?.getAttribute('data-date') || null;
}

/** Files dragged in from the desktop: the drag hint, and drops outside the editor's note field. */
export function useFileDrops(onDrop: (paths: string[], point: CssPoint) => void): boolean {
  const [hint, setHint] = useState(false);
  const dropRef = useLatest(onDrop);
  useEffect(
    () => startFileDragRelay({ ownWindow, onHint: setHint, onDrop: (paths, point) => dropRef.current(paths, point) }),
    [dropRef],
  );
  return hint;
}
