import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { lumbrook } from '../../bridge';
import { LEFT_ALONE_MS } from '../../components';
import type { FakeHost } from '../../bridge/fakeHost';
import { followLanguageSetting } from '../../i18n/followSettings';
import { applyLanguageSetting } from '../../i18n/translate';
import { StoreProvider, monthGrid, settingsStoreOf, shiftDate, toDateText, todayText, type Task } from '../../model';
import { CELEBRATION_MS } from '../../model/celebration';
import { installTaskHost, type TaskHostState } from '../../model/testing/fakeTaskHost';
import { makeTask } from '../../model/testing/taskFixtures';
import { TaskEditor } from '../editor';
import { MainWidget } from './MainWidget';
import type { MainWidgetViews, TaskEditorProps } from './mainViews';

let host: FakeHost;
let state: TaskHostState;
const today = todayText();

// Stand-ins for the dialogs built elsewhere: they show what they were opened with.
const editorRequests: TaskEditorProps['state'][] = [];
const VIEWS: MainWidgetViews = {
  TaskEditor: ({ state: request }) => {
    editorRequests.push(request);
    return <div data-testid="editor">{JSON.stringify(request)}</div>;
  },
  SettingsPanel: () => <div data-testid="settings" />,
};

async function mount(views: MainWidgetViews = VIEWS) {
  const result = render(
    <StoreProvider>
      <MainWidget views={views} />
    </StoreProvider>,
  );
  await act(() => host.settle());
  return result;
}

/** Another day shown in this month's grid: tomorrow, or yesterday on the grid's last cell. */
function anotherShownDay(): string {
  const now = new Date();
  const shown = monthGrid(now.getFullYear(), now.getMonth() + 1)
    .flat()
    .map(toDateText);
  return shown.includes(shiftDate(today, 1)) ? shiftDate(today, 1) : shiftDate(today, -1);
}

const rowIds = () => screen.queryAllByTestId('task-row').map((row) => row.getAttribute('data-task-id'));
const lastModalReport = () => host.callsOf('win_modal_open').at(-1)?.args.open;

beforeEach(() => {
  applyLanguageSetting('zh');
  editorRequests.length = 0;
  ({ host, state } = installTaskHost());
});
afterEach(() => {
  cleanup();
  host.uninstall();
  vi.useRealTimers();
  document.documentElement.removeAttribute('data-theme');
  Reflect.deleteProperty(document, 'elementFromPoint');
});

describe('focus widget', () => {
  it('quick add sends create_task and shows the task once "tasks:updated" brings it', async () => {
    const created = makeTask({ id: 'new-one', title: 'Buy milk', due_date: today });
    host.handle('create_task', () => created);
    await mount();
    const input = screen.getByTestId('quick-add');
    fireEvent.change(input, { target: { value: '  Buy milk  ' } });
    fireEvent.submit(input.closest('form')!);
    await act(() => host.settle());
    expect(host.callsOf('create_task').map((call) => call.args)).toEqual([
      { input: { title: 'Buy milk', due_date: today, remind_enabled: false, category: 'work' } },
    ]);
    expect((input as HTMLInputElement).value).toBe('');
    expect(rowIds()).toEqual([]);
    act(() => host.emit('tasks:updated', { tasks: [created], exceptions: [] }));
    expect(rowIds()).toEqual(['new-one']);
  });

  it('keeps the text and shows an error toast when the create fails', async () => {
    host.handle('create_task', () => {
      throw '任务标题不能为空';
    });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await mount();
    const input = screen.getByTestId('quick-add');
    fireEvent.change(input, { target: { value: 'x' } });
    fireEvent.submit(input.closest('form')!);
    await act(() => host.settle());
    expect((input as HTMLInputElement).value).toBe('x');
    expect(screen.getByTestId('toast').textContent).toBe('创建失败，请重试');
  });

  it('quick add clears at once and creates every Enter in order, on the day picked at its Enter, while earlier creates run', async () => {
    const held: { title: string; answer: (ok: boolean) => void }[] = [];
    host.handle(
      'create_task',
      ({ input }) =>
        new Promise((resolve, reject) => {
          const title = (input as { title: string }).title;
          held.push({ title, answer: (ok) => (ok ? resolve(makeTask({ title })) : reject('任务标题不能为空')) });
        }),
    );
    await mount();
    const input = screen.getByTestId<HTMLInputElement>('quick-add');
    const enter = (value: string) => {
      fireEvent.change(input, { target: { value } });
      fireEvent.submit(input.closest('form')!);
    };
    enter('Alpha task');
    expect(input.value).toBe('');
    fireEvent.change(input, { target: { value: 'Bra' } });
    enter('Bravo');
    const other = anotherShownDay();
    fireEvent.click(document.querySelector(`[data-date="${other}"]`)!);
    enter('Charlie');
    await waitFor(() => expect(held.map((call) => call.title)).toEqual(['Alpha task']));
    act(() => held[0].answer(true));
    await waitFor(() => expect(held.map((call) => call.title)).toEqual(['Alpha task', 'Bravo']));
    act(() => held[1].answer(true));
    await waitFor(() => expect(held.length).toBe(3));
    act(() => held[2].answer(true));
    await act(() => host.settle());
    expect(host.callsOf('create_task').map((call) => call.args.input)).toMatchObject([
      { title: 'Alpha task', due_date: today },
      { title: 'Bravo', due_date: today },
      { title: 'Charlie', due_date: other },
    ]);
    expect(input.value).toBe('');
  });

  it.each([
    { typedSince: '', shows: 'Alpha task' },
    { typedSince: 'Bravo', shows: 'Bravo' },
  ])(
    'a failed quick add gives its text back to an empty field, never over newer typing (shows "$shows")',
    async (row) => {
      let refuse = () => undefined as void;
      host.handle(
        'create_task',
        () =>
          new Promise((_resolve, reject) => {
            refuse = () => reject('任务标题不能为空');
          }),
      );
      vi.spyOn(console, 'error').mockImplementation(() => undefined);
      await mount();
      const input = screen.getByTestId<HTMLInputElement>('quick-add');
      fireEvent.change(input, { target: { value: 'Alpha task' } });
      fireEvent.submit(input.closest('form')!);
      expect(input.value).toBe('');
      fireEvent.change(input, { target: { value: row.typedSince } });
      await waitFor(() => expect(host.callsOf('create_task')).toHaveLength(1));
      act(() => refuse());
      await act(() => host.settle());
      expect(input.value).toBe(row.shows);
      expect(screen.getByTestId('toast').textContent).toBe('创建失败，请重试');
    },
  );

  it('shows the celebration once per completion', async () => {
    // The overlay leaves on a timer: a slow run must not see it gone early.
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const task = makeTask({ id: 't1', due_date: today });
    state.tasks = [task];
    host.handle('toggle_task', ({ completed }) => {
      task.is_completed = completed === true;
      return task;
    });
    await mount();
    fireEvent.click(within(screen.getByTestId('task-row')).getByRole('button'));
    await act(() => host.settle());
    const overlay = screen.getByTestId('celebration');
    act(() => host.emit('tasks:updated', { tasks: [{ ...task }], exceptions: [] }));
    await act(() => host.settle());
    // The same overlay: a second celebration would mount a new one.
    expect(screen.getAllByTestId('celebration')).toEqual([overlay]);
    expect(host.callsOf('toggle_task').map((call) => call.args)).toEqual([{ id: 't1', completed: true }]);

    // Undoing it celebrates nothing.
    fireEvent.click(within(screen.getByTestId('task-row')).getByRole('button'));
    await act(() => host.settle());
    expect(host.callsOf('toggle_task').at(-1)!.args).toEqual({ id: 't1', completed: false });
    expect(screen.getAllByTestId('celebration')).toEqual([overlay]);

    act(() => {
      vi.advanceTimersByTime(CELEBRATION_MS);
    });
    expect(screen.queryByTestId('celebration')).toBeNull();
  });

  it('lists a picked day with its done entries, and goes back to today', async () => {
    const other = anotherShownDay();
    state.tasks = [
      makeTask({ id: 'later', due_date: other, is_completed: true }),
      makeTask({ id: 'now', due_date: today }),
    ];
    await mount();
    expect(rowIds()).toEqual(['now']);
    const cell = document.querySelector(`[data-date="${other}"]`) as HTMLElement;
    fireEvent.click(cell);
    expect(rowIds()).toEqual(['later']);
    expect(screen.getByTestId('day-count').textContent).toBe('1/1');
    fireEvent.click(cell);
    expect(rowIds()).toEqual(['now']);
  });

  it('collapses overdue entries behind a toggle that still counts them', async () => {
    state.tasks = [
      makeTask({ id: 'old1', due_date: shiftDate(today, -3) }),
      makeTask({ id: 'old2', due_date: shiftDate(today, -2) }),
      makeTask({ id: 'now', due_date: today }),
    ];
    await mount();
    expect(rowIds()).toEqual(['now']);
    expect(screen.getByTestId('day-count').textContent).toBe('0/3');
    fireEvent.click(screen.getByText('展开 ▾'));
    expect(rowIds()).toEqual(['old1', 'old2', 'now']);
  });
});

describe('settings follow the host', () => {
  it('switches language and theme on "settings:changed"', async () => {
    const stop = followLanguageSetting(settingsStoreOf(lumbrook));
    await mount();
    expect(document.documentElement.getAttribute('data-theme')).toBe('light');
    expect(screen.getByText('今日任务')).toBeTruthy();
    act(() => host.emit('settings:changed', { ...state.settings, language: 'de', theme: 'dark' }));
    expect(screen.getByText('Heute')).toBeTruthy();
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
    await act(() => host.settle());
    expect(host.callsOf('set_backdrop').at(-1)!.args).toEqual({ dark: true });
    stop();
    applyLanguageSetting('zh');
  });

  it('keeps decor_margins on the pet of the skin, so the host sizes the window for it', async () => {
    state.settings = { language: 'zh', theme: 'skin:pet-whale' };
    await mount();
    await act(() => host.settle());
    expect(host.callsOf('update_settings').map((call) => call.args)).toEqual([
      { patch: { decor_margins: [114, 96, 28, 96] } },
    ]);
    expect(document.documentElement.getAttribute('data-pet-kind')).toBe('whale');
    // Another window picks a skin without a pet.
    state.settings = { ...state.settings, theme: 'skin:ocean' };
    act(() => host.emit('settings:changed', state.settings));
    await act(() => host.settle());
    expect(host.callsOf('update_settings').at(-1)!.args).toEqual({ patch: { decor_margins: [0, 0, 0, 0] } });
    expect(host.callsOf('update_settings')).toHaveLength(2);
    expect(document.documentElement.hasAttribute('data-pet')).toBe(false);
  });
});

describe('widget frame', () => {
  it('tells the host once it has drawn its first list, and only then', async () => {
    state.tasks = [makeTask({ id: 'first', title: 'first row', due_date: today })];
    let answer!: () => void;
    host.handle(
      'list_tasks',
      () => new Promise((resolve) => (answer = () => resolve({ tasks: state.tasks, exceptions: [] }))),
    );
    render(
      <StoreProvider>
        <MainWidget views={VIEWS} />
      </StoreProvider>,
    );
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'));
    expect(host.callsOf('widget_rows_shown')).toHaveLength(0);
    await act(async () => {
      answer();
      await host.settle();
    });
    expect(rowIds()).toEqual(['first']);
    expect(host.callsOf('widget_rows_shown')).toHaveLength(1);
    act(() => host.emit('tasks:updated', { tasks: [], exceptions: [] }));
    await act(() => host.settle());
    expect(host.callsOf('widget_rows_shown')).toHaveLength(1);
  });

  it('peels overlays off with Escape, then returns to focus, and tells the host about modals', async () => {
    state.mode = 'expanded';
    await mount();
    expect(lastModalReport()).toBe(false);
    act(() => host.emit('command', { type: 'open-settings' }));
    act(() => host.emit('command', { type: 'new-task' }));
    await act(() => host.settle());
    expect(screen.getByTestId('editor')).toBeTruthy();
    expect(lastModalReport()).toBe(true);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByTestId('editor')).toBeNull();
    expect(screen.getByTestId('settings')).toBeTruthy();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByTestId('settings')).toBeNull();
    await act(() => host.settle());
    expect(lastModalReport()).toBe(false);
    fireEvent.keyDown(window, { key: 'Escape' });
    await act(() => host.settle());
    expect(host.callsOf('set_mode').at(-1)!.args).toEqual({ mode: 'focus' });
  });

  it('opens the settings from the tray while parked, and the planner with them', async () => {
    state.docked = true;
    await mount();
    expect(screen.getByTestId('dock-sliver')).toBeTruthy();
    act(() => host.emit('command', { type: 'open-settings' }));
    await act(() => host.settle());
    expect(screen.getByTestId('settings')).toBeTruthy();
    expect(host.callsOf('set_mode').map((call) => call.args)).toEqual([{ mode: 'expanded' }]);
  });

  it('opens an "open-task" request once the store holds the task', async () => {
    await mount();
    act(() => host.emit('command', { type: 'open-task', taskId: 'later' }));
    expect(screen.queryByTestId('editor')).toBeNull();
    const task = makeTask({ id: 'later', due_date: today });
    act(() => host.emit('tasks:updated', { tasks: [task], exceptions: [] }));
    expect(editorRequests.at(-1)).toMatchObject({ mode: 'edit', task: { id: 'later' } });
  });

  it('sends one settled position 150 ms after the last window move', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    await mount();
    for (const x of [10, 20, 30]) {
      act(() => host.emit('window:moved', { x, y: 5 }));
      act(() => {
        vi.advanceTimersByTime(100);
      });
    }
    expect(host.callsOf('win_drag_settled')).toHaveLength(0);
    act(() => {
      vi.advanceTimersByTime(50);
    });
    await act(() => host.settle());
    expect(host.callsOf('win_drag_settled').map((call) => call.args)).toEqual([{ x: 30, y: 5 }]);
  });

  it('turns a file dropped on a day into a new task for that day', async () => {
    host.handle('plugin:window|scale_factor', () => 2);
    await mount();
    const cell = document.querySelector(`[data-date="${today}"]`)!;
    document.elementFromPoint = (x: number, y: number) => (x === 50 && y === 60 ? cell : document.body);
    act(() =>
      host.emit('window:file-drag', { type: 'enter', paths: ['C:\\docs\\Plan.pdf'], position: { x: 100, y: 120 } }),
    );
    await act(() => host.settle());
    expect(document.querySelector('.shell.drag-active')).not.toBeNull();
    act(() =>
      host.emit('window:file-drag', {
        type: 'drop',
        paths: ['C:\\docs\\Plan.pdf', '/home/u/b.txt'],
        position: { x: 100, y: 120 },
      }),
    );
    await act(() => host.settle());
    expect(editorRequests.at(-1)).toEqual({
      mode: 'new',
      prefill: { title: 'Plan.pdf', pendingFiles: ['C:\\docs\\Plan.pdf', '/home/u/b.txt'], due_date: today },
    });
    expect(screen.getByTestId('toast').textContent).toBe('已用文件预填任务（含日期），可在备注中打开文件');
    expect(document.querySelector('.shell.drag-active')).toBeNull();
  });

  it('offers an update from "update:available" and opens its address', async () => {
    host.handle('open_path', () => null);
    await mount();
    act(() =>
      host.emit('update:available', {
        version: '1.5.0',
        current: '1.4.0',
        notes: 'Faster',
        url: 'https://example.invalid/get',
      }),
    );
    expect(screen.getByText('最新版本 1.5.0（当前 1.4.0）')).toBeTruthy();
    await act(() => host.settle());
    expect(lastModalReport()).toBe(true);
    fireEvent.click(screen.getByText('前往下载'));
    await act(() => host.settle());
    expect(host.callsOf('open_path').map((call) => call.args)).toEqual([{ raw: 'https://example.invalid/get' }]);
    expect(screen.queryByText('发现新版本')).toBeNull();
  });

  it('shows pending reminders one at a time on the card', async () => {
    const fired = (id: string, title: string): Task =>
      makeTask({ id, title, due_date: today, due_time: '00:00', remind_enabled: true, notified_at: `${today}T00:00` });
    state.tasks = [fired('r1', 'First'), fired('r2', 'Second')];
    await mount();
    const card = () => screen.getByTestId('reminder-card');
    expect(within(card()).getByText('First')).toBeTruthy();
    expect(within(card()).getByText('还有 1 条提醒待处理')).toBeTruthy();
    fireEvent.click(within(card()).getByTitle('关闭提醒'));
    expect(within(card()).getByText('Second')).toBeTruthy();
    expect(within(card()).queryByText(/还有/)).toBeNull();
    expect(document.querySelector('.focus-view-reminder-dot')).not.toBeNull();
  });

  it('lets the reminder dot rest while the page is left alone, and beat again on input', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    state.tasks = [
      makeTask({ id: 'r1', due_date: today, due_time: '00:00', remind_enabled: true, notified_at: `${today}T00:00` }),
    ];
    await mount();
    const resting = () => document.querySelector('.focus-view-reminder-dot')!.classList.contains('settled');
    const wait = (ms: number) => act(() => void vi.advanceTimersByTime(ms));
    wait(LEFT_ALONE_MS - 1);
    expect(resting()).toBe(false);
    wait(1);
    expect(resting()).toBe(true);
    fireEvent.mouseMove(screen.getByTestId('reminder-card'));
    expect(resting()).toBe(false);
    wait(LEFT_ALONE_MS);
    expect(resting()).toBe(true);
  });
});

describe('the widget page with the real task editor', () => {
  it('opens a row menu on a task and the widget menu elsewhere, and edits through the editor', async () => {
    state.tasks = [makeTask({ id: 'w1', title: 'Write', due_date: today })];
    host.handle('update_task', ({ patch }) => makeTask({ id: 'w1', ...(patch as object) }));
    await mount({ TaskEditor });
    fireEvent.contextMenu(screen.getByTestId('task-row'));
    expect(screen.getByTestId('float-menu')).toBeTruthy();
    expect(document.querySelector('.widget-menu')).toBeNull();
    fireEvent.click(screen.getByRole('menuitem', { name: /编辑任务/ }));
    expect(screen.queryByTestId('float-menu')).toBeNull();

    const title = screen.getByTestId('editor-title');
    expect((title as HTMLInputElement).value).toBe('Write');
    fireEvent.change(title, { target: { value: 'Write more' } });
    fireEvent.keyDown(title, { key: 'Enter' });
    await act(() => host.settle());
    expect(host.callsOf('update_task')[0].args).toMatchObject({
      id: 'w1',
      patch: { title: 'Write more', due_date: today },
    });
    expect(screen.queryByTestId('task-editor')).toBeNull();

    fireEvent.contextMenu(document.querySelector('.mini-cal')!);
    expect(document.querySelector('.widget-menu')).not.toBeNull();
    // No font has a power sign: the quit entry draws the pages' own icon.
    expect(screen.getByRole('menuitem', { name: /退出/ }).querySelector('.widget-menu-icon svg')).not.toBeNull();
  });
});
