import type { TranslatedLanguage } from '../languages';

/** One Chinese source text in each of the six translated languages. */
export type Translations = Record<TranslatedLanguage, string>;
export type DictionaryRows = Record<string, Translations>;

export function same(text: string): Translations {
  return { en: text, de: text, ja: text, fr: text, es: text, ko: text };
}
