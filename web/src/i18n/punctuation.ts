import type { Language } from './languages';

/** The colon after a label: full-width in Chinese and Japanese, with a narrow no-break space before it in French. */
export function labelColon(language: Language): string {
  if (language === 'zh' || language === 'ja') return '：';
  return language === 'fr' ? '\u202f: ' : ': ';
}
