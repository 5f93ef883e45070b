import type { Unlisten } from './channel';

// Window-level DOM events that pass information between components of one page.
export const PageNotifications = {
  fileDrag: 'lumbrook-file-drag',
  fileDragLeave: 'lumbrook-file-drag-leave',
  noteFiles: 'lumbrook-note-files',
  locateTask: 'lumbrook:locate-task',
} as const;

export interface CssPoint {
  x: number;
  y: number;
}

export type LocateView = 'calendar' | 'list' | 'matrix';

export interface LocateTaskDetail {
  taskId: string;
  view: LocateView;
  date: string | null;
}

// The target page may first have to be switched to and start listening.
export const LOCATE_TASK_DELAY_MS = 200;

function send(target: EventTarget, name: string, detail?: unknown): void {
  target.dispatchEvent(new CustomEvent(name, { detail }));
}

function receive<T>(target: EventTarget, name: string, callback: (detail: T) => void): Unlisten {
  const listener = (event: Event) => callback((event as CustomEvent<T>).detail);
  target.addEventListener(name, listener);
  return () => target.removeEventListener(name, listener);
}

export const sendFileDrag = (point: CssPoint, target: EventTarget = window) =>
  send(target, PageNotifications.fileDrag, { x: point.x, y: point.y });
export const sendFileDragLeave = (target: EventTarget = window) => send(target, PageNotifications.fileDragLeave);
export const sendNoteFiles = (paths: string[], target: EventTarget = window) =>
  send(target, PageNotifications.noteFiles, { paths });

/** Sends the locate request after the delay; returns a function that cancels it. */
export function sendLocateTask(detail: LocateTaskDetail, target: EventTarget = window): () => void {
  const timer = setTimeout(() => send(target, PageNotifications.locateTask, { ...detail }), LOCATE_TASK_DELAY_MS);
  return () => clearTimeout(timer);
}

export const onFileDragNotice = (callback: (point: CssPoint) => void, target: EventTarget = window) =>
  receive(target, PageNotifications.fileDrag, callback);
export const onFileDragLeaveNotice = (callback: () => void, target: EventTarget = window) =>
  receive(target, PageNotifications.fileDragLeave, () => callback());
export const onNoteFiles = (callback: (detail: { paths: string[] }) => void, target: EventTarget = window) =>
  receive(target, PageNotifications.noteFiles, callback);
export const onLocateTask = (callback: (detail: LocateTaskDetail) => void, target: EventTarget = window) =>
  receive(target, PageNotifications.locateTask, callback);
