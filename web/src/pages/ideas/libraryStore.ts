import { createContext, createElement, useContext, type ReactNode } from 'react';
import { sameItems, type Equal } from '../../model/store';
import { createSlice, type Slice } from '../../model/store/slice';
import { useSelect } from '../../model/store/useSelect';
import type { Idea, LibraryEntry } from './libraryEntries';

/** The entries of the last load. */
export interface LibraryList {
  entries: LibraryEntry[];
  loaded: boolean;
  failed: boolean;
}

/** Which cards are marked: selection, editor, flash, batch ticks, the drop target. */
export interface LibraryMarks {
  selectedId: string | null;
  editorId: string | null;
  flashId: string | null;
  dropTargetId: string | null;
  expandedId: string | null;
  renamingId: string | null;
  selecting: boolean;
  ticked: ReadonlySet<string>;
  /** Ticked ids, oldest tick first. */
  tickOrder: readonly string[];
}

/** A merge drag on its way: the ghost's place and the card under it. */
export interface MergeDrag {
  source: Idea;
  x: number;
  y: number;
  targetId: string | null;
}

export interface LibraryStore {
  list: Slice<LibraryList>;
  marks: Slice<LibraryMarks>;
  drag: Slice<MergeDrag | null>;
  /** Changes some marks, keeping the others. */
  mark(patch: Partial<LibraryMarks>): void;
}

const NO_TICKS: ReadonlySet<string> = new Set();

export function createLibraryStore(): LibraryStore {
  const list = createSlice<LibraryList>({ entries: [], loaded: false, failed: false });
  const marks = createSlice<LibraryMarks>({
    selectedId: null,
    editorId: null,
    flashId: null,
    dropTargetId: null,
    expandedId: null,
    renamingId: null,
    selecting: false,
    ticked: NO_TICKS,
    tickOrder: [],
  });
  const drag = createSlice<MergeDrag | null>(null);
  return {
    list,
    marks,
    drag,
    mark(patch) {
      const current = marks.get();
      if (Object.entries(patch).every(([key, value]) => Object.is(current[key as keyof LibraryMarks], value))) return;
      marks.set({ ...current, ...patch });
    },
  };
}

/** The marks that leave batch selection with nothing ticked. */
export const NOT_SELECTING: Partial<LibraryMarks> = { selecting: false, ticked: NO_TICKS, tickOrder: [] };

const StoreContext = createContext<LibraryStore | null>(null);

export function LibraryStoreProvider({ store, children }: { store: LibraryStore; children: ReactNode }) {
  return createElement(StoreContext.Provider, { value: store }, children);
}

export function useLibraryStore(): LibraryStore {
  const store = useContext(StoreContext);
  if (!store) throw new Error('useLibraryStore outside LibraryStoreProvider');
  return store;
}

export function useLibraryList<S>(select: (list: LibraryList) => S, equal?: Equal<S>): S {
  return useSelect(useLibraryStore().list, select, equal);
}

export function useMarks<S>(select: (marks: LibraryMarks) => S, equal?: Equal<S>): S {
  return useSelect(useLibraryStore().marks, select, equal);
}

export function useMergeDrag<S>(select: (drag: MergeDrag | null) => S, equal?: Equal<S>): S {
  return useSelect(useLibraryStore().drag, select, equal);
}

const sameFlags = (a: readonly boolean[], b: readonly boolean[]) => sameItems(a, b);

/** The look of one idea card; only the cards whose marks changed redraw. */
export function useIdeaCardMarks(id: string) {
  const [flashing, selected, dropTarget, expanded, tickable, ticked] = useMarks(
    (marks) => [
      marks.flashId === id,
      marks.selectedId === id,
      marks.dropTargetId === id,
      marks.expandedId === id,
      marks.selecting,
      marks.ticked.has(id),
    ],
    sameFlags,
  );
  const [mergeTarget, dragging] = useMergeDrag((drag) => [drag?.targetId === id, drag?.source.id === id], sameFlags);
  return { flashing, selected, dropTarget, expanded, tickable, ticked, mergeTarget, dragging };
}

/** The tick and rename state of one canvas card. */
export function useCanvasCardMarks(id: string) {
  const [tickable, ticked, renaming] = useMarks(
    (marks) => [marks.selecting, marks.ticked.has(id), marks.renamingId === id],
    sameFlags,
  );
  return { tickable, ticked, renaming };
}
