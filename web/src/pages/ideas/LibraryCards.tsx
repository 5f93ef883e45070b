import { useCallback, useLayoutEffect, useMemo, useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { classNames } from '../../components/classNames';
import { VirtualRows } from '../../components/VirtualRows';
import { useTranslate } from '../../i18n';
import { CanvasCard } from './CanvasCard';
import { IdeaCard, type IdeaCardProps } from './IdeaCard';
import { showKindLabels, type CanvasSummary, type LibraryEntry, type TypeFilter } from './libraryEntries';
import { useLibraryList } from './libraryStore';
import './LibraryCards.css';

/** A grid column's least width and the space between cards, as LibraryCards.css has them. */
const CARD_MIN_PX = 190;
const CARD_GAP_PX = 8;
/** Height assumed for a row of cards not drawn yet, until some are measured. */
export const CARD_ROW_ESTIMATE_PX = 110;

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
  /** An entry to scroll to (a new, located or merged idea): each new request once. */
  reveal: { key: string } | null;
  onListMouseDown?(event: MouseEvent): void;
}

/** A line of the list: a kind's heading, or as many cards as fit side by side. */
type CardRow = { key: string; label: LibraryEntry['kind'] } | { key: string; cards: LibraryEntry[] };

function cardRows(entries: readonly LibraryEntry[], labels: boolean, columns: number): CardRow[] {
  const rows: CardRow[] = [];
  let run: LibraryEntry[] = [];
  const close = () => {
    // Keyed by the width too: heights measured at one column count say nothing of another.
    if (run.length > 0) rows.push({ key: `${columns}:${run[0].id}`, cards: run });
    run = [];
  };
  entries.forEach((entry, index) => {
    if (labels && entries[index - 1]?.kind !== entry.kind) {
      close();
      rows.push({ key: `label:${entry.id}`, label: entry.kind });
    }
    run.push(entry);
    if (run.length === columns) close();
  });
  close();
  return rows;
}

const rowKey = (row: CardRow) => row.key;
const rowHolds = (row: CardRow, id: string) => 'cards' in row && row.cards.some((entry) => entry.id === id);

/** As many columns of at least CARD_MIN_PX as the list's width holds (what `auto-fill` gives). */
function columnsOf(list: HTMLElement): number {
  const style = getComputedStyle(list);
  const width = list.clientWidth - (parseFloat(style.paddingLeft) || 0) - (parseFloat(style.paddingRight) || 0);
  return Math.max(1, Math.floor((width + CARD_GAP_PX) / (CARD_MIN_PX + CARD_GAP_PX)));
}

/**
 * The cards of the loaded entries, drawn a row at a time and only the rows on
 * screen (plus a margin), so a library of thousands of ideas opens and
 * redraws as quickly as a small one.
 */
export function LibraryCards({ grid, query, filter, status, handlers, reveal, onListMouseDown }: LibraryCardsProps) {
  const t = useTranslate();
  const entries = useLibraryList((list) => list.entries);
  const list = useRef<HTMLDivElement>(null);

  const [fit, setFit] = useState(1);
  useLayoutEffect(() => {
    const element = list.current;
    if (!grid || !element) return undefined;
    const read = () => setFit(columnsOf(element));
    read();
    const resize = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(read);
    resize?.observe(element);
    return () => resize?.disconnect();
  }, [grid]);
  const columns = grid ? fit : 1;

  const labels = showKindLabels(entries, query, filter);
  const rows = useMemo(() => cardRows(entries, labels, columns), [entries, labels, columns]);
  const renderRow = useCallback(
    (row: CardRow) =>
      'label' in row ? (
        <div className="lc-group">{row.label === 'idea' ? t('灵感') : t('灵感画布')}</div>
      ) : (
        <div className="lc-row">
          {row.cards.map((entry) =>
            entry.kind === 'idea' ? (
              <IdeaCard
                key={entry.id}
                idea={entry.idea}
                onMouseDown={handlers.onMouseDown}
                onClick={handlers.onClick}
                onContextMenu={handlers.onContextMenu}
                onChipMouseDown={handlers.onChipMouseDown}
                onChipClick={handlers.onChipClick}
              />
            ) : (
              <CanvasCard
                key={entry.id}
                canvas={entry.canvas}
                onClick={handlers.onCanvasClick}
                onContextMenu={handlers.onCanvasMenu}
                onRename={handlers.onCanvasRename}
              />
            ),
          )}
        </div>
      ),
    [t, handlers],
  );

  return (
    <div
      ref={list}
      className={classNames('lc-list', grid && 'grid')}
      data-testid="library-cards"
      onMouseDown={onListMouseDown}
    >
      <VirtualRows
        items={rows}
        itemKey={rowKey}
        renderItem={renderRow}
        scroller={list}
        estimate={CARD_ROW_ESTIMATE_PX}
        reveal={reveal}
        holds={rowHolds}
      />
      {status && <div className="lc-status">{status}</div>}
    </div>
  );
}
