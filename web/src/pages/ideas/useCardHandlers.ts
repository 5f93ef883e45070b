import { useCallback, useMemo, type MouseEvent } from 'react';
import { useLatest, usePointerDrag } from '../../components';
import { ideaIdAt } from './cardAt';
import type { CardHandlers } from './LibraryCards';
import {
  MERGE_DRAG_PX,
  findIdea,
  type Attachment,
  type CanvasSummary,
  type Idea,
  type LibraryEntry,
} from './libraryEntries';
import type { LibraryStore } from './libraryStore';
import type { MergePlan } from './MergeConfirm';

export interface CardHandlersOptions {
  store: LibraryStore;
  panel: boolean;
  openIdea(idea: Idea): void;
  openCanvas(canvas: CanvasSummary): void;
  renameCanvas(canvas: CanvasSummary, value: string | null): void;
  onMenu(menu: { x: number; y: number; entry: LibraryEntry }): void;
  onViewImage(path: string): void;
  onMerge(plan: MergePlan): void;
  /** Panel: the mouse button went down on an idea card. */
  onIdeaDragStart?(event: MouseEvent, idea: Idea): void;
  /** Panel: the mouse button went down on an attachment marker of a card. */
  onAttachmentDragStart?(event: MouseEvent, idea: Idea, attachment: Attachment): void;
}

/**
 * What a click, right-click or drag on a card does: open it, tick it while
 * selecting, drag an idea onto another to merge them (in the library window),
 * or hand the drag to the canvas (in its sidebar).
 */
export function useCardHandlers(options: CardHandlersOptions): CardHandlers {
  const { store, panel } = options;

  const toggleTick = useCallback(
    (id: string) => {
      const { ticked, tickOrder } = store.marks.get();
      const next = new Set(ticked);
      if (next.has(id)) {
        next.delete(id);
        store.mark({ ticked: next });
      } else {
        next.add(id);
        store.mark({ ticked: next, tickOrder: [...tickOrder.filter((other) => other !== id), id] });
      }
    },
    [store],
  );

  const mergeDrag = usePointerDrag<Idea>(
    {
      onStart: (source, point) => store.drag.set({ source, x: point.x, y: point.y, targetId: null }),
      onMove: (source, point) => {
        const over = ideaIdAt(point.x, point.y);
        store.drag.set({ source, x: point.x, y: point.y, targetId: over !== source.id ? over : null });
      },
      onDrop: (source, point) => {
        store.drag.set(null);
        const over = ideaIdAt(point.x, point.y);
        // Released on its own card: still a click.
        if (over === source.id) return options.openIdea(source);
        const target = findIdea(store.list.get().entries, over);
        if (target) options.onMerge({ target, sources: [source] });
      },
      onCancel: () => store.drag.set(null),
    },
    MERGE_DRAG_PX,
  );

  // Card handlers stay the same function for the life of the view, so a reload redraws only changed cards.
  const latest = useLatest({ options, panel, mergeDrag, toggleTick });
  const handlers = useMemo<CardHandlers>(
    () => ({
      onMouseDown: (event, idea) => {
        const now = latest.current;
        if (now.panel) return now.options.onIdeaDragStart?.(event, idea);
        if (store.marks.get().selecting || (event.target as Element).closest('button, input, textarea')) return;
        now.mergeDrag.begin(event, idea);
      },
      onClick: (_event, idea) => {
        const now = latest.current;
        const marks = store.marks.get();
        if (marks.selecting) now.toggleTick(idea.id);
        else if (now.panel) store.mark({ expandedId: marks.expandedId === idea.id ? null : idea.id });
        else now.options.openIdea(idea);
      },
      onContextMenu: (event, idea) => {
        event.preventDefault();
        latest.current.options.onMenu({
          x: event.clientX,
          y: event.clientY,
          entry: { kind: 'idea', id: idea.id, idea },
        });
      },
      onChipMouseDown: (event, idea, attachment) => {
        const now = latest.current;
        if (now.panel) now.options.onAttachmentDragStart?.(event, idea, attachment);
      },
      onChipClick: (_event, _idea, attachment) => {
        if (latest.current.panel && attachment.kind === 'image' && attachment.local_path) {
          latest.current.options.onViewImage(attachment.local_path);
        }
      },
      onCanvasClick: (canvas) => {
        if (store.marks.get().selecting) latest.current.toggleTick(canvas.id);
        else void latest.current.options.openCanvas(canvas);
      },
      onCanvasMenu: (event, canvas) => {
        event.preventDefault();
        if (store.marks.get().selecting) return;
        latest.current.options.onMenu({
          x: event.clientX,
          y: event.clientY,
          entry: { kind: 'canvas', id: canvas.id, canvas },
        });
      },
      onCanvasRename: (canvas, value) => latest.current.options.renameCanvas(canvas, value),
    }),
    [latest, store],
  );
  return panel ? handlers : { ...handlers, onChipMouseDown: undefined, onChipClick: undefined };
}
