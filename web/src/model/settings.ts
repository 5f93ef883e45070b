// The settings record as the pages use it: the host's record laid over these defaults.

export interface AppSettings {
  dock: string;
  opacity: number;
  autostart: boolean;
  notifications_enabled: boolean;
  wake_missed_alert: boolean;
  sound_enabled: boolean;
  theme: string;
  focus_high_only: boolean;
  focus_categories: string[];
  dnd_enabled: boolean;
  dnd_start: string;
  dnd_end: string;
  collapse_overdue: boolean;
  pos_x: number;
  pos_y: number;
  parked_edge: string;
  locked: boolean;
  note_scope: string;
  note_anchor_date: string | null;
  note_windows: unknown[];
  nav_page: string;
  nav_collapsed: boolean;
  detail_pinned: boolean;
  win_pinned: boolean;
  hotkey_toggle: string;
  hotkey_new: string;
  hotkey_quick: string;
  hotkey_fragments: string;
  hotkey_search: string;
  shell_menu: boolean;
  decor_margins: number[];
  language: string;
  [key: string]: unknown;
}

export const SETTINGS_DEFAULTS: Readonly<AppSettings> = Object.freeze({
  dock: 'right',
  opacity: 0.6,
  autostart: false,
  notifications_enabled: true,
  wake_missed_alert: true,
  sound_enabled: true,
  theme: 'system',
  focus_high_only: false,
  focus_categories: ['work', 'personal', 'other'],
  dnd_enabled: false,
  dnd_start: '22:00',
  dnd_end: '07:00',
  collapse_overdue: true,
  pos_x: -1,
  pos_y: -1,
  parked_edge: 'none',
  locked: false,
  note_scope: 'all',
  note_anchor_date: null,
  note_windows: [],
  nav_page: 'calendar',
  nav_collapsed: false,
  detail_pinned: false,
  win_pinned: false,
  hotkey_toggle: 'alt+q',
  hotkey_new: 'alt+t',
  hotkey_quick: 'alt+c',
  hotkey_fragments: 'alt+g',
  hotkey_search: 'alt+f',
  shell_menu: true,
  decor_margins: [0, 0, 0, 0],
  language: 'system',
});

/** Received keys win; a value that is not an object leaves the defaults. */
export function withDefaults(received: unknown): AppSettings {
  const record = typeof received === 'object' && received !== null && !Array.isArray(received) ? received : {};
  return { ...SETTINGS_DEFAULTS, ...(record as Partial<AppSettings>) };
}

/** The four decor margins (top, right, bottom, left), zeros for anything unusable. */
export function decorMargins(settings: Pick<AppSettings, 'decor_margins'>): [number, number, number, number] {
  const value = settings.decor_margins;
  const at = (i: number) =>
    Array.isArray(value) && typeof value[i] === 'number' && Number.isFinite(value[i]) ? value[i] : 0;
  return [at(0), at(1), at(2), at(3)];
}
