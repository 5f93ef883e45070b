import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../../bridge/fakeHost';
import { applyLanguageSetting } from '../../i18n/translate';
import { ReminderToastPage } from './ReminderToastPage';
import type { ReminderToast } from './reminderToasts';

let host: FakeHost;
let resizeObservers: { callback: ResizeObserverCallback; element: Element }[];

function toast(over: Partial<ReminderToast> = {}): ReminderToast {
  return {
    id: 'task-1',
    title: '交周报',
    due_time: '09:00',
    due_date: '2024-07-10',
    occurrence_date: null,
    priority: 0,
    category: 'work',
    repeat_type: null,
    ...over,
  };
}

async function mount(list: ReminderToast[], settings: Record<string, unknown> = { theme: 'light', opacity: 0.6 }) {
  host.handle('get_settings', () => settings);
  host.handle('get_reminder_toasts', () => list);
  render(<ReminderToastPage label="reminder-toast" />);
  await act(() => host.settle());
}

const cards = () => screen.queryAllByTestId('reminder-toast-card');
const titles = () => cards().map((card) => card.querySelector('.rt-title')?.textContent);
const argsOf = (cmd: string) => host.callsOf(cmd).map((call) => call.args);

async function press(element: Element) {
  fireEvent.click(element);
  await act(() => host.settle());
}

beforeEach(() => {
  applyLanguageSetting('zh');
  host = installFakeHost(window, {
    label: 'reminder-toast',
    handlers: {
      reminder_toast_dismiss: () => null,
      reminder_toast_resize: () => null,
      reminder_toast_clear: () => null,
      toggle_task: () => null,
      toggle_occurrence: () => null,
      snooze_task: () => null,
      snooze_occurrence: () => null,
      open_task_detail: () => null,
      reveal_window: () => null,
    },
  });
  resizeObservers = [];
  vi.stubGlobal(
    'ResizeObserver',
    class {
      constructor(private readonly callback: ResizeObserverCallback) {}
      observe(element: Element) {
        resizeObservers.push({ callback: this.callback, element });
      }
      disconnect() {}
      unobserve() {}
    },
  );
});
afterEach(() => {
  cleanup();
  host.uninstall();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  document.documentElement.removeAttribute('data-theme');
});

describe('reminder toast page', () => {
  it('shows four cards and a line for the rest that reveals the widget', async () => {
    await mount(Array.from({ length: 6 }, (_, i) => toast({ id: `t${i}`, title: `任务 ${i}` })));
    expect(titles()).toEqual(['任务 0', '任务 1', '任务 2', '任务 3']);
    const more = screen.getByText('还有 2 条提醒 · 点击查看');
    expect(more.getAttribute('title')).toBe('唤起挂件查看全部待处理提醒');
    await press(more);
    expect(host.callsOf('reveal_window')).toHaveLength(1);
  });

  it('draws the card: time, list chip, high priority, done and later', async () => {
    await mount([toast({ priority: 2, category: 'personal' })]);
    const card = cards()[0];
    expect(card.getAttribute('role')).toBe('alert');
    expect(card.querySelector('.rt-time')?.textContent).toBe('09:00');
    expect(card.querySelector('.rt-chip.cat-personal')?.textContent).toBe('个人');
    expect(card.querySelector('.rt-chip.hot')?.textContent).toBe('高优先级');
    expect(card.querySelector('.rt-done')?.textContent).toBe('✓ 完成');
    expect(card.querySelector('.rt-later')?.textContent).toBe('稍后 15 分钟');
  });

  it('completes a moved occurrence on its own date and a single task as a task, then dismisses', async () => {
    await mount([
      toast({ id: 'series', repeat_type: 'daily', occurrence_date: '2024-07-03' }),
      toast({ id: 'single' }),
      // A repeat type the host never writes: the scan reminded it as a one-off task.
      toast({ id: 'odd', repeat_type: 'Daily' }),
    ]);
    await press(cards()[0].querySelector('.rt-done')!);
    expect(argsOf('toggle_occurrence')).toEqual([{ id: 'series', date: '2024-07-03', completed: true }]);
    expect(argsOf('reminder_toast_dismiss')).toEqual([{ id: 'series', dueDate: '2024-07-10', dueTime: '09:00' }]);
    await press(cards()[0].querySelector('.rt-done')!);
    await press(cards()[0].querySelector('.rt-done')!);
    expect(argsOf('toggle_task')).toEqual([
      { id: 'single', completed: true },
      { id: 'odd', completed: true },
    ]);
    expect(cards()).toHaveLength(0);
  });

  it('keeps the card when postponing fails, and postpones an occurrence by its date', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    host.handle('snooze_task', () => {
      throw '任务不存在';
    });
    await mount([toast({ id: 'single' }), toast({ id: 'series', repeat_type: 'weekly' })]);
    await press(cards()[0].querySelector('.rt-later')!);
    expect(cards()).toHaveLength(2);
    expect(host.callsOf('reminder_toast_dismiss')).toHaveLength(0);

    await press(cards()[1].querySelector('.rt-later')!);
    expect(argsOf('snooze_occurrence')).toEqual([{ id: 'series', date: '2024-07-10', minutes: 15 }]);
    expect(titles()).toHaveLength(1);
  });

  it('opens the task and closes the card even when opening fails', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    host.handle('open_task_detail', () => {
      throw 'no widget';
    });
    await mount([toast()]);
    await press(cards()[0].querySelector('.rt-title')!);
    expect(argsOf('open_task_detail')).toEqual([{ taskId: 'task-1' }]);
    expect(cards()).toHaveLength(0);
    expect(host.callsOf('reminder_toast_dismiss')).toHaveLength(1);
  });

  it('closes two cards of one task at the same time on different days separately', async () => {
    await mount([toast({ due_date: '2024-07-09' }), toast({ due_date: '2024-07-10' })]);
    await press(cards()[1].querySelector('.rt-close')!);
    expect(argsOf('reminder_toast_dismiss')).toEqual([{ id: 'task-1', dueDate: '2024-07-10', dueTime: '09:00' }]);
    expect(cards()).toHaveLength(1);
  });

  it('takes every pushed list in place of its own', async () => {
    await mount([toast()]);
    act(() => host.emit('reminder:toast', [toast({ id: 'a', title: 'A' }), toast({ id: 'b', title: 'B' })]));
    expect(titles()).toEqual(['A', 'B']);
  });

  it('asks for its height: the stack plus 16 px, again when it changes', async () => {
    await mount([toast()]);
    expect(argsOf('reminder_toast_resize')).toEqual([{ height: 16 }]); // jsdom lays nothing out
    const { callback, element } = resizeObservers[0];
    act(() => callback([{ contentRect: { height: 180.2 } } as ResizeObserverEntry], {} as ResizeObserver));
    await act(() => host.settle());
    expect(element.getAttribute('data-testid')).toBe('reminder-toast-stack');
    expect(argsOf('reminder_toast_resize').at(-1)).toEqual({ height: 197 });
  });

  it('clears 14 s after the last change or after the pointer leaves the cards, not while it rests there', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    await mount([toast()]);
    await act(() => vi.advanceTimersByTimeAsync(13_999));
    expect(host.callsOf('reminder_toast_clear')).toHaveLength(0);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(host.callsOf('reminder_toast_clear')).toHaveLength(1);

    act(() => host.emit('reminder:toast', [toast({ id: 'a' })]));
    const stack = screen.getByTestId('reminder-toast-stack');
    fireEvent.pointerEnter(stack);
    await act(() => vi.advanceTimersByTimeAsync(20_000));
    expect(host.callsOf('reminder_toast_clear')).toHaveLength(1);

    fireEvent.pointerLeave(stack);
    await act(() => vi.advanceTimersByTimeAsync(13_999));
    expect(host.callsOf('reminder_toast_clear')).toHaveLength(1);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(host.callsOf('reminder_toast_clear')).toHaveLength(2);
  });

  it('starts the timer for a new list even while the pointer rests on the cards', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    await mount([toast()]);
    fireEvent.pointerEnter(screen.getByTestId('reminder-toast-stack'));
    act(() => host.emit('reminder:toast', [toast(), toast({ id: 'new' })]));
    await act(() => vi.advanceTimersByTimeAsync(13_999));
    expect(host.callsOf('reminder_toast_clear')).toHaveLength(0);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(host.callsOf('reminder_toast_clear')).toHaveLength(1);
  });

  it('uses a low stored opacity as it is, raises a lower one, and resolves "system" from the desktop', async () => {
    await mount([], { theme: 'light', opacity: 0.1 });
    expect(document.documentElement.style.getPropertyValue('--widget-alpha')).toBe('0.1');
    cleanup();

    vi.stubGlobal('matchMedia', (query: string) => ({
      matches: query.includes('dark'),
      addEventListener() {},
      removeEventListener() {},
    }));
    await mount([], { theme: 'system', opacity: 0.02 });
    expect(document.documentElement.style.getPropertyValue('--widget-alpha')).toBe('0.1');
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
  });
});
