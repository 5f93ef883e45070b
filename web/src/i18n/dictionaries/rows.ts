import type { TranslatedLanguage } from '../languages';

/** One Chinese source text in each of the six translated languages. */
export type Translations = Record<TranslatedLanguage, string>;
export type DictionaryRows = Record<string, Translations>;

export function same(text: string): Translations {
  return { en: text, de: text, ja: text, fr: text, es: text, ko: text };
}

/** One language's table as its chunk holds it (see build-plugins/languageTables.ts). */
export interface LanguageTableData {
  texts: Record<string, string>;
  autostart: { key: string; windows: string; login: string };
}
