import { useEffect, useState } from 'react';
import { inspirationApi, lumbrook } from '../../bridge';
import type { LibraryStore } from './libraryStore';

/** The quick-capture shortcut as the settings hold it, for the empty library's hint. */
export function useQuickCaptureHotkey(): string {
  const [hotkey, setHotkey] = useState('alt+c');
  useEffect(() => {
    const read = (settings: unknown) => {
      const combo = (settings as { hotkey_quick?: unknown } | null)?.hotkey_quick;
      if (typeof combo === 'string' && combo) setHotkey(combo);
    };
    lumbrook.getSettings().then(read, () => undefined);
    return lumbrook.onSettingsChanged(read);
  }, []);
  return hotkey;
}

/** Tells the host which idea is selected: it files external files into it while this window shows. */
export function useSelectionReport(store: LibraryStore, enabled: boolean): void {
  useEffect(() => {
    if (!enabled) return undefined;
    let reported: string | null | undefined;
    const report = () => {
      const { selectedId } = store.marks.get();
      if (selectedId === reported) return;
      reported = selectedId;
      inspirationApi.ideaReportSelection(selectedId).catch(() => undefined);
    };
    report();
    return store.marks.subscribe(report);
  }, [store, enabled]);
}
