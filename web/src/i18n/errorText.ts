import { errorToText } from '../bridge';
import { dictionaries } from './dictionaries';
import { currentLanguage, translate } from './translate';

// "请求失败: …", "文件不存在：/path", "系统无法打开该目标（…）": a known head, then a detail.
const DETAIL_SEPARATORS = ['：', ': ', '（', ' ('];

/** A failed call's error as the user reads it: the host's Chinese texts are keys too. */
export function translateError(error: unknown): string {
  const text = errorToText(error);
  const language = currentLanguage();
  if (language === 'zh' || dictionaries[language].has(text)) return translate(text);
  for (const separator of DETAIL_SEPARATORS) {
    const at = text.indexOf(separator);
    if (at <= 0) continue;
    const head = text.slice(0, at);
    if (dictionaries[language].has(head)) return translate(head) + text.slice(at);
  }
  return text;
}
