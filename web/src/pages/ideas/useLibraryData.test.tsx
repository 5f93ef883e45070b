import { act, cleanup, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Idea } from '../../bridge';
import { installFakeHost, type FakeHost } from '../../bridge/fakeHost';
import { createLibraryStore } from './libraryStore';
import { useLibraryData, type LoadParams } from './useLibraryData';

let host: FakeHost;
let ideas: Idea[];
// Answers of idea_list wait here until the test lets them go.
let pending: Array<() => void>;

const idea = (id: string): Idea => ({
  id,
  title: id,
  content: '',
  tags: [],
  created_at: '2024-01-01T10:00:00+08:00',
  updated_at: '2024-01-01T10:00:00+08:00',
  attachments: [],
});
const params: LoadParams = { query: '', sort: 'created_desc', filter: 'idea' };

beforeEach(() => {
  ideas = [idea('a')];
  pending = [];
  host = installFakeHost(window, {
    label: 'inspiration-main',
    handlers: {
      idea_list: () => {
        const answer = [...ideas];
        return new Promise((resolve) => pending.push(() => resolve(answer)));
      },
      canvas_list: () => [],
    },
  });
});
afterEach(() => {
  cleanup();
  host.uninstall();
});

// The calls sent so far reach the fake host (it answers on a later turn).
const turn = () => act(() => new Promise<void>((resolve) => setTimeout(resolve, 0)));
async function answerAll() {
  await turn();
  while (pending.length) {
    pending.splice(0).forEach((answer) => answer());
    await turn();
  }
  await act(() => host.settle());
}

describe('library data', () => {
  it('reads the list once per change: the reply of the change joins the load its event started', async () => {
    const store = createLibraryStore();
    const { result } = renderHook(() => useLibraryData(store, () => params, true));
    await answerAll();
    const before = host.callsOf('idea_list').length;

    // The host sends the event before the reply of the call that made the change.
    ideas = [idea('b'), idea('a')];
    let reloaded: Promise<unknown> = Promise.resolve();
    act(() => {
      host.emit('inspiration:store:changed', { kind: 'idea' });
      reloaded = result.current.loadNow(params);
    });
    await answerAll();
    await act(() => reloaded);
    expect(host.callsOf('idea_list').length - before).toBe(1);
    expect(store.list.get().entries.map((entry) => entry.id)).toEqual(['b', 'a']);
  });

  it('does not join a load that went out before the change', async () => {
    const store = createLibraryStore();
    const { result } = renderHook(() => useLibraryData(store, () => params, true));
    await answerAll();
    const before = host.callsOf('idea_list').length;
    act(() => void result.current.loadNow(params));
    await turn();
    ideas = [idea('c')];
    act(() => host.emit('inspiration:store:changed', { kind: 'idea' }));
    await answerAll();
    expect(host.callsOf('idea_list').length - before).toBe(2);
    expect(store.list.get().entries.map((entry) => entry.id)).toEqual(['c']);
  });
});
