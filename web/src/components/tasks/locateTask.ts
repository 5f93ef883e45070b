import { sendLocateTask, type LocateView } from '../../bridge';
import './locateTask.css';

export const FLASH_MS = 1800;
const FLASH_CLASS = 'locate-flash';

/** Asks the planner page of that view (once it has mounted) to show and flash the task. */
export function dispatchLocateTask(taskId: string, view: LocateView, date: string | null): () => void {
  return sendLocateTask({ taskId, view, date });
}

const seriesPart = (id: string) => id.split('~')[0];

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
