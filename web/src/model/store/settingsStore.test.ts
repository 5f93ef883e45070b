import { describe, expect, it } from 'vitest';
import { SETTINGS_DEFAULTS } from '../settings';
import { createSettingsStore } from './settingsStore';

/** A source whose answers and events the test gives by hand. */
function manualSource() {
  const answers: { resolve: (record: unknown) => void; reject: (error: unknown) => void }[] = [];
  const listeners = new Set<(record: unknown) => void>();
  return {
    answers,
    listeners,
    send: (record: unknown) => listeners.forEach((listener) => listener(record)),
    source: {
      getSettings: () => new Promise<unknown>((resolve, reject) => answers.push({ resolve, reject })),
      onSettingsChanged: (listener: (record: unknown) => void) => {
        listeners.add(listener);
        return () => void listeners.delete(listener);
      },
    },
  };
}

describe('settings store', () => {
  it('gives the defaults until a record arrives, and lets an event win over an older answer', async () => {
    const { answers, send, source } = manualSource();
    const store = createSettingsStore(source);
    const stop = store.follow();
    expect(store.settings.get()).toEqual(SETTINGS_DEFAULTS);
    expect(store.heard.get()).toBe(false);

    send({ theme: 'dark' });
    answers[0].resolve({ theme: 'light', opacity: 0.3 });
    await store.ready();
    expect(store.settings.get()).toEqual({ ...SETTINGS_DEFAULTS, theme: 'dark' });
    expect(store.heard.get()).toBe(true);
    stop();
  });

  it('asks once for all its followers, and forgets what it heard when the last one stops', async () => {
    const { answers, listeners, source } = manualSource();
    const store = createSettingsStore(source);
    const first = store.follow();
    const second = store.follow();
    expect(answers).toHaveLength(1);
    answers[0].resolve({ opacity: 0.9 });
    await store.ready();
    first();
    first();
    expect(store.settings.get().opacity).toBe(0.9);
    second();
    expect(listeners.size).toBe(0);
    expect(store.settings.get()).toEqual(SETTINGS_DEFAULTS);
    expect(store.heard.get()).toBe(false);

    // A new follower asks again; an answer to a following that ended changes nothing.
    store.follow()();
    store.follow();
    expect(answers).toHaveLength(3);
    answers[2].resolve({ opacity: 0.4 });
    await store.ready();
    answers[1].resolve({ opacity: 0.2 });
    await Promise.resolve();
    expect(store.settings.get().opacity).toBe(0.4);
  });

  it('keeps the defaults when the record cannot be read, and says so to whoever waits', async () => {
    const { answers, source } = manualSource();
    const store = createSettingsStore(source);
    store.follow();
    answers[0].reject('数据库不可用');
    await expect(store.ready()).rejects.toBe('数据库不可用');
    expect(store.settings.get()).toEqual(SETTINGS_DEFAULTS);
    expect(store.heard.get()).toBe(false);
  });

  it('takes the reply to a change as the record', () => {
    const store = createSettingsStore(manualSource().source);
    store.apply({ theme: 'skin:ocean' });
    expect(store.settings.get().theme).toBe('skin:ocean');
    expect(store.heard.get()).toBe(true);
  });
});
