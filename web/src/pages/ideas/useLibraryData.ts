import { useCallback, useLayoutEffect, useMemo, useRef } from 'react';
import { inspirationApi } from '../../bridge';
import { useLatest } from '../../components';
import {
  SEARCH_DEBOUNCE_MS,
  buildEntries,
  canvasMatches,
  keepUnchanged,
  type CanvasSummary,
  type Idea,
  type LibraryEntry,
  type SortOrder,
  type TypeFilter,
} from './libraryEntries';
import type { LibraryStore } from './libraryStore';

export interface LoadParams {
  query: string;
  sort: SortOrder;
  filter: TypeFilter;
}

export interface LibraryData {
  /**
   * Loads now; resolves with the entries once this load (and no later one) answered.
   * A load of the same list already asked for since the host's last change is joined:
   * a change's event starts the load, and the reply of the call that made it finds it running.
   */
  loadNow(params: LoadParams): Promise<LibraryEntry[] | null>;
  /** Loads after the search pause; changes closer together than that cause one load. */
  loadSoon(params: LoadParams): void;
  replaceIdea(idea: Idea): void;
  setEntries(update: (entries: LibraryEntry[]) => LibraryEntry[]): void;
}

export async function fetchEntries({ query, sort, filter }: LoadParams, ideasOnly = false) {
  let failed = false;
  const fail = () => {
    failed = true;
    return [];
  };
  const [ideas, canvases] = await Promise.all([
    filter === 'canvas' ? [] : inspirationApi.ideaList(query).catch(fail),
    ideasOnly || filter === 'idea' ? [] : inspirationApi.canvasList().then((list) => list as CanvasSummary[], fail),
  ]);
  const entries = buildEntries(
    ideas,
    canvases.filter((canvas) => canvasMatches(canvas, query)),
    sort,
  );
  return { entries, failed };
}

/** Keeps the store's entries loaded and current with the host's store events; only the newest load's answer is taken. */
export function useLibraryData(store: LibraryStore, current: () => LoadParams, ideasOnly = false): LibraryData {
  const number = useRef(0);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  // Host changes seen, and the load running now: a load asked for again with the
  // same list and no change since it went out is joined instead of sent twice.
  const changes = useRef(0);
  const running = useRef<{ key: string; changes: number; number: number; done: Promise<LibraryEntry[] | null> } | null>(
    null,
  );

  const load = useCallback(
    async (params: LoadParams, mine: number) => {
      const answer = await fetchEntries(params, ideasOnly);
      if (mine !== number.current) return null;
      const entries = keepUnchanged(store.list.get().entries, answer.entries);
      store.list.set({ entries, loaded: true, failed: answer.failed });
      // The editor closes by itself when its idea is gone from a loaded list.
      const { editorId } = store.marks.get();
      if (editorId !== null && !answer.entries.some((entry) => entry.kind === 'idea' && entry.id === editorId)) {
        store.mark({ editorId: null });
      }
      return entries;
    },
    [store, ideasOnly],
  );

  const loadNow = useCallback(
    (params: LoadParams) => {
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = null;
      const key = JSON.stringify([params.query, params.sort, params.filter]);
      const now = running.current;
      if (now && now.key === key && now.changes === changes.current && now.number === number.current) return now.done;
      const mine = ++number.current;
      const done = load(params, mine);
      running.current = { key, changes: changes.current, number: mine, done };
      const forget = () => {
        if (running.current?.number === mine) running.current = null;
      };
      done.then(forget, forget);
      return done;
    },
    [load],
  );

  const loadSoon = useCallback(
    (params: LoadParams) => {
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = setTimeout(() => {
        timer.current = null;
        void loadNow(params);
      }, SEARCH_DEBOUNCE_MS);
    },
    [loadNow],
  );

  const currentRef = useLatest(current);
  // Asked for as soon as the view is in the DOM, not after the page's first
  // layout and paint, which passive effects wait behind on a busy thread.
  useLayoutEffect(() => {
    void loadNow({ ...currentRef.current(), query: '' });
    const stop = inspirationApi.onStoreChanged(() => {
      changes.current++;
      void loadNow(currentRef.current());
    });
    return () => {
      stop();
      if (timer.current !== null) clearTimeout(timer.current);
    };
  }, [loadNow, currentRef]);

  return useMemo(() => {
    const setEntries = (update: (entries: LibraryEntry[]) => LibraryEntry[]) => {
      const list = store.list.get();
      store.list.set({ ...list, entries: update(list.entries) });
    };
    const replaceIdea = (idea: Idea) =>
      setEntries((entries) =>
        entries.map((entry) =>
          entry.kind === 'idea' && entry.id === idea.id ? { kind: 'idea', id: idea.id, idea } : entry,
        ),
      );
    return { loadNow, loadSoon, replaceIdea, setEntries };
  }, [store, loadNow, loadSoon]);
}
