import type { HostEventName, WindowEventName } from './contract.gen';

// Events the host sends to the pages (payloads are described where they are
// read). The names are the host's own (contract.gen.ts).
export const HostEvents = {
  tasksUpdated: 'tasks:updated',
  foldersUpdated: 'folders:updated',
  settingsChanged: 'settings:changed',
  modeChanged: 'mode:changed',
  winDock: 'win:dock',
  command: 'command',
  reminderToast: 'reminder:toast',
  updateAvailable: 'update:available',
  inspirationMainVisibility: 'inspiration:main:visibility',
} as const satisfies Record<string, HostEventName>;

// The idea-library event names, shared by its pages and the widget's importer.
export const InspirationEvents = {
  quickShow: 'inspiration:quick:show',
  storeChanged: 'inspiration:store:changed',
  ideaLocate: 'inspiration:idea:locate',
  canvasOpen: 'inspiration:canvas:open',
  canvasFlush: 'inspiration:canvas:flush',
  drop: 'inspiration:drop',
  externalAdded: 'inspiration:external:added',
} as const satisfies Record<string, HostEventName>;

// Events the host sends about the page's own window only.
export const OwnWindowEvents = {
  /** payload {width, height}: the inner size in physical pixels. */
  resized: 'window:resized',
  /** payload {x, y}: the outer position in physical pixels. */
  moved: 'window:moved',
  /** payload {type, paths?, position?}: files from the desktop dragged over the web view. */
  fileDrag: 'window:file-drag',
} as const satisfies Record<string, WindowEventName>;
