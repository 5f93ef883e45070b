import type { Attachment, Idea } from '../../bridge';
import { translate } from '../../i18n';
import { isBlankTitle } from '../../model/titleText';

export type { Attachment, Idea };

/** A canvas as the library lists it (without its scene). */
export interface CanvasSummary {
  id: string;
  title: string;
  created_at: string;
  updated_at: string;
}

export type LibraryEntry =
  { kind: 'idea'; id: string; idea: Idea } | { kind: 'canvas'; id: string; canvas: CanvasSummary };

export type SortOrder = 'created_desc' | 'created_asc' | 'updated_desc';
export type TypeFilter = 'all' | 'idea' | 'canvas';
export type Layout = 'grid' | 'list';

export const SORT_LABELS: Record<SortOrder, string> = {
  created_desc: '最近创建',
  created_asc: '最早创建',
  updated_desc: '最近修改',
};
export const TYPE_LABELS: Record<TypeFilter, string> = { all: '全部', idea: '素材', canvas: '画布' };

export const SEARCH_MAX_CHARS = 100;
export const SEARCH_DEBOUNCE_MS = 150;
export const FLASH_MS = 1800;
export const MERGE_DRAG_PX = 6;
export const MAX_MARKERS = 5;
export const TOAST_MS = 2200;

const SORT_KEY = 'insp.sort';
const TYPE_KEY = 'insp.typefilter';
const LAYOUT_KEY = 'insp.layout';

function stored(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

function store(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // A full or blocked storage only loses the preference.
  }
}

export function readSort(): SortOrder {
  const value = stored(SORT_KEY);
  return value === 'created_asc' || value === 'updated_desc' ? value : 'created_desc';
}
export function readTypeFilter(): TypeFilter {
  const value = stored(TYPE_KEY);
  return value === 'idea' || value === 'canvas' ? value : 'all';
}
export const readLayout = (): Layout => (stored(LAYOUT_KEY) === 'grid' ? 'grid' : 'list');
export const writeSort = (value: SortOrder) => store(SORT_KEY, value);
export const writeTypeFilter = (value: TypeFilter) => store(TYPE_KEY, value);
export const writeLayout = (value: Layout) => store(LAYOUT_KEY, value);

// The host stores blank titles as these Chinese defaults; pages show them in the reader's language.
const UNTITLED_IDEA = '未命名灵感';
const UNTITLED_CANVAS = '未命名画布';

/** An idea's title as a page shows it: the stored default (or a blank) title reads in the reader's language. */
export function ideaDisplayTitle(title: string): string {
  return isBlankTitle(title) || title === UNTITLED_IDEA ? translate(UNTITLED_IDEA) : title;
}

/** An idea's title in its editor: empty for the default, so the field shows its placeholder. */
export function ideaEditTitle(title: string): string {
  return isBlankTitle(title) || title === UNTITLED_IDEA ? '' : title;
}

export function canvasDisplayTitle(title: string): string {
  return isBlankTitle(title) || title === UNTITLED_CANVAS ? translate(UNTITLED_CANVAS) : title;
}

export function canvasEditTitle(title: string): string {
  return isBlankTitle(title) || title === UNTITLED_CANVAS ? '' : title;
}

const createdOf = (entry: LibraryEntry) => (entry.kind === 'idea' ? entry.idea.created_at : entry.canvas.created_at);
const updatedOf = (entry: LibraryEntry) => (entry.kind === 'idea' ? entry.idea.updated_at : entry.canvas.updated_at);

/**
 * Ideas and canvases in one list. The sort is stable with ideas placed first,
 * so an idea and a canvas with the same stored time keep the idea ahead.
 */
export function buildEntries(
  ideas: readonly Idea[],
  canvases: readonly CanvasSummary[],
  sort: SortOrder,
): LibraryEntry[] {
  const entries: LibraryEntry[] = [
    ...ideas.map((idea): LibraryEntry => ({ kind: 'idea', id: idea.id, idea })),
    ...canvases.map((canvas): LibraryEntry => ({ kind: 'canvas', id: canvas.id, canvas })),
  ];
  const key = sort === 'updated_desc' ? updatedOf : createdOf;
  const sign = sort === 'created_asc' ? 1 : -1;
  return entries
    .map((entry, index) => ({ entry, index }))
    .sort((a, b) => {
      const ka = key(a.entry);
      const kb = key(b.entry);
      if (ka !== kb) return ka < kb ? -sign : sign;
      return a.index - b.index;
    })
    .map(({ entry }) => entry);
}

/** Canvases filtered by the search text on the page side (the host searches ideas). */
export function canvasMatches(canvas: CanvasSummary, query: string): boolean {
  const q = query.trim().toLowerCase();
  return q === '' || canvasDisplayTitle(canvas.title).toLowerCase().includes(q);
}

/** Kind labels appear only when both kinds are listed under a non-blank search with the type "all". */
export function showKindLabels(entries: readonly LibraryEntry[], query: string, filter: TypeFilter): boolean {
  return (
    filter === 'all' &&
    query.trim() !== '' &&
    entries.some((entry) => entry.kind === 'idea') &&
    entries.some((entry) => entry.kind === 'canvas')
  );
}

/**
 * The idea a batch merges into: the most recent tick still ticked and
 * listed, else the last ticked idea in list order; the rest are sources.
 */
export function batchMergePlan(
  entries: readonly LibraryEntry[],
  ticked: ReadonlySet<string>,
  tickOrder: readonly string[],
): { target: Idea; sources: Idea[] } | null {
  const ideas = entries.flatMap((entry) => (entry.kind === 'idea' && ticked.has(entry.id) ? [entry.idea] : []));
  if (ideas.length < 2) return null;
  const byId = new Map(ideas.map((idea) => [idea.id, idea]));
  const recent = [...tickOrder].reverse().find((id) => byId.has(id));
  const target = recent !== undefined ? byId.get(recent)! : ideas[ideas.length - 1];
  return { target, sources: ideas.filter((idea) => idea.id !== target.id) };
}

export function attachmentCount(ideas: readonly Idea[]): number {
  return ideas.reduce((sum, idea) => sum + idea.attachments.length, 0);
}

const sameAttachment = (a: Attachment, b: Attachment) =>
  a.id === b.id &&
  a.kind === b.kind &&
  a.name === b.name &&
  a.source_path === b.source_path &&
  a.local_path === b.local_path &&
  a.url === b.url &&
  a.position === b.position;

function sameRecord(a: LibraryEntry, b: LibraryEntry): boolean {
  if (a.kind === 'canvas' || b.kind === 'canvas') {
    return (
      a.kind === 'canvas' &&
      b.kind === 'canvas' &&
      a.canvas.title === b.canvas.title &&
      a.canvas.created_at === b.canvas.created_at &&
      a.canvas.updated_at === b.canvas.updated_at
    );
  }
  const x = a.idea;
  const y = b.idea;
  return (
    x.title === y.title &&
    x.content === y.content &&
    x.created_at === y.created_at &&
    x.updated_at === y.updated_at &&
    x.tags.length === y.tags.length &&
    x.tags.every((tag, i) => tag === y.tags[i]) &&
    x.attachments.length === y.attachments.length &&
    x.attachments.every((attachment, i) => sameAttachment(attachment, y.attachments[i]))
  );
}

/**
 * The new entries, each replaced by the previous one when its record did not
 * change, so the memoised cards of unchanged records are not drawn again.
 */
export function keepUnchanged(previous: readonly LibraryEntry[], next: LibraryEntry[]): LibraryEntry[] {
  if (previous.length === 0) return next;
  const before = new Map(previous.map((entry) => [entry.id, entry]));
  return next.map((entry) => {
    const old = before.get(entry.id);
    return old && sameRecord(old, entry) ? old : entry;
  });
}

/** The idea of an entry id, when the entry is an idea. */
export function findIdea(entries: readonly LibraryEntry[], id: string | null): Idea | undefined {
  const found = id === null ? undefined : entries.find((entry) => entry.kind === 'idea' && entry.id === id);
  return found?.kind === 'idea' ? found.idea : undefined;
}

export interface StatusInput {
  loaded: boolean;
  count: number;
  failed: boolean;
  query: string;
  panel: boolean;
  filter: TypeFilter;
  /** The quick-capture shortcut as shown. */
  hotkey: string;
}

/** The line in place of the cards: loading, failed, no match, or the empty library's hint; '' when there are cards. */
export function libraryStatus(s: StatusInput, t: (text: string, values?: Record<string, unknown>) => string): string {
  if (!s.loaded) return t('正在加载…');
  if (s.count > 0) return '';
  if (s.failed) return t('加载失败，请重试');
  if (s.query.trim()) return t('没有匹配「{q}」的内容', { q: s.query.trim() });
  if (s.panel) return t('素材库还是空的，按 {hotkey} 快速记录', { hotkey: s.hotkey });
  if (s.filter === 'canvas') return t('还没有画布');
  if (s.filter === 'idea') return t('还没有素材，按 {hotkey} 快速记录', { hotkey: s.hotkey });
  return t('灵感库还是空的，按 {hotkey} 快速记录', { hotkey: s.hotkey });
}
