import { useCallback, useEffect, useRef, useState } from 'react';
import { FLASH_MS } from './libraryEntries';
import type { LibraryStore } from './libraryStore';

/** An idea's card lit for a moment and scrolled into view (a new, located or merged idea). */
export function useLibraryFlash(store: LibraryStore) {
  const [reveal, setReveal] = useState<string | null>(null);
  const flashTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const flash = useCallback(
    (id: string, scroll = true) => {
      store.mark({ flashId: id });
      setReveal(id);
      if (flashTimer.current !== null) clearTimeout(flashTimer.current);
      flashTimer.current = setTimeout(() => store.mark({ flashId: null }), FLASH_MS);
      if (!scroll) return;
      setTimeout(
        () =>
          Array.from(document.querySelectorAll<HTMLElement>('[data-idea-id]'))
            .find((element) => element.dataset.ideaId === id)
            ?.scrollIntoView?.({ block: 'nearest', behavior: 'smooth' }),
        30,
      );
    },
    [store],
  );
  useEffect(() => () => void (flashTimer.current !== null && clearTimeout(flashTimer.current)), []);

  return { reveal, flash };
}
