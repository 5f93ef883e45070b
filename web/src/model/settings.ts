// The settings record as the pages use it: the host's record laid over its
// defaults. Both come from the host's field list (the generated contract).
import { SETTINGS_DEFAULTS, type AppSettings } from '../bridge';

export { SETTINGS_DEFAULTS, type AppSettings };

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
