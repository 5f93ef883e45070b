import type { Language } from './languages';

/** The colon after a label: full-width in Chinese and Japanese, with a narrow no-break space before it in French. */
export function labelColon(language: Language): string {
  if (language === 'zh' || language === 'ja') return '：';
  return language === 'fr' ? '\u202f: ' : ': ';
}

/** The key that joins a translated head to the detail a host error carried after its colon. */
export const HEAD_AND_DETAIL = '{head}：{detail}';
