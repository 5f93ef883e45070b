// The settings record as the pages use it: the host's record laid over its
// defaults. Both come from the host's field list (the generated contract).
import { SETTINGS_DEFAULTS, type AppSettings } from '../bridge';

export { SETTINGS_DEFAULTS, type AppSettings };

/** Received keys win; a value that is not an object leaves the defaults. */
export function withDefaults(received: unknown): AppSettings {
  const record = typeof received === 'object' && received !== null && !Array.isArray(received) ? received : {};
  return { ...SETTINGS_DEFAULTS, ...(record as Partial<AppSettings>) };
}

/** The theme setting; the default for anything but a name. */
export function settingsTheme(settings: Pick<AppSettings, 'theme'>): string {
  return typeof settings.theme === 'string' && settings.theme ? settings.theme : SETTINGS_DEFAULTS.theme;
}

/** The opacity setting; the default for anything but a finite number. */
export function settingsOpacity(settings: Pick<AppSettings, 'opacity'>): number {
  return typeof settings.opacity === 'number' && Number.isFinite(settings.opacity)
    ? settings.opacity
    : SETTINGS_DEFAULTS.opacity;
}

/** The four decor margins (top, right, bottom, left), zeros for anything unusable. */
export function decorMargins(settings: Pick<AppSettings, 'decor_margins'>): [number, number, number, number] {
  const value = settings.decor_margins;
  const at = (i: number) =>
    Array.isArray(value) && typeof value[i] === 'number' && Number.isFinite(value[i]) ? value[i] : 0;
  return [at(0), at(1), at(2), at(3)];
}
