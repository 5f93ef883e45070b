// Rules over a board's card elements that need no drawing library: which
// card an element belongs to, keeping idea cards in step with their ideas,
// and what the right-click menu offers.
import { ideaDisplayTitle } from '../ideas/libraryEntries';
import { isBlankTitle } from '../../model/titleText';
import { fitLabel } from './cardModel';

export type CardData =
  | { kind: 'file'; path?: string; name: string; ideaId?: string; attachmentId?: string }
  | { kind: 'link'; url: string; name: string; ideaId?: string; attachmentId?: string }
  | { kind: 'image'; path?: string; name: string; ideaId?: string; attachmentId?: string }
  | { kind: 'idea'; ideaId: string; text: string; name: string };

/** The element fields these rules read. */
export interface CardElement {
  id: string;
  type: string;
  x: number;
  y: number;
  width: number;
  height: number;
  groupIds: readonly string[];
  isDeleted?: boolean;
  customData?: unknown;
  containerId?: string | null;
  text?: string;
  originalText?: string;
}

export interface IdeaText {
  title: string;
  content: string;
}

export function cardDataOf(element: CardElement): CardData | null {
  const data = element.customData as CardData | undefined;
  return data && typeof data === 'object' && typeof data.kind === 'string' ? data : null;
}

/** An idea's name on a card: its title, or the first line of its content. */
export function ideaCardName(idea: IdeaText): string {
  return !isBlankTitle(idea.title) ? ideaDisplayTitle(idea.title) : (idea.content.split('\n')[0] ?? '').trim();
}

export const ideaCardLabel = (name: string) => fitLabel(name, 12, 6);

/** The ids of the ideas that cards on the board refer to. */
export function referencedIdeaIds(elements: readonly CardElement[]): string[] {
  const ids = new Set<string>();
  for (const element of elements) {
    const data = cardDataOf(element);
    if (data?.kind === 'idea' && !element.isDeleted) ids.add(data.ideaId);
  }
  return [...ids];
}

/**
 * The elements with their idea cards brought up to date with the ideas read,
 * or null when nothing changed. `rewrite` gives an element its new fields the
 * way the board wants them (a fresh version).
 */
export function refreshIdeaCards<E extends CardElement>(
  elements: readonly E[],
  ideas: ReadonlyMap<string, IdeaText>,
  rewrite: (element: E, changes: Partial<CardElement>) => E,
): E[] | null {
  let changed = false;
  const next = elements.map((element) => {
    const data = cardDataOf(element);
    const idea = data?.kind === 'idea' ? ideas.get(data.ideaId) : undefined;
    if (element.isDeleted || data?.kind !== 'idea' || !idea) return element;
    const name = ideaCardName(idea);
    const changes: Partial<CardElement> = {};
    if (data.text !== idea.content || data.name !== name) changes.customData = { ...data, text: idea.content, name };
    const label = ideaCardLabel(name);
    if (element.type === 'text' && element.text !== label) {
      changes.text = label;
      changes.originalText = label;
    }
    if (Object.keys(changes).length === 0) return element;
    changed = true;
    return rewrite(element, changes);
  });
  return changed ? next : null;
}

/** The card a double-click at a scene point opens: the topmost card (not an image) within 6 units. */
export function cardAt(elements: readonly CardElement[], point: { x: number; y: number }): CardData | null {
  const live = elements.filter((element) => !element.isDeleted);
  const groupData = (element: CardElement) => {
    for (const group of element.groupIds) {
      const holder = live.find((other) => other.groupIds.includes(group) && cardDataOf(other));
      if (holder) return cardDataOf(holder);
    }
    return null;
  };
  for (let i = live.length - 1; i >= 0; i--) {
    const element = live[i];
    const data = cardDataOf(element) ?? groupData(element);
    if (!data || data.kind === 'image') continue;
    const inside =
      point.x >= element.x - 6 &&
      point.x <= element.x + element.width + 6 &&
      point.y >= element.y - 6 &&
      point.y <= element.y + element.height + 6;
    if (inside) return data;
  }
  return null;
}

/** What the board's right-click menu is about: the first selected card, else the selected text. */
export type MenuSubject = { kind: 'card'; card: CardData } | { kind: 'text'; text: string };

export function menuSubject(
  elements: readonly CardElement[],
  selected: Readonly<Record<string, boolean>>,
): MenuSubject | null {
  const live = elements.filter((element) => !element.isDeleted);
  const card = live.find((element) => selected[element.id] && cardDataOf(element));
  if (card) return { kind: 'card', card: cardDataOf(card) as CardData };
  const texts = live
    .filter(
      (element) =>
        element.type === 'text' && (selected[element.id] || (element.containerId && selected[element.containerId])),
    )
    .sort((a, b) => a.y - b.y || a.x - b.x)
    .map((element) => element.text ?? '');
  const text = texts.join('\n').trim();
  return text ? { kind: 'text', text } : null;
}

/** A card's target: the address of a link, else its path. */
export function cardTarget(card: CardData): string {
  if (card.kind === 'link') return card.url;
  if (card.kind === 'idea') return '';
  return card.path ?? '';
}

/** The folder holding a path: up to its last separator, or the path itself without one. */
export function folderOf(path: string): string {
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  if (cut < 0) return path;
  return cut === 0 ? path.slice(0, 1) : path.slice(0, cut);
}

type Translate = (text: string, values?: Record<string, unknown>) => string;

// The host reads a file for a board only from the attachment archives or
// when the user gave it in this run: a source recorded on an attachment in
// an earlier run is refused.
const NOT_GIVEN_THIS_RUN = '无权读取该文件';

/**
 * The note after an idea's attachment landed on a board as a file card. When
 * its file could not be read (`readError`, the host's text, shown through
 * `shown`) the card has no picture and no copy under the board, and the note
 * says why.
 */
export function fileCardNotice(t: Translate, readError?: string, shown: (text: string) => string = (x) => x): string {
  if (readError === undefined) return t('已插入文件卡片');
  if (readError === NOT_GIVEN_THIS_RUN) {
    return t('已插入文件卡片，没有图片：该附件没有存档副本，原文件需在本次运行中重新拖入或选择');
  }
  return t('已插入文件卡片，没有图片：{reason}', { reason: shown(readError) });
}
