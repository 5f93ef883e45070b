import { useEffect } from 'react';
import { emitTo, inspirationApi } from '../../bridge';
import { createHandOverScheduler, runHandOver, type HandOverScheduler } from './externalHandOver';

// One busy flag and wait timer per page, whatever mounts and unmounts.
let scheduler: HandOverScheduler | null = null;
let started = false;

function pageScheduler(): HandOverScheduler {
  scheduler ??= createHandOverScheduler(() => runHandOver(inspirationApi, emitTo));
  return scheduler;
}

/** The main window files what the file manager or "--idea-add" queued: once at start, then on each announcement. */
export function useExternalFilesHandOver(): void {
  useEffect(() => {
    const handOver = pageScheduler();
    if (!started) {
      started = true;
      handOver.runNow();
    }
    return inspirationApi.onExternalFiles(() => handOver.announce());
  }, []);
}
