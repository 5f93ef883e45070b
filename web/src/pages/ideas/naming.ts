import { extensionOfName } from '../../components/tasks/attachments';
import { translate } from '../../i18n';
import { isBlankTitle, trimTitle } from '../../model/titleText';
import { ideaDisplayTitle } from './libraryEntries';

// Names of ideas and attachments made from pasted or dropped material. The
// title-from-file-name cases are shared with the host's (tests/data/file_name_title_cases.json).

// eslint-disable-next-line no-control-regex -- control characters are what it removes
const FORBIDDEN_IN_TITLE = /[\\/:*?"<>|\u0000-\u001f\u007f]/g;

export function sanitizeTitle(text: string): string {
  return trimTitle(text.replace(FORBIDDEN_IN_TITLE, ''));
}

/** Cuts by code points, so a surrogate pair is never split. */
export function truncateChars(text: string, n: number): string {
  const chars = Array.from(text);
  return chars.length <= n ? text : `${chars.slice(0, n).join('')}…`;
}

const two = (value: number) => String(value).padStart(2, '0');

export function formatStamp(time: Date): string {
  return `${time.getFullYear()}-${two(time.getMonth() + 1)}-${two(time.getDate())} ${two(time.getHours())}:${two(time.getMinutes())}`;
}

export function attachmentTitleFromPath(path: string): string {
  let name = path.slice(Math.max(path.lastIndexOf('\\'), path.lastIndexOf('/')) + 1);
  const dot = name.lastIndexOf('.');
  if (dot > 0) name = name.slice(0, dot);
  const clean = sanitizeTitle(name);
  return clean ? truncateChars(clean, 25) : translate('未命名附件');
}

export function ideaTitleFromText(text: string): string {
  const line = text.split(/\r?\n/).find((candidate) => !isBlankTitle(candidate)) ?? '';
  const title = truncateChars(sanitizeTitle(line), 30);
  return title || translate('新建灵感');
}

export const screenshotTitle = (now = new Date()) => `${translate('截图')} ${formatStamp(now)}`;
export const batchTitle = (now = new Date()) => `${translate('批量素材')} ${formatStamp(now)}`;

const GENERIC_IMAGE_NAME = /^(image|binary|blob|screenshot)[.-]?\d*(\.(png|jpg|jpeg|webp|gif))?$/i;

export function isGenericImageName(name: string): boolean {
  return GENERIC_IMAGE_NAME.test(name.trim());
}

export function compositeTitle(paths: readonly string[]): string {
  if (paths.length === 0) return '新建灵感';
  return paths.length === 1 ? attachmentTitleFromPath(paths[0]) : batchTitle();
}

const MIME_EXTENSIONS: Record<string, string> = {
  'image/png': 'png',
  'image/jpeg': 'jpg',
  'image/webp': 'webp',
  'image/gif': 'gif',
  'image/bmp': 'bmp',
  'text/plain': 'txt',
  'text/html': 'html',
  'application/pdf': 'pdf',
};

export function ideaExtFromMime(type: string): string {
  return MIME_EXTENSIONS[type] ?? 'bin';
}

/**
 * The extension a pasted or dropped file is stored with: the tail after the
 * last dot only when it is short and alphanumeric ("report.final version"
 * has none), else the one its MIME type gives.
 */
export function blobExtension(name: string, type: string): string {
  return extensionOfName(name) ?? ideaExtFromMime(type);
}

/** A task title from an idea's or a whiteboard text's first non-blank line. */
export function taskTitleFromText(text: string, fallback: string): string {
  const line = text.split('\n').find((candidate) => !isBlankTitle(candidate));
  return line === undefined ? fallback : truncateChars(trimTitle(line), 40);
}

/** A 1–2 line label of an idea: its title, else its first content line. */
export function ideaLabel(idea: { title: string; content: string }): string {
  if (!isBlankTitle(idea.title)) return ideaDisplayTitle(idea.title);
  return (
    idea.content
      .split('\n')
      .find((line) => line.trim() !== '')
      ?.trim() ?? ''
  );
}
