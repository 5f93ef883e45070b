// Every window loads index.html; the part after "#" picks the page, read once at start.
export type PageName =
  | 'SkinStorePage'
  | 'ReminderToastPage'
  | 'IdeaLibraryPage'
  | 'CanvasPage'
  | 'QuickCapturePage'
  | 'NotePage'
  | 'MainWidget';

export interface Route {
  /** null: the fallback for every other address, with or without a route. */
  prefix: string | null;
  page: PageName;
  /** The window kind, as its label (the five note windows share "note"). */
  window: string;
  /** Pages that share the task store of the widget. */
  withStore: boolean;
}

// First match wins, so the order matters.
export const ROUTES: readonly Route[] = [
  { prefix: '#/skin-store', page: 'SkinStorePage', window: 'skin-store', withStore: false },
  { prefix: '#/reminder-toast', page: 'ReminderToastPage', window: 'reminder-toast', withStore: false },
  { prefix: '#/inspiration/main', page: 'IdeaLibraryPage', window: 'inspiration-main', withStore: false },
  { prefix: '#/inspiration/canvas', page: 'CanvasPage', window: 'inspiration-canvas', withStore: false },
  { prefix: '#/inspiration/quick', page: 'QuickCapturePage', window: 'inspiration-quick', withStore: false },
  { prefix: '#/note', page: 'NotePage', window: 'note', withStore: true },
  { prefix: null, page: 'MainWidget', window: 'main', withStore: true },
];

export function selectRoute(hash: string): Route {
  return ROUTES.find((route) => route.prefix === null || hash.startsWith(route.prefix)) ?? ROUTES[ROUTES.length - 1];
}

export const DEFAULT_NOTE_LABEL = 'note-1';

/** The note window's label from "#/note?w=note-N"; anything but note-1 … note-5 is note-1. */
export function noteLabelFromRoute(hash: string): string {
  const query = hash.indexOf('?');
  if (query < 0) return DEFAULT_NOTE_LABEL;
  const label = new URLSearchParams(hash.slice(query + 1)).get('w');
  return label !== null && /^note-[1-5]$/.test(label) ? label : DEFAULT_NOTE_LABEL;
}

/** The label of the window a route runs in. */
export function windowLabelOf(route: Route, hash: string): string {
  return route.page === 'NotePage' ? noteLabelFromRoute(hash) : route.window;
}
