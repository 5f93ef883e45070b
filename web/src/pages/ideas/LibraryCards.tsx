import { Fragment, useEffect, useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { classNames } from '../../components/classNames';
import { useTranslate } from '../../i18n';
import { CanvasCard } from './CanvasCard';
import { IdeaCard, type IdeaCardProps } from './IdeaCard';
import { showKindLabels, type CanvasSummary, type LibraryEntry, type TypeFilter } from './libraryEntries';
import { useLibraryList } from './libraryStore';
import './LibraryCards.css';

/** Cards drawn at first and added each time the list is scrolled near its end. */
export const CARDS_PAGE = 120;
const NEAR_END_SCREENS = 1.5;

export type CardHandlers = Pick<
  IdeaCardProps,
  'onMouseDown' | 'onClick' | 'onContextMenu' | 'onChipMouseDown' | 'onChipClick'
> & {
  onCanvasClick(canvas: CanvasSummary): void;
  onCanvasMenu(event: MouseEvent, canvas: CanvasSummary): void;
  onCanvasRename(canvas: CanvasSummary, value: string | null): void;
};

export interface LibraryCardsProps {
  grid: boolean;
  query: string;
  filter: TypeFilter;
  status: ReactNode;
  handlers: CardHandlers;
  /** An entry that must be drawn (a located idea far down the list). */
  reveal: string | null;
  /** Changes when a new search, filter or sort starts over at the top. */
  resetKey: string;
  onListMouseDown?(event: MouseEvent): void;
}

/**
 * The cards of the loaded entries. Long lists are drawn a page at a time as
 * the user scrolls, so a library of thousands of ideas opens at once.
 */
export function LibraryCards({
  grid,
  query,
  filter,
  status,
  handlers,
  reveal,
  resetKey,
  onListMouseDown,
}: LibraryCardsProps) {
  const t = useTranslate();
  const entries = useLibraryList((list) => list.entries);
  const [limit, setLimit] = useState({ key: resetKey, count: CARDS_PAGE });
  const paged = limit.key === resetKey ? limit.count : CARDS_PAGE;
  // A located idea further down is drawn with the cards before it.
  const revealIndex = reveal === null ? -1 : entries.findIndex((entry) => entry.id === reveal);
  const count = Math.max(paged, revealIndex + 1);

  // More cards as soon as the end of the drawn ones comes within a screen and a half.
  const sentinel = useRef<HTMLDivElement>(null);
  const more = count < entries.length;
  useEffect(() => {
    const element = sentinel.current;
    if (!more || !element || typeof IntersectionObserver === 'undefined') return undefined;
    const observer = new IntersectionObserver(
      (records) => {
        if (records.some((record) => record.isIntersecting)) setLimit({ key: resetKey, count: count + CARDS_PAGE });
      },
      { root: element.parentElement, rootMargin: `0px 0px ${NEAR_END_SCREENS * 100}% 0px` },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [more, count, resetKey]);

  const labels = showKindLabels(entries, query, filter);
  const shown = more ? entries.slice(0, count) : entries;
  return (
    <div className={classNames('lc-list', grid && 'grid')} data-testid="library-cards" onMouseDown={onListMouseDown}>
      {shown.map((entry: LibraryEntry, index) => {
        const previous = shown[index - 1];
        const label = labels && (!previous || previous.kind !== entry.kind);
        return (
          <Fragment key={entry.id}>
            {label && <div className="lc-group">{entry.kind === 'idea' ? t('灵感') : t('灵感画布')}</div>}
            {entry.kind === 'idea' ? (
              <IdeaCard
                idea={entry.idea}
                onMouseDown={handlers.onMouseDown}
                onClick={handlers.onClick}
                onContextMenu={handlers.onContextMenu}
                onChipMouseDown={handlers.onChipMouseDown}
                onChipClick={handlers.onChipClick}
              />
            ) : (
              <CanvasCard
                canvas={entry.canvas}
                onClick={handlers.onCanvasClick}
                onContextMenu={handlers.onCanvasMenu}
                onRename={handlers.onCanvasRename}
              />
            )}
          </Fragment>
        );
      })}
      {more && <div ref={sentinel} className="lc-more" />}
      {status && <div className="lc-status">{status}</div>}
    </div>
  );
}
