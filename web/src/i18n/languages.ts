export const LANGUAGES = ['zh', 'en', 'de', 'ja', 'fr', 'es', 'ko'] as const;
export type Language = (typeof LANGUAGES)[number];
/** Chinese is the source language and has no table of its own. */
export type TranslatedLanguage = Exclude<Language, 'zh'>;
export const TRANSLATED_LANGUAGES: readonly TranslatedLanguage[] = ['en', 'de', 'ja', 'fr', 'es', 'ko'];

export function isLanguage(value: unknown): value is Language {
  return typeof value === 'string' && (LANGUAGES as readonly string[]).includes(value);
}

/** The tag written into the document's lang attribute. */
export function documentTag(language: Language): string {
  return language === 'zh' ? 'zh-CN' : language;
}

export interface LanguageSource {
  languages?: readonly string[];
  language?: string;
}

/** The language that the setting "system" stands for. */
export function detectLanguage(source: LanguageSource = navigator): Language {
  try {
    const preferred = source.languages && source.languages.length > 0 ? source.languages : [source.language ?? ''];
    for (const entry of preferred) {
      const lower = String(entry).toLowerCase();
      const match = LANGUAGES.find((code) => lower.startsWith(code));
      if (match) return match;
    }
  } catch {
    // An unreadable list falls through to Chinese.
  }
  return 'zh';
}
