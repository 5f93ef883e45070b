import { act, cleanup, render, screen } from '@testing-library/react';
import { useLayoutEffect } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { FakeHost } from '../../bridge/fakeHost';
import { applyLanguageSetting } from '../../i18n/translate';
import type { TaskActions } from '../actions';
import { installTaskHost, type TaskHostState } from '../testing/fakeTaskHost';
import { makeTask } from '../testing/taskFixtures';
import { buildStoreValue, FixedStoreProvider } from './FixedStoreProvider';
import {
  useFolders,
  useMode,
  useSetting,
  useShowToast,
  useStore,
  useTasks,
  useToast,
  useViews,
  USE_STORE_OUTSIDE,
} from './hooks';
import { StoreProvider } from './StoreProvider';

let host: FakeHost;
let state: TaskHostState;
const renders: Record<string, number> = {};

function counted(name: string, use: () => unknown) {
  return function Probe() {
    const value = use();
    renders[name] = (renders[name] ?? 0) + 1;
    return <span data-testid={name}>{JSON.stringify(value)}</span>;
  };
}

const probes = {
  tasks: counted('tasks', () => useTasks().map((task) => task.id)),
  today: counted('today', () => useViews((views) => views.todayTasks.map((task) => task.title))),
  folders: counted('folders', () => useFolders().length),
  mode: counted('mode', useMode),
  theme: counted('theme', () => useSetting('theme')),
  toast: counted('toast', () => useToast()?.text ?? null),
};
let showToast: (text: string) => void = () => undefined;
function ToastButton() {
  const show = useShowToast();
  useLayoutEffect(() => {
    showToast = show;
  });
  return null;
}

beforeEach(() => {
  applyLanguageSetting('zh');
  ({ host, state } = installTaskHost({ settings: { language: 'zh', theme: 'light', opacity: 0.6 } }));
  for (const name of Object.keys(renders)) delete renders[name];
});
afterEach(() => {
  cleanup();
  host.uninstall();
  vi.restoreAllMocks();
});

describe('slices', () => {
  const today = new Date();
  const todayText = `${today.getFullYear()}-${String(today.getMonth() + 1).padStart(2, '0')}-${String(today.getDate()).padStart(2, '0')}`;

  // Each change redraws the consumers of what it changed, and no one else.
  const cases: [string, () => void, string[]][] = [
    [
      'tasks:updated',
      () =>
        host.emit('tasks:updated', { tasks: [makeTask({ id: 'n', title: 'N', due_date: todayText })], exceptions: [] }),
      ['tasks', 'today'],
    ],
    [
      'folders:updated',
      () => host.emit('folders:updated', { folders: [{ id: 1, name: 'F', category: 'work', parent_id: null }] }),
      ['folders'],
    ],
    ['mode:changed', () => host.emit('mode:changed', 'expanded'), ['mode']],
    ['settings:changed, theme', () => host.emit('settings:changed', { ...state.settings, theme: 'dark' }), ['theme']],
    ['settings:changed, another key', () => host.emit('settings:changed', { ...state.settings, opacity: 0.9 }), []],
    ['settings:changed, same content', () => host.emit('settings:changed', { ...state.settings }), []],
    ['a toast', () => showToast('hello'), ['toast']],
  ];

  it.each(cases)('%s redraws only its consumers', async (_, change, redrawn) => {
    render(
      <StoreProvider>
        {Object.entries(probes).map(([name, Probe]) => (
          <Probe key={name} />
        ))}
        <ToastButton />
      </StoreProvider>,
    );
    await act(() => host.settle());
    const before = { ...renders };
    act(change);
    const changed = Object.keys(probes).filter((name) => renders[name] !== before[name]);
    expect(changed).toEqual(redrawn);
  });
});

describe('fixed store', () => {
  it('gives its components the value it was made from and asks the host nothing', () => {
    const value = buildStoreValue({
      tasks: [makeTask({ id: 'a', title: 'A', due_date: '2025-06-02' })],
      settings: { theme: 'dark' },
      mode: 'expanded',
      today: '2025-06-02',
      actions: {} as TaskActions,
    });
    let seen: ReturnType<typeof useStore> | null = null;
    function Whole() {
      const value = useStore();
      useLayoutEffect(() => {
        seen = value;
      });
      return null;
    }
    render(
      <FixedStoreProvider value={value}>
        <probes.today />
        <probes.mode />
        <probes.theme />
        <Whole />
      </FixedStoreProvider>,
    );
    expect(screen.getByTestId('today').textContent).toBe('["A"]');
    expect(screen.getByTestId('mode').textContent).toBe('"expanded"');
    expect(screen.getByTestId('theme').textContent).toBe('"dark"');
    expect(seen).toEqual(value);
    expect(host.calls).toEqual([]);
  });

  it('is required around every selector hook', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => render(<probes.mode />)).toThrow(USE_STORE_OUTSIDE);
  });
});
