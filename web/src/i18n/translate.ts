import { dictionaries } from './dictionaries';
import { detectLanguage, documentTag, isLanguage, type Language } from './languages';

export type TranslateValues = Record<string, unknown>;
export type Translate = (text: string, values?: TranslateValues) => string;

// One language per page: detected at load, then following the `language` setting.
let current: Language = detectLanguage();
const listeners = new Set<() => void>();
document.documentElement.lang = documentTag(current);

export function currentLanguage(): Language {
  return current;
}

export function setLanguage(language: Language): void {
  if (language === current) return;
  current = language;
  document.documentElement.lang = documentTag(language);
  for (const listener of [...listeners]) listener();
}

/** A value of the `language` setting; anything but one of the seven codes means the system's. */
export function applyLanguageSetting(value: unknown): void {
  setLanguage(isLanguage(value) ? value : detectLanguage());
}

export function subscribeLanguage(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Fills {name} placeholders in the order of `values`; unknown ones stay. */
export function fillPlaceholders(text: string, values?: TranslateValues): string {
  let out = text;
  if (values) {
    for (const [name, value] of Object.entries(values)) out = out.split(`{${name}}`).join(String(value));
  }
  return out;
}

export const translate: Translate = (text, values) => {
  const base = current === 'zh' ? text : (dictionaries[current].get(text) ?? text);
  return fillPlaceholders(base, values);
};
