import type { LanguageTableData } from './dictionaries/rows';
import { platformText, startsWithWindows } from './dictionaries/platform';
import {
  detectLanguage,
  documentTag,
  isLanguage,
  TRANSLATED_LANGUAGES,
  type Language,
  type TranslatedLanguage,
} from './languages';

export type TranslateValues = Record<string, unknown>;
export type Translate = (text: string, values?: TranslateValues) => string;

// Each of the six other languages' tables is a chunk of its own, fetched the
// first time a page shows that language: a page loads the one it shows, and
// a page in Chinese, the source language, none.
type TableModule = { default: LanguageTableData };
const TABLE_CHUNKS: Record<TranslatedLanguage, () => Promise<TableModule>> = {
  en: () => import('virtual:language-table/en'),
  de: () => import('virtual:language-table/de'),
  ja: () => import('virtual:language-table/ja'),
  fr: () => import('virtual:language-table/fr'),
  es: () => import('virtual:language-table/es'),
  ko: () => import('virtual:language-table/ko'),
};
const tables = new Map<TranslatedLanguage, ReadonlyMap<string, string>>();
const tablesLoading = new Map<TranslatedLanguage, Promise<void>>();

function tableOf({ texts, autostart }: LanguageTableData): ReadonlyMap<string, string> {
  const table = new Map(Object.entries(texts));
  table.set(autostart.key, startsWithWindows(platformText()) ? autostart.windows : autostart.login);
  return table;
}

export function loadLanguageTable(language: TranslatedLanguage): Promise<void> {
  let loading = tablesLoading.get(language);
  if (!loading) {
    loading = TABLE_CHUNKS[language]().then(
      (m) => {
        tables.set(language, tableOf(m.default));
      },
      (error: unknown) => {
        tablesLoading.delete(language);
        throw error;
      },
    );
    tablesLoading.set(language, loading);
  }
  return loading;
}

/** Every language's table, for switching among them without waiting. */
export async function loadLanguageTables(): Promise<void> {
  await Promise.all(TRANSLATED_LANGUAGES.map(loadLanguageTable));
}

/** The loaded table of `language`; Chinese has none. */
export function languageTable(language: Language): ReadonlyMap<string, string> | undefined {
  return language === 'zh' ? undefined : tables.get(language);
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
  if (language === 'zh' || tables.has(language)) {
    show(language);
    return;
  }
  loadLanguageTable(language).then(
    () => {
      if (wanted === language) show(language);
    },
    () => console.error(`[i18n] the ${language} texts could not be loaded`),
  );
}

/** Resolves once the language last asked for is shown, or its table failed to load. */
export function languageReady(): Promise<void> {
  if (wanted === 'zh' || tables.has(wanted)) return Promise.resolve();
  return loadLanguageTable(wanted).catch(() => undefined);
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
