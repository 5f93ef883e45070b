import { inspirationApi } from '../../bridge';
import type { CanvasSummary, Idea } from './libraryEntries';

/** The library's whole list, asked for as its page starts, while the page's own code is still coming in. */
export interface EarlyList {
  ideas: Promise<Idea[]>;
  canvases: Promise<CanvasSummary[]>;
}

let early: EarlyList | null = null;
let stopWatching: (() => void) | null = null;

function drop() {
  stopWatching?.();
  stopWatching = null;
  early = null;
}

/** Asks for the whole list (ideas and canvases) now; the library's first load takes the answers. */
export function askLibraryListEarly(): void {
  drop();
  const ideas = inspirationApi.ideaList('');
  const canvases = inspirationApi.canvasList().then((list) => list as CanvasSummary[]);
  // The load that takes them sees a failure; one never taken is no error.
  ideas.catch(() => undefined);
  canvases.catch(() => undefined);
  early = { ideas, canvases };
  // A change before the page takes the list may have come after its answer.
  stopWatching = inspirationApi.onStoreChanged(drop);
}

/** The list asked for early, once, unless the store changed since. */
export function takeEarlyList(): EarlyList | null {
  const list = early;
  drop();
  return list;
}
