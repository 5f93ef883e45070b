import { errorToText } from '../bridge';
import { currentLanguage, languageTable, translate } from './translate';

// "请求失败: …", "文件不存在：/path", "系统无法打开该目标（…）": a known head, then a detail.
const DETAIL_SEPARATORS = ['：', ': ', '（', ' ('];

/** A failed call's error as the user reads it: the host's Chinese texts are keys too. */
export function translateError(error: unknown): string {
  const text = errorToText(error);
  const table = languageTable(currentLanguage());
  if (!table || table.has(text)) return translate(text);
  for (const separator of DETAIL_SEPARATORS) {
    const at = text.indexOf(separator);
    if (at <= 0) continue;
    const head = text.slice(0, at);
    if (table.has(head)) return translate(head) + text.slice(at);
  }
  return text;
}
