import { useCallback, useEffect, useRef, useState } from 'react';
import { FLASH_MS } from './libraryEntries';
import type { LibraryStore } from './libraryStore';

/** An idea's card lit for a moment and scrolled into view (a new, located or merged idea). */
export function useLibraryFlash(store: LibraryStore) {
  // A new request each time, so the same idea flashed twice is scrolled to twice.
  const [reveal, setReveal] = useState<{ key: string } | null>(null);
  const flashTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const flash = useCallback(
    (id: string) => {
      store.mark({ flashId: id });
      setReveal({ key: id });
      if (flashTimer.current !== null) clearTimeout(flashTimer.current);
      flashTimer.current = setTimeout(() => store.mark({ flashId: null }), FLASH_MS);
    },
    [store],
  );
  useEffect(() => () => void (flashTimer.current !== null && clearTimeout(flashTimer.current)), []);

  return { reveal, flash };
}
