import type { Dictionaries } from './dictionaries';
import { detectLanguage, documentTag, isLanguage, type Language } from './languages';

export type TranslateValues = Record<string, unknown>;
export type Translate = (text: string, values?: TranslateValues) => string;

// The six other languages' tables come in a chunk of their own, fetched the
// first time a page needs one: a page in Chinese, the source language, never
// loads them.
let tables: Dictionaries | null = null;
let tablesLoading: Promise<void> | null = null;

export function loadLanguageTables(): Promise<void> {
  tablesLoading ??= import('./dictionaries').then(
    (m) => {
      tables = m.dictionaries;
    },
    (error: unknown) => {
      tablesLoading = null;
      throw error;
    },
  );
  return tablesLoading;
}

/** The loaded table of `language`; Chinese has none. */
export function languageTable(language: Language): ReadonlyMap<string, string> | undefined {
  return language === 'zh' ? undefined : tables?.[language];
}

// One language per page: detected at load, then following the `language`
// setting. A language is shown once its table is in; until then the page
// keeps the one it shows.
let current: Language = 'zh';
let wanted: Language = 'zh';
const listeners = new Set<() => void>();
document.documentElement.lang = documentTag(current);

export function currentLanguage(): Language {
  return current;
}

function show(language: Language): void {
  if (language === current) return;
  current = language;
  document.documentElement.lang = documentTag(language);
  for (const listener of [...listeners]) listener();
}

export function setLanguage(language: Language): void {
  wanted = language;
  if (language === 'zh' || tables) {
    show(language);
    return;
  }
  loadLanguageTables().then(
    () => {
      if (wanted === language) show(language);
    },
    () => console.error(`[i18n] the ${language} texts could not be loaded`),
  );
}

/** Resolves once the language last asked for is shown, or its table failed to load. */
export function languageReady(): Promise<void> {
  if (wanted === 'zh' || tables) return Promise.resolve();
  return loadLanguageTables().catch(() => undefined);
}

/** A value of the `language` setting; anything but one of the seven codes means the system's. */
export function applyLanguageSetting(value: unknown): void {
  setLanguage(isLanguage(value) ? value : detectLanguage());
}

export function subscribeLanguage(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

// "{n, plural, one {# idea} other {# ideas}}": the form Intl.PluralRules picks
// for n in the shown language ("=0" matches the number itself), "#" being n.
const PLURAL = /\{(\w+), plural,((?:\s*=?\w+\s*\{[^{}]*\})+)\s*\}/g;
const PLURAL_FORM = /(=?\w+)\s*\{([^{}]*)\}/g;

function choosePlurals(text: string, values: TranslateValues, language: Language): string {
  return text.replace(PLURAL, (whole, name: string, body: string) => {
    if (!(name in values)) return whole;
    const count = Number(values[name]);
    const forms = new Map([...body.matchAll(PLURAL_FORM)].map((m) => [m[1], m[2]]));
    const form =
      forms.get(`=${count}`) ??
      forms.get(new Intl.PluralRules(documentTag(language)).select(count)) ??
      forms.get('other');
    return form === undefined ? whole : form.split('#').join(String(values[name]));
  });
}

/** Fills {name} placeholders in the order of `values`; unknown ones stay. */
export function fillPlaceholders(text: string, values?: TranslateValues, language: Language = current): string {
  let out = text;
  if (values) {
    out = choosePlurals(out, values, language);
    for (const [name, value] of Object.entries(values)) out = out.split(`{${name}}`).join(String(value));
  }
  return out;
}

export const translate: Translate = (text, values) =>
  fillPlaceholders(languageTable(current)?.get(text) ?? text, values);

setLanguage(detectLanguage());
