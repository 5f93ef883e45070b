import type { InspirationApi } from '../../bridge';
import { errorToText, InspirationEvents } from '../../bridge';

import { attachmentTitleFromPath, batchTitle } from './naming';

// Files queued by the file manager's entry or "--idea-add", filed by the main
// window's page and announced to the library window.

export const ANNOUNCE_WAIT_MS = 700;
export const BUSY_RETRY_MS = 400;
export const LIBRARY_WINDOW = 'inspiration-main';

type Api = Pick<
  InspirationApi,
  'takeExternalFiles' | 'pathIsDir' | 'ideaExternalRoute' | 'attachmentAddFiles' | 'ideaCreateComposite'
>;
type EmitTo = (target: string, event: string, payload: unknown) => Promise<unknown>;

export async function runHandOver(api: Api, emitTo: EmitTo): Promise<void> {
  const queued = await api.takeExternalFiles().catch(() => [] as string[]);
  if (queued.length === 0) return;
  const paths: string[] = [];
  for (const path of queued) if (!(await api.pathIsDir(path).catch(() => false))) paths.push(path);
  if (paths.length === 0) return;
  let payload: { count: number; error?: string };
  try {
    const target = await api.ideaExternalRoute();
    if (target) await api.attachmentAddFiles(target, paths);
    else
      await api.ideaCreateComposite(paths.length === 1 ? attachmentTitleFromPath(paths[0]) : batchTitle(), '', paths);
    payload = { count: paths.length };
  } catch (error) {
    payload = { count: 0, error: errorToText(error) };
  }
  await emitTo(LIBRARY_WINDOW, InspirationEvents.externalAdded, payload).catch(() => undefined);
}

export interface HandOverScheduler {
  /** Runs now (first show) or after the wait (an announcement). */
  runNow(): void;
  announce(): void;
  dispose(): void;
}

/** One busy flag and one wait timer, so bursts of announcements cause one run. */
export function createHandOverScheduler(run: () => Promise<void>): HandOverScheduler {
  let busy = false;
  let timer: ReturnType<typeof setTimeout> | null = null;
  const wait = (ms: number) => {
    if (timer !== null) clearTimeout(timer);
    timer = setTimeout(() => {
      timer = null;
      attempt();
    }, ms);
  };
  const attempt = () => {
    if (busy) {
      wait(BUSY_RETRY_MS);
      return;
    }
    busy = true;
    run()
      .catch(() => undefined)
      .finally(() => {
        busy = false;
      });
  };
  return {
    runNow: attempt,
    announce: () => wait(ANNOUNCE_WAIT_MS),
    dispose: () => {
      if (timer !== null) clearTimeout(timer);
      timer = null;
    },
  };
}
