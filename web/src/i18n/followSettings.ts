import type { Unlisten } from '../bridge';
import { applyLanguageSetting } from './translate';

interface Watched<T> {
  get(): T;
  subscribe(listener: () => void): () => void;
}

/** What the language follows: the page's settings store (model/store/settingsStore.ts). */
export interface LanguageSettings {
  readonly settings: Watched<{ language?: unknown }>;
  readonly heard: Watched<boolean>;
  follow(): () => void;
}

/** Makes the page follow the `language` setting; until the host's record arrives, and when it cannot be read, the detected language stays. */
export function followLanguageSetting(store: LanguageSettings): Unlisten {
  const apply = () => {
    if (store.heard.get()) applyLanguageSetting(store.settings.get().language);
  };
  const stops = [store.settings.subscribe(apply), store.heard.subscribe(apply), store.follow()];
  apply();
  return () => stops.forEach((stop) => stop());
}
