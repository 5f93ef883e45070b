import type { Unlisten } from './channel';
import type { FileDragEvent, OwnWindow, PhysicalPoint } from './ownWindow';
import { sendFileDrag, sendFileDragLeave, sendNoteFiles, type CssPoint } from './pageNotifications';

// The attribute that marks the task editor's note field as a drop target.
export const NOTE_DROP_ATTRIBUTE = 'data-note-drop';

export interface FileDragRelayOptions {
  ownWindow: Pick<OwnWindow, 'onFileDrag' | 'scaleFactor'>;
  /** Shows or hides the page's drag hint. */
  onHint(visible: boolean): void;
  /** A drop that no note field took. */
  onDrop(paths: string[], point: CssPoint): void;
  elementAt?: (x: number, y: number) => Element | null;
  target?: EventTarget;
}

/**
 * Relays files dragged in from the desktop: positions come in physical pixels
 * and go out in CSS pixels as page notifications.
 */
export function startFileDragRelay(options: FileDragRelayOptions): Unlisten {
  const { ownWindow, onHint, onDrop } = options;
  const target = options.target ?? window;
  const elementAt = options.elementAt ?? ((x: number, y: number) => document.elementFromPoint(x, y));
  let scale: number | null = null;
  let stopped = false;
  // Events are handled one after another, even while the scale factor is read.
  let queue: Promise<void> = Promise.resolve();

  const toCss = (position: PhysicalPoint): CssPoint => ({ x: position.x / (scale ?? 1), y: position.y / (scale ?? 1) });

  async function handle(event: FileDragEvent): Promise<void> {
    if (stopped) return;
    if (event.type === 'enter' || scale === null) scale = await ownWindow.scaleFactor();
    if (stopped) return;
    switch (event.type) {
      case 'leave':
        sendFileDragLeave(target);
        onHint(false);
        return;
      case 'enter':
      case 'over':
        onHint(true);
        sendFileDrag(toCss(event.position), target);
        return;
      case 'drop': {
        onHint(false);
        sendFileDragLeave(target);
        if (event.paths.length === 0) return;
        const point = toCss(event.position);
        if (elementAt(point.x, point.y)?.closest(`[${NOTE_DROP_ATTRIBUTE}]`)) sendNoteFiles(event.paths, target);
        else onDrop(event.paths, point);
      }
    }
  }

  const unlisten = ownWindow.onFileDrag((event) => {
    queue = queue.then(() => handle(event)).catch((error) => console.error('[drag] relay failed:', error));
  });
  return () => {
    stopped = true;
    unlisten();
  };
}
