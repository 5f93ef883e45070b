// The head's date and scope labels, in the interface language.
import { LIST_LABELS } from '../../components/tasks';
import { shortDate, weekdayLabel, type Translate } from '../../i18n';
import type { Folder, Scope } from '../../model';
import type { NoteAnchor } from './noteModel';

export function noteDateLabel(anchor: NoteAnchor, today: string, t: Translate): string {
  if (anchor.kind === 'all') return t('全部');
  const date = anchor.kind === 'today' ? today : anchor.date;
  if (date === today) {
    const [, month, day] = today.split('-').map(Number);
    return t('今天 {m}/{d}', { m: month, d: day });
  }
  return `${shortDate(date)} ${weekdayLabel(date)}`;
}

export function noteScopeLabel(scope: Scope, folders: readonly Folder[], t: Translate): string {
  if (scope.kind === 'category') return t(LIST_LABELS[scope.category]);
  if (scope.kind === 'folder') return folders.find((folder) => folder.id === scope.folderId)?.name ?? t('全部');
  return t('全部');
}

export function emptyListText(anchor: NoteAnchor, today: string): string {
  if (anchor.kind === 'all') return '没有任务 ☀';
  if (anchor.kind === 'date' && anchor.date !== today) return '这一天没有任务 ☀';
  return '今天没有任务 ☀';
}
