// The items of the board's right-click menu for a card or for selected text.
import type { AssetKind } from '../../bridge';
import type { PopupItem } from '../ideas';
import { cardTarget, folderOf, type MenuSubject } from './cardRules';

type Translate = (text: string, values?: Record<string, unknown>) => string;

export interface MenuActions {
  t: Translate;
  locateIdea(ideaId: string): void;
  open(target: string): void;
  copy(text: string, done: string): void;
  toTask(text: string): void;
  resolve(kind: AssetKind, path: string): string;
}

const OPEN_LABEL = { link: '打开链接', image: '打开原图', file: '打开文件' } as const;

export function boardMenuItems(subject: MenuSubject, actions: MenuActions): PopupItem[] {
  const { t } = actions;
  if (subject.kind === 'text') {
    return [
      { key: 'task', label: t('转为任务'), action: () => actions.toTask(subject.text) },
      { key: 'copy', label: t('复制文本'), action: () => actions.copy(subject.text, t('已复制文本')) },
    ];
  }
  const card = subject.card;
  if (card.kind === 'idea') {
    const items: PopupItem[] = [
      { key: 'locate', label: t('定位到灵感库'), action: () => actions.locateIdea(card.ideaId) },
    ];
    if (card.text)
      items.push({ key: 'copy', label: t('复制文本'), action: () => actions.copy(card.text, t('已复制文本')) });
    return items;
  }
  const target = cardTarget(card);
  if (!target) return [];
  const items: PopupItem[] = [{ key: 'open', label: t(OPEN_LABEL[card.kind]), action: () => actions.open(target) }];
  if (card.kind === 'file') {
    items.push({ key: 'folder', label: t('打开所在文件夹'), action: () => actions.open(folderOf(target)) });
  }
  const copied = card.kind === 'link' ? target : actions.resolve('inspiration', target);
  items.push({ key: 'path', label: t('复制路径'), action: () => actions.copy(copied, t('已复制路径')) });
  return items;
}
