import { act, cleanup, render, screen } from '@testing-library/react';
import { useLayoutEffect } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { FakeHost } from '../../bridge/fakeHost';
import { allRows } from '../../i18n/dictionaries';
import { applyLanguageSetting } from '../../i18n/translate';
import { CELEBRATIONS } from '../celebration';
import { shiftDate, todayText } from '../dates';
import { HOLIDAY_NAMES } from '../holidays';
import { installTaskHost, type TaskHostState } from '../testing/fakeTaskHost';
import { makeException, makeTask } from '../testing/taskFixtures';
import { useStore, useToast } from './hooks';
import { TOAST_MS } from './liveStore';
import { StoreProvider } from './StoreProvider';
import type { StoreValue } from './taskStore';

let host: FakeHost;
let state: TaskHostState;
let store: StoreValue;

function Probe() {
  const value = useStore();
  useLayoutEffect(() => {
    store = value;
  });
  const toast = useToast();
  return <div data-testid="toast-probe">{toast?.text ?? ''}</div>;
}

async function mount() {
  render(
    <StoreProvider>
      <Probe />
    </StoreProvider>,
  );
  await act(() => host.settle());
}

beforeEach(() => {
  applyLanguageSetting('zh');
  ({ host, state } = installTaskHost());
});
afterEach(() => {
  cleanup();
  host.uninstall();
  vi.useRealTimers();
});

describe('first load and events', () => {
  it('keeps the lists of events that arrived while the first load was out', async () => {
    let answer!: (value: unknown) => void;
    host.handle('list_tasks', () => new Promise((resolve) => (answer = resolve)));
    render(
      <StoreProvider>
        <Probe />
      </StoreProvider>,
    );
    expect(store.loaded).toBe(false);
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'));
    const fromEvent = [makeTask({ id: 'from-event', title: 'new' })];
    act(() => {
      host.emit('tasks:updated', { tasks: [], exceptions: [] });
      host.emit('tasks:updated', { tasks: fromEvent, exceptions: [] });
    });
    await act(async () => {
      answer({ tasks: [makeTask({ id: 'stale' })], exceptions: [] });
      await host.settle();
    });
    expect(store.loaded).toBe(true);
    expect(store.tasks.map((task) => task.id)).toEqual(['from-event']);
  });

  it('keeps the records an event repeats unchanged, so only changed rows redraw', async () => {
    const series = makeTask({ id: 's', repeat_type: 'daily', attachments: [] });
    state.tasks = [makeTask({ id: 'a' }), makeTask({ id: 'b', remind_times: ['09:00'] }), series];
    state.exceptions = [makeException('s', '2025-06-01', { is_done: true })];
    await mount();
    const before = store;
    // Every event is a fresh copy of the whole payload, as the channel's JSON gives it.
    const fresh = (value: unknown) => JSON.parse(JSON.stringify(value)) as unknown;
    act(() => host.emit('tasks:updated', fresh({ tasks: state.tasks, exceptions: state.exceptions })));
    expect(store.tasks).toBe(before.tasks);
    expect(store.exceptions).toBe(before.exceptions);

    const renamed = { ...state.tasks[1], title: 'renamed' };
    act(() =>
      host.emit('tasks:updated', fresh({ tasks: [state.tasks[0], renamed, series], exceptions: state.exceptions })),
    );
    expect(store.tasks[0]).toBe(before.tasks[0]);
    expect(store.tasks[1]).not.toBe(before.tasks[1]);
    expect(store.tasks[1].title).toBe('renamed');
    expect(store.tasks[2]).toBe(before.tasks[2]);
    expect(store.exceptions).toBe(before.exceptions);

    // A changed list inside a record, a reordering and a removal are changes too.
    const retimed = { ...renamed, remind_times: ['10:00'] };
    act(() => host.emit('tasks:updated', fresh({ tasks: [retimed, state.tasks[0]], exceptions: [] })));
    expect(store.tasks.map((task) => [task.id, task.remind_times])).toEqual([
      ['b', ['10:00']],
      ['a', null],
    ]);
    expect(store.tasks[1]).toBe(before.tasks[0]);
    expect(store.exceptions).toEqual([]);
  });

  it("keeps today's occurrences and lists through a change that does not reach them", async () => {
    const today = todayText();
    const series = makeTask({ id: 's', title: 'Run', due_date: '2025-01-01', repeat_type: 'daily' });
    const later = makeTask({ id: 'later', due_date: shiftDate(today, 40) });
    state.tasks = [series, makeTask({ id: 'now', due_date: today }), later];
    await mount();
    const before = store;
    const fresh = (value: unknown) => JSON.parse(JSON.stringify(value)) as unknown;
    act(() =>
      host.emit(
        'tasks:updated',
        fresh({ tasks: [series, state.tasks[1], { ...later, title: 'moved on' }], exceptions: [] }),
      ),
    );
    expect(store.instances.byDate.get(today)).toBe(before.instances.byDate.get(today));
    expect(store.todayAll).toBe(before.todayAll);
    expect(store.instances.byDate.get(shiftDate(today, 40))?.find((task) => task.id === 'later')?.title).toBe(
      'moved on',
    );

    // Ticking today's occurrence is an exception: the day is made again with it.
    const ticked = makeException('s', today, { is_done: true });
    act(() => host.emit('tasks:updated', fresh({ tasks: store.tasks, exceptions: [ticked] })));
    const occurrence = store.instances.byDate.get(today)?.find((task) => task.id.startsWith('s~'));
    expect(occurrence?.is_completed).toBe(true);
    expect(store.todayAll).not.toBe(before.todayAll);
  });

  it('drops the whole first load when a request fails, then fills in from events', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    state.tasks = [makeTask({ id: 'never-shown' })];
    host.handle('get_mode', () => {
      throw '读取失败';
    });
    await mount();
    expect(store.loaded).toBe(true);
    expect(store.tasks).toEqual([]);
    expect(error).toHaveBeenCalledWith('初始数据加载失败', '读取失败');
    act(() => host.emit('settings:changed', { theme: 'dark', focus_high_only: true }));
    expect(store.settings).toMatchObject({ theme: 'dark', focus_high_only: true, dock: 'right' });
  });

  it('does not replace settings that are equal in content', async () => {
    await mount();
    const before = store.settings;
    act(() => host.emit('settings:changed', { ...state.settings }));
    expect(store.settings).toBe(before);
  });
});

describe('docked state', () => {
  it('lets "win:dock" win over an older answer, and asks again when a resize does not fit', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    let answer!: (value: unknown) => void;
    host.handle('get_dock_state', () => new Promise((resolve) => (answer = resolve)));
    render(
      <StoreProvider>
        <Probe />
      </StoreProvider>,
    );
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'));
    act(() => host.emit('win:dock', { hidden: true }));
    await act(async () => {
      answer(false);
      await host.settle();
    });
    expect(store.dockHidden).toBe(true);

    // Believed docked, but the window is as wide as the widget: ask at once, and 300 ms later.
    host.handle('get_dock_state', () => false);
    const asked = host.callsOf('get_dock_state').length;
    act(() => host.emit('window:resized', { width: window.innerWidth, height: 600 }));
    await act(() => host.settle());
    expect(host.callsOf('get_dock_state').length - asked).toBe(1);
    expect(store.dockHidden).toBe(false);
    act(() => {
      vi.advanceTimersByTime(300);
    });
    await act(() => host.settle());
    expect(host.callsOf('get_dock_state').length - asked).toBe(2);
  });
});

describe('actions', () => {
  it('reads no list back after a change: the lists follow the host’s event', async () => {
    const task = makeTask({ id: 'one', due_date: '2020-01-01' });
    state.tasks = [task];
    state.folders = [{ id: 1, name: '旧', category: 'work', parent_id: null, sort_order: 0, created_at: '' }];
    // The host sends the event before it replies, as the real one does.
    host.handle('toggle_task', ({ completed }) => {
      const changed = { ...task, is_completed: completed === true };
      host.emit('tasks:updated', { tasks: [changed], exceptions: [] });
      return changed;
    });
    host.handle('rename_folder', ({ name }) => {
      host.emit('folders:updated', { folders: [{ ...state.folders[0], name }] });
      return null;
    });
    await mount();
    const reads = () => host.callsOf('list_tasks').length + host.callsOf('list_folders').length;
    const readsBefore = reads();
    await act(async () => {
      await store.actions.toggle(task);
      await store.actions.renameFolder(1, '新');
      await host.settle();
    });
    expect(reads() - readsBefore).toBe(0);
    expect(store.tasks.map((shown) => shown.is_completed)).toEqual([true]);
    expect(store.folders.map((folder) => folder.name)).toEqual(['新']);
  });

  it('shows the previous mode again and a toast when the host refuses a switch', async () => {
    await mount();
    host.handle('set_mode', () => {
      throw 'no';
    });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await act(() => store.actions.setMode('expanded'));
    expect(store.mode).toBe('focus');
    expect(screen.getByTestId('toast-probe').textContent).toBe('切换失败，请重试');
  });

  it('acts on today’s occurrence for a series template, and only tells when there is none', async () => {
    const series = makeTask({ id: 'daily', repeat_type: 'daily', due_date: '2020-01-01' });
    const weekly = makeTask({ id: 'never-today', repeat_type: 'weekly', repeat_weekdays: [], due_date: '2020-01-01' });
    state.tasks = [series, weekly];
    host.handle('toggle_occurrence', () => null);
    await mount();
    await act(() => store.actions.toggle(series));
    expect(host.callsOf('toggle_occurrence').map((call) => call.args)).toEqual([
      { id: 'daily', date: store.today, completed: true },
    ]);
    await act(() => store.actions.toggle(weekly));
    expect(host.callsOf('toggle_occurrence')).toHaveLength(1);
    expect(screen.getByTestId('toast-probe').textContent).toBe('今天没有这一次循环，请在日历上操作单次实例');
  });
});

describe('toast', () => {
  it('keeps one toast and gives a newer one its full time', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] });
    await mount();
    const probe = () => screen.getByTestId('toast-probe').textContent;
    act(() => store.showToast('first'));
    act(() => {
      vi.advanceTimersByTime(2000);
    });
    act(() => store.showToast('second'));
    expect(probe()).toBe('second');
    act(() => {
      vi.advanceTimersByTime(TOAST_MS - 1);
    });
    expect(probe()).toBe('second');
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(probe()).toBe('');
  });
});

describe('texts chosen at run time', () => {
  it('have rows in the translation tables', () => {
    const keys = new Set(Object.keys(allRows('Linux')));
    const texts = [...CELEBRATIONS.map((c) => c.text), ...HOLIDAY_NAMES, '工作', '个人', '其他'];
    expect(texts.filter((text) => !keys.has(text))).toEqual([]);
  });
});
