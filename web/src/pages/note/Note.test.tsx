import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { FakeHost } from '../../bridge/fakeHost';
import { applyLanguageSetting } from '../../i18n/translate';
import { StoreProvider, todayText } from '../../model';
import { installTaskHost, type TaskHostState } from '../../model/testing/fakeTaskHost';
import { makeException, makeTask } from '../../model/testing/taskFixtures';
import { Note } from './Note';

let host: FakeHost;
let state: TaskHostState;
const today = todayText();
const [, month, day] = today.split('-').map(Number);

function entry(scope: string, anchor_date: string | null) {
  return { label: 'note-2', x: -1, y: -1, w: -1, h: -1, scope, anchor_date, visible: true };
}

async function mount(note = entry('all', null)) {
  state.settings = { ...state.settings, note_windows: [note] };
  render(
    <StoreProvider>
      <Note label="note-2" />
    </StoreProvider>,
  );
  await act(() => host.settle());
}

const titles = () => screen.queryAllByTestId('note-row').map((row) => row.textContent);
const hover = () => fireEvent.mouseEnter(document.querySelector('.note')!);

beforeEach(() => {
  applyLanguageSetting('zh');
  ({ host, state } = installTaskHost());
  host.handle('note_patch', ({ label, patch }) => {
    const list = (state.settings.note_windows as ReturnType<typeof entry>[]).map((n) =>
      n.label === label ? { ...n, ...(patch as object) } : n,
    );
    state.settings = { ...state.settings, note_windows: list };
    return state.settings;
  });
  for (const cmd of ['note_drag', 'note_close']) host.handle(cmd, () => null);
});
afterEach(() => {
  cleanup();
  host.uninstall();
});

describe('note window', () => {
  it("shows today's tasks under a quiet head, and the two menus on hover", async () => {
    state.tasks = [makeTask({ title: 'Call Ann', due_date: today, remind_times: ['09:00', '17:30'] })];
    await mount();
    expect(titles()).toEqual(['Call Ann09:00、17:30']);
    expect(screen.getByTestId('note-head').textContent).toBe(`今天 ${month}/${day}`);
    expect(screen.queryByTestId('note-quick-add')).toBeNull();
    hover();
    expect(screen.getByTestId('note-scope-button').textContent).toBe('全部');
    expect(screen.getByTestId('note-quick-add')).toBeTruthy();
  });

  it('draws only the rows near the screen of a note holding thousands', async () => {
    state.tasks = Array.from({ length: 2000 }, (_, i) => makeTask({ title: `Task ${i}`, due_date: today }));
    await mount();
    // jsdom lays nothing out: the first screen's worth counts at the rows' estimate.
    expect(titles().length).toBeGreaterThan(10);
    expect(titles().length).toBeLessThan(100);
  });

  it('changes its scope through note_patch and redraws from the answer', async () => {
    state.folders = [{ id: 7, name: 'Home', category: 'personal', parent_id: null, sort_order: 0, created_at: '' }];
    state.tasks = [
      makeTask({ title: 'At home', due_date: today, category: 'personal', folder_id: 7 }),
      makeTask({ title: 'At work', due_date: today }),
    ];
    await mount();
    hover();
    fireEvent.click(screen.getByTestId('note-scope-button'));
    fireEvent.click(screen.getByText('📁 Home'));
    await act(() => host.settle());
    expect(host.callsOf('note_patch').map((call) => call.args)).toEqual([
      { label: 'note-2', patch: { scope: 'folder:7' } },
    ]);
    expect(screen.queryByTestId('note-scope-menu')).toBeNull();
    expect(titles()).toEqual(['At home']);
    expect(screen.getByTestId('note-scope-button').textContent).toBe('Home');

    fireEvent.click(screen.getByTestId('note-date-button'));
    fireEvent.click(screen.getByText('全部日期'));
    await act(() => host.settle());
    expect(host.callsOf('note_patch').at(-1)?.args.patch).toEqual({ anchor_date: 'all' });
  });

  it('drags from the head but not from its buttons, and closes through the host', async () => {
    await mount();
    hover();
    fireEvent.mouseDown(screen.getByTestId('note-scope-button'), { button: 0 });
    fireEvent.mouseDown(screen.getByTestId('note-head'), { button: 2 });
    expect(host.callsOf('note_drag')).toEqual([]);
    fireEvent.mouseDown(screen.getByTestId('note-head'), { button: 0 });
    fireEvent.click(screen.getByTestId('note-close'));
    await act(() => host.settle());
    expect(host.callsOf('note_drag').map((call) => call.args)).toEqual([{ label: 'note-2' }]);
    expect(host.callsOf('note_close').map((call) => call.args)).toEqual([{ label: 'note-2' }]);
  });

  it("ticks every date's series by today's occurrence, and says so when ticking fails", async () => {
    const series = makeTask({ id: 'run', title: 'Run', due_date: '2025-01-01', repeat_type: 'daily' });
    const once = makeTask({ id: 'once', title: 'Once', due_date: today });
    state.tasks = [series, once];
    state.exceptions = [makeException('run', today, { is_done: true })];
    host.handle('toggle_occurrence', () => null);
    host.handle('toggle_task', () => {
      throw '数据库已锁定';
    });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await mount(entry('all', 'none'));
    const boxes = screen.getAllByTestId('note-row-box');
    // The series comes first: its start date is the earlier one.
    expect(boxes.map((box) => box.getAttribute('aria-pressed'))).toEqual(['true', 'false']);
    fireEvent.click(boxes[0]);
    fireEvent.click(boxes[1]);
    await act(() => host.settle());
    expect(host.callsOf('toggle_occurrence').map((call) => call.args)).toEqual([
      { id: 'run', date: today, completed: false },
    ]);
    expect(screen.getByTestId('toast').textContent).toBe('操作失败，请重试');
    // The box's press does not open the editor.
    expect(document.querySelector('[data-testid="task-editor"]')).toBeNull();
  });

  it('adds a task to the folder of its scope', async () => {
    state.folders = [{ id: 7, name: 'Home', category: 'personal', parent_id: null, sort_order: 0, created_at: '' }];
    host.handle('create_task', ({ input }) => makeTask(input as object));
    await mount(entry('folder:7', null));
    hover();
    const input = screen.getByTestId('note-quick-add');
    fireEvent.change(input, { target: { value: '  Water plants ' } });
    fireEvent.submit(input.closest('form')!);
    await act(() => host.settle());
    expect(host.callsOf('create_task').map((call) => call.args.input)).toEqual([
      { title: 'Water plants', due_date: today, remind_enabled: false, category: 'personal', folder_id: 7 },
    ]);
    expect((input as HTMLInputElement).value).toBe('');
  });

  it("opens today's occurrence of a series in the editor's occurrence mode", async () => {
    state.tasks = [makeTask({ id: 'run', title: 'Run', due_date: '2025-01-01', repeat_type: 'daily' })];
    await mount();
    fireEvent.click(screen.getAllByTestId('note-row')[0]);
    expect(screen.getByTestId('task-editor').textContent).toContain('仅此一次');
  });
});
