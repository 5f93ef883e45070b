import { errorToText, HOST_TEXTS } from '../bridge';
import { HEAD_AND_DETAIL } from './punctuation';
import { currentLanguage, languageTable, translate } from './translate';

// "请求失败: …", "文件不存在：/path", "系统无法打开该目标（…）": a known head, then a detail.
const DETAIL_SEPARATORS = ['：', ': ', '（', ' ('];
const COLONS = ['：', ': '];

/** The dictionary key of a host format: its "{}" becomes "{detail}". */
export function formatKey(format: string): string {
  return format.replace('{}', '{detail}');
}

// "便签条目 {} 写入失败" matches "便签条目 note-2 写入失败", detail "note-2".
const FORMATS = HOST_TEXTS.filter((t) => t.kind === 'format').map((t) => {
  const [before, after] = t.text.split('{}');
  const escape = (s: string) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  return { key: formatKey(t.text), pattern: new RegExp(`^${escape(before)}([\\s\\S]+)${escape(after)}$`) };
});

/** A failed call's error as the user reads it: the host's Chinese texts are keys too. */
export function translateError(error: unknown): string {
  const text = errorToText(error);
  const table = languageTable(currentLanguage());
  if (!table || table.has(text)) return translate(text);
  for (const { key, pattern } of FORMATS) {
    const match = pattern.exec(text);
    if (match && table.has(key)) return translate(key, { detail: match[1] });
  }
  for (const separator of DETAIL_SEPARATORS) {
    const at = text.indexOf(separator);
    if (at <= 0) continue;
    const head = text.slice(0, at);
    if (!table.has(head)) continue;
    // After a colon the detail (a system's reason, a path) stays as it came, behind the language's own colon.
    if (COLONS.includes(separator)) {
      return translate(HEAD_AND_DETAIL, { head: translate(head), detail: text.slice(at + separator.length) });
    }
    return translate(head) + text.slice(at);
  }
  return text;
}
