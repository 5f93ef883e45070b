import type { Unlisten } from '../bridge';
import { applyLanguageSetting } from './translate';

export interface SettingsSource {
  getSettings(): Promise<unknown>;
  onSettingsChanged(callback: (settings: unknown) => void): Unlisten;
}

function languageOf(settings: unknown): unknown {
  return typeof settings === 'object' && settings !== null ? (settings as { language?: unknown }).language : undefined;
}

/** Makes the page follow the `language` setting; failures keep the detected language. */
export function followLanguageSetting(source: SettingsSource): Unlisten {
  let changedSinceAsked = false;
  const stop = source.onSettingsChanged((settings) => {
    changedSinceAsked = true;
    applyLanguageSetting(languageOf(settings));
  });
  source.getSettings().then(
    (settings) => {
      // A change that arrived first is newer than this answer.
      if (!changedSinceAsked) applyLanguageSetting(languageOf(settings));
    },
    () => undefined,
  );
  return stop;
}
