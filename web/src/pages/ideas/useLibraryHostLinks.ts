import { useEffect } from 'react';
import { inspirationApi } from '../../bridge';
import { SETTINGS_DEFAULTS, useSettings, type AppSettings } from '../../model';
import type { LibraryStore } from './libraryStore';

const quickCaptureHotkey = ({ hotkey_quick }: AppSettings) =>
  typeof hotkey_quick === 'string' && hotkey_quick ? hotkey_quick : SETTINGS_DEFAULTS.hotkey_quick;

/** The quick-capture shortcut as the settings hold it, for the empty library's hint. */
export function useQuickCaptureHotkey(): string {
  return useSettings(quickCaptureHotkey);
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
