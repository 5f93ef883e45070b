import type { Unlisten } from '../../bridge';
import { withDefaults, type AppSettings } from '../settings';
import { createSlice, sameJson, type ReadableSlice } from './slice';

/** Where a page's settings come from: the host's answer and its "settings:changed". */
export interface SettingsSource {
  getSettings(): Promise<unknown>;
  onSettingsChanged(callback: (settings: unknown) => void): Unlisten;
}

/** The settings of a page: every window and hook of it reads this one copy. */
export interface SettingsStore {
  /** The host's record over the defaults (SETTINGS_DEFAULTS) until the first record arrives. */
  readonly settings: ReadableSlice<AppSettings>;
  /** True once a record came from the host, answered or sent. */
  readonly heard: ReadableSlice<boolean>;
  /** Takes a record the host answered with (the reply to a change). */
  apply(record: unknown): void;
  /** Asks for the record and follows "settings:changed" while anyone follows; returns the stop. */
  follow(): () => void;
  /** The ask of the current following: settles when it is answered, rejects when it failed. */
  ready(): Promise<void>;
}

/**
 * Follows the host's settings while anyone follows. An event always wins over
 * an older answer: an answer is taken only when no event arrived after it was
 * asked for. When the last follower stops, the store forgets what it heard.
 */
export function createSettingsStore(source: SettingsSource): SettingsStore {
  // A record equal in content to the current one does not replace it.
  const settings = createSlice<AppSettings>(withDefaults({}), sameJson);
  const heard = createSlice(false);
  let followers = 0;
  let following: { stop: Unlisten; events: number } | null = null;
  let asked: Promise<void> = Promise.resolve();

  const take = (record: unknown) => {
    settings.set(withDefaults(record));
    heard.set(true);
  };

  function start(): void {
    const current = {
      events: 0,
      stop: source.onSettingsChanged((record) => {
        current.events++;
        take(record);
      }),
    };
    following = current;
    asked = source.getSettings().then((record) => {
      if (following === current && current.events === 0) take(record);
    });
    // A failed ask keeps the defaults; whoever waits on it hears the failure.
    asked.catch(() => undefined);
  }

  function stop(): void {
    following?.stop();
    following = null;
    settings.set(withDefaults({}));
    heard.set(false);
  }

  return {
    settings,
    heard,
    apply: take,
    follow() {
      if (followers++ === 0) start();
      let stopped = false;
      return () => {
        if (stopped) return;
        stopped = true;
        if (--followers === 0) stop();
      };
    },
    ready: () => asked,
  };
}

const stores = new WeakMap<SettingsSource, SettingsStore>();

/** The one settings store of a source: every reader of a page's host shares it. */
export function settingsStoreOf(source: SettingsSource): SettingsStore {
  let store = stores.get(source);
  if (!store) {
    store = createSettingsStore(source);
    stores.set(source, store);
  }
  return store;
}
