import { useEffect } from 'react';
import { lumbrook, onLocateTask, type LocateTaskDetail } from '../../bridge';
import { isImeComposing, useLatest } from '../../components';
import type { TaskPrefill } from './editorRequest';
import { readUpdateInfo, type UpdateInfo } from './InfoBoxes';

export interface PageKeyHandlers {
  /** Closes the topmost closable overlay; false when none was open. */
  closeTopOverlay(): boolean;
  onEscapeWithNothingOpen(): void;
  onFind(): void;
}

/** Escape peels overlays off one by one; Ctrl+F opens the search instead of the browser's. */
export function usePageKeys(handlers: PageKeyHandlers): void {
  const ref = useLatest(handlers);
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (isImeComposing(event)) return;
      if (event.key === 'Escape') {
        if (!ref.current.closeTopOverlay()) ref.current.onEscapeWithNothingOpen();
      } else if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'f') {
        event.preventDefault();
        ref.current.onFind();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [ref]);
}

export interface HostCommandHandlers {
  newTask(prefill?: TaskPrefill): void;
  openSearch(): void;
  openSettings(): void;
  requestOpenTask(taskId: string): void;
  updateAvailable(info: UpdateInfo): void;
  locate(detail: LocateTaskDetail): void;
}

function field(payload: unknown, key: string): unknown {
  return typeof payload === 'object' && payload !== null ? (payload as Record<string, unknown>)[key] : undefined;
}

/** The tray's and shortcuts' "command" event, the update notice and the locate request. */
export function useHostCommands(handlers: HostCommandHandlers): void {
  const ref = useLatest(handlers);
  useEffect(() => {
    const stops = [
      lumbrook.onCommand((payload) => {
        const on = ref.current;
        switch (field(payload, 'type')) {
          case 'new-task':
            on.newTask();
            break;
          case 'open-search':
            on.openSearch();
            break;
          case 'open-settings':
            on.openSettings();
            break;
          case 'open-task': {
            const taskId = field(payload, 'taskId');
            if (typeof taskId === 'string' && taskId !== '') on.requestOpenTask(taskId);
            break;
          }
          case 'inspiration-task': {
            const title = field(payload, 'title');
            const links = field(payload, 'links');
            on.newTask({
              title: typeof title === 'string' ? title : '',
              linkMaterials: Array.isArray(links) ? links : [],
            });
            break;
          }
        }
      }),
      lumbrook.onUpdateAvailable((payload) => {
        const info = readUpdateInfo(payload);
        if (info) ref.current.updateAvailable(info);
      }),
      onLocateTask((detail) => ref.current.locate(detail)),
    ];
    return () => stops.forEach((stop) => stop());
  }, [ref]);
}
