import { useEffect, type RefObject } from 'react';
import { onLocateTask, sendLocateTask, type LocateView } from '../../bridge';
import { useLatest } from '../useLatest';
import './locateTask.css';

export const FLASH_MS = 1800;
const FLASH_CLASS = 'locate-flash';

/** Asks the planner page of that view (once it has mounted) to show and flash the task. */
export function dispatchLocateTask(taskId: string, view: LocateView, date: string | null): () => void {
  return sendLocateTask({ taskId, view, date });
}

/** The stored task of a located id: an occurrence's series, or the task itself. */
export const seriesPart = (id: string) => id.split('~')[0];

/** Scrolls the row of a task into the middle and flashes it; a series and its occurrences match each other. */
export function flashTaskRow(taskId: string, root: ParentNode = document): boolean {
  const rows = [...root.querySelectorAll<HTMLElement>('[data-task-id]')];
  const row =
    rows.find((element) => element.dataset.taskId === taskId) ??
    rows.find((element) => seriesPart(element.dataset.taskId ?? '') === seriesPart(taskId));
  if (!row) return false;
  row.scrollIntoView?.({ behavior: 'smooth', block: 'center' });
  row.classList.remove(FLASH_CLASS);
  // Restart the animation when the same row is located twice in a row.
  void row.offsetWidth;
  row.classList.add(FLASH_CLASS);
  setTimeout(() => row.classList.remove(FLASH_CLASS), FLASH_MS);
  return true;
}

/** A page waits this long after the locate request before it flashes the row. */
export const LOCATE_FLASH_DELAY_MS = 100;
/** A row a long list draws only once scrolled to may take a few renders on a busy machine. */
const LOCATE_FLASH_TRIES = 20;

/**
 * A planner page's side of the hand-over: on a locate request for its view it
 * first does what shows the row (`onLocate`), then flashes it inside `root`.
 */
export function useLocateFlash(
  view: LocateView,
  root: RefObject<HTMLElement | null>,
  onLocate?: (taskId: string) => void,
): void {
  const before = useLatest(onLocate);
  useEffect(() => {
    const timers: ReturnType<typeof setTimeout>[] = [];
    const stop = onLocateTask((detail) => {
      if (detail.view !== view) return;
      before.current?.(detail.taskId);
      const flash = (tries: number) => {
        if (flashTaskRow(detail.taskId, root.current ?? document) || tries <= 1) return;
        timers.push(setTimeout(() => flash(tries - 1), LOCATE_FLASH_DELAY_MS));
      };
      timers.push(setTimeout(() => flash(LOCATE_FLASH_TRIES), LOCATE_FLASH_DELAY_MS));
    });
    return () => {
      stop();
      timers.forEach(clearTimeout);
    };
  }, [view, root, before]);
}
