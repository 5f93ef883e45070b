import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { FakeHost } from '../../../bridge/fakeHost';
import { applyLanguageSetting } from '../../../i18n/translate';
import { monthGrid, toDateText, todayText, type Task } from '../../../model';
import { installTaskHost, type TaskHostState } from '../../../model/testing/fakeTaskHost';
import { makeException, makeTask } from '../../../model/testing/taskFixtures';
import type { MainWidgetViews } from '../mainViews';
import type { TaskEditorState } from '../editorRequest';
import { recordingEditor, renderWidget } from '../testing/widgetHarness';
import { CalendarPage } from './CalendarPage';

let host: FakeHost;
let state: TaskHostState;
const today = todayText();
const now = new Date();
// The shown month's grid: cell (row, column) sits at column × 100, row × 100.
const grid = monthGrid(now.getFullYear(), now.getMonth() + 1).map((week) => week.map(toDateText));
const cellOf = (date: string) => {
  const row = grid.findIndex((week) => week.includes(date));
  return { clientX: grid[row].indexOf(date) * 100 + 50, clientY: row * 100 + 50 };
};
// Two other days of the grid, in the same week row as today when there is room.
const todayRow = grid.find((week) => week.includes(today))!;
const [dayA, dayB] = todayRow.filter((date) => date !== today);

const editorRequests: TaskEditorState[] = [];
const VIEWS: MainWidgetViews = {
  TaskEditor: recordingEditor(editorRequests),
  plannerPages: { calendar: CalendarPage },
};

function box(left: number, top: number, width: number, height: number): DOMRect {
  return { left, top, width, height, right: left + width, bottom: top + height, x: left, y: top } as DOMRect;
}
function layOutGrid() {
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
    if (this.classList.contains('month-grid-weeks')) return box(0, 0, 700, this.children.length * 100);
    if (this.classList.contains('month-grid-week')) {
      return box(0, [...this.parentElement!.children].indexOf(this) * 100, 700, 100);
    }
    return box(0, 0, 0, 0);
  });
}

async function mount(tasks: Task[], settings: Record<string, unknown> = {}) {
  state.tasks = tasks;
  state.settings = { ...state.settings, ...settings };
  await renderWidget(host, VIEWS);
}

const nextFrame = () => act(() => new Promise<void>((resolve) => requestAnimationFrame(() => resolve())));
const chip = (id: string) => document.querySelector<HTMLElement>(`.chip[data-task-id="${id}"]`)!;
const bar = (id: string) => document.querySelector<HTMLElement>(`.span-bar[data-task-id="${id}"]`)!;

/** Presses on an element at a cell, moves to another cell and lets go there. */
async function drag(element: Element, from: { clientX: number; clientY: number }, to: typeof from) {
  fireEvent.mouseDown(element, { button: 0, ...from });
  fireEvent.mouseMove(window, { clientX: from.clientX + 8, clientY: from.clientY });
  await nextFrame();
  fireEvent.mouseMove(window, to);
  await nextFrame();
  fireEvent.mouseUp(window, to);
  await act(() => host.settle());
}

beforeEach(() => {
  applyLanguageSetting('zh');
  editorRequests.length = 0;
  ({ host, state } = installTaskHost({ mode: 'expanded', settings: { language: 'zh', nav_page: 'calendar' } }));
  for (const cmd of ['move_task_date', 'move_task_span', 'move_occurrence', 'create_task'])
    host.handle(cmd, () => null);
  layOutGrid();
});
afterEach(() => {
  cleanup();
  host.uninstall();
  vi.useRealTimers();
});

describe('calendar drags', () => {
  it('moves a chip to the day it is dropped on and selects that day', async () => {
    await mount([makeTask({ id: 'a', due_date: today })]);
    await drag(chip('a'), cellOf(today), cellOf(dayA));
    expect(host.callsOf('move_task_date').map((call) => call.args)).toEqual([{ id: 'a', date: dayA }]);
    expect(document.querySelector('.cell.selected')?.getAttribute('data-date')).toBe(dayA);
    expect(document.querySelector('.detail-drawer')).not.toBeNull();
  });

  it('moves a one-day task that carries an end date together with its end', async () => {
    await mount([makeTask({ id: 'a', due_date: today, end_date: today })]);
    await drag(chip('a'), cellOf(today), cellOf(dayA));
    expect(host.callsOf('move_task_date')).toEqual([]);
    expect(host.callsOf('move_task_span').map((call) => call.args)).toEqual([{ id: 'a', start: dayA, end: dayA }]);
  });

  it('moves one occurrence of a series from its own date, and the chip keeps its id', async () => {
    const series = makeTask({ id: 's', due_date: grid[0][0], repeat_type: 'daily' });
    await mount([series]);
    await drag(chip(`s~${today}`), cellOf(today), cellOf(dayB));
    expect(host.callsOf('move_occurrence').map((call) => call.args)).toEqual([{ id: 's', from: today, to: dayB }]);
    act(() =>
      host.emit('tasks:updated', { tasks: [series], exceptions: [makeException('s', today, { moved_to: dayB })] }),
    );
    const moved = document.querySelector(`.cell[data-date="${dayB}"] .chip[data-task-id="s~${today}"]`);
    expect(moved).not.toBeNull();
    expect(document.querySelector(`.cell[data-date="${today}"] .chip`)).toBeNull();
  });

  it('treats a press that moves less than 5 px as a click: the editor opens, nothing moves', async () => {
    await mount([makeTask({ id: 'a', due_date: today })]);
    const at = cellOf(today);
    fireEvent.mouseDown(chip('a'), { button: 0, ...at });
    fireEvent.mouseMove(window, { clientX: at.clientX + 3, clientY: at.clientY + 2 });
    await nextFrame();
    fireEvent.mouseUp(window, { clientX: at.clientX + 3, clientY: at.clientY + 2 });
    fireEvent.click(chip('a'));
    await act(() => host.settle());
    expect(host.callsOf('move_task_date')).toEqual([]);
    expect(editorRequests.at(-1)).toMatchObject({ mode: 'edit', task: { id: 'a' } });
  });

  it('drops a drag without a change when the window loses the focus', async () => {
    await mount([makeTask({ id: 'a', due_date: today, title: 'Report' })]);
    fireEvent.mouseDown(chip('a'), { button: 0, ...cellOf(today) });
    fireEvent.mouseMove(window, cellOf(dayA));
    await nextFrame();
    expect(document.querySelector('.drag-ghost')?.textContent).toBe('Report');
    expect(document.querySelector('.cell.drag-over')?.getAttribute('data-date')).toBe(dayA);
    fireEvent.blur(window);
    fireEvent.mouseUp(window, cellOf(dayA));
    await act(() => host.settle());
    expect(host.callsOf('move_task_date')).toEqual([]);
    expect(document.querySelector('.drag-ghost')).toBeNull();
    expect(document.querySelector('.cell.drag-over')).toBeNull();
  });

  it('does not drag done chips, nor done bars, which have no handles', async () => {
    const doneSpan = makeTask({ id: 'span', due_date: todayRow[0], end_date: todayRow[2], is_completed: true });
    await mount([makeTask({ id: 'a', due_date: today, is_completed: true }), doneSpan]);
    await drag(chip('a'), cellOf(today), cellOf(dayA));
    await drag(bar('span'), cellOf(todayRow[0]), cellOf(todayRow[4]));
    expect(host.calls.filter((call) => call.cmd.startsWith('move_'))).toEqual([]);
    expect(bar('span').querySelector('.span-bar-handle')).toBeNull();
  });

  it('moves a bar as a whole, keeping its length, and stretches it at either end', async () => {
    const [monday, tuesday, wednesday, , , saturday] = todayRow;
    const span = makeTask({ id: 'span', due_date: tuesday, end_date: wednesday });
    await mount([span]);
    // Grabbed anywhere, the bar starts on the day it is dropped on.
    await drag(bar('span'), cellOf(wednesday), cellOf(saturday));
    expect(host.callsOf('move_task_span').at(-1)!.args).toEqual({
      id: 'span',
      start: saturday,
      end: todayRow[6],
    });

    // The right end dragged to the left of the start gives a one-day span, not an end before the start.
    await drag(bar('span').querySelector('.span-bar-handle.r')!, cellOf(wednesday), cellOf(monday));
    expect(host.callsOf('move_task_span').at(-1)!.args).toEqual({ id: 'span', start: tuesday, end: tuesday });
    await drag(bar('span').querySelector('.span-bar-handle.l')!, cellOf(tuesday), cellOf(monday));
    expect(host.callsOf('move_task_span').at(-1)!.args).toEqual({ id: 'span', start: monday, end: wednesday });
    expect(editorRequests).toEqual([]);
  });
});

describe('calendar cells and the side panel', () => {
  it('slides the drawer in on a day click; Escape closes it unless a dialog is open', async () => {
    await mount([makeTask({ id: 'a', due_date: dayA, title: 'Dentist' })]);
    expect(document.querySelector('.detail-drawer')).toBeNull();
    fireEvent.click(document.querySelector(`.cell[data-date="${dayA}"]`)!);
    const drawer = document.querySelector('.detail-drawer')!;
    expect(drawer.textContent).toContain('Dentist');

    fireEvent.doubleClick(document.querySelector(`.cell[data-date="${dayB}"]`)!);
    expect(editorRequests.at(-1)).toEqual({ mode: 'new', prefill: { due_date: dayB } });
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByTestId('editor')).toBeNull();
    expect(document.querySelector('.detail-drawer')).not.toBeNull();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(document.querySelector('.detail-drawer')).toBeNull();
    // Nothing left to close: the planner goes back to focus.
    fireEvent.keyDown(window, { key: 'Escape' });
    await act(() => host.settle());
    expect(host.callsOf('set_mode').map((call) => call.args.mode)).toEqual(['focus']);
  });

  it('switches the panel to the whole month and back, and adds to today in month mode', async () => {
    await mount([makeTask({ id: 'a', due_date: dayA, title: 'Dentist' })], { detail_pinned: true });
    const panel = document.querySelector('.detail-panel')!;
    expect(panel.querySelector('.detail-panel-title')!.textContent).toMatch(/^今日 · /);
    fireEvent.click(screen.getByText('整月'));
    expect(panel.querySelector('.detail-panel-title')!.textContent).toMatch(/· 全部任务$/);
    expect(panel.textContent).toContain('Dentist');
    const input = screen.getByTestId('planner-quick-add');
    fireEvent.change(input, { target: { value: ' Call mum ' } });
    fireEvent.submit(input.closest('form')!);
    await act(() => host.settle());
    expect(host.callsOf('create_task').map((call) => call.args.input)).toEqual([
      { title: 'Call mum', due_date: today, remind_enabled: true, category: 'work' },
    ]);
    fireEvent.click(screen.getByText('返回'));
    expect(panel.querySelector('.detail-panel-title')!.textContent).toMatch(/^今日 · /);
    // Pinned: no drawer and no close button.
    fireEvent.click(document.querySelector(`.cell[data-date="${dayA}"]`)!);
    expect(document.querySelector('.detail-drawer')).toBeNull();
    expect(screen.queryByTitle('关闭抽屉')).toBeNull();
  });

  it('keeps the quick add text and shows the host refusal', async () => {
    host.handle('create_task', () => {
      throw '任务标题不能为空';
    });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await mount([], { detail_pinned: true });
    const input = screen.getByTestId('planner-quick-add');
    fireEvent.change(input, { target: { value: 'x' } });
    fireEvent.submit(input.closest('form')!);
    await act(() => host.settle());
    expect((input as HTMLInputElement).value).toBe('x');
    expect(screen.getByTestId('toast').textContent).toBe('任务标题不能为空');
  });

  it('opens the day popup after the pointer rests 200 ms on a cell, above a cell near the bottom', async () => {
    vi.useFakeTimers();
    await mount([makeTask({ id: 'a', due_date: today, title: 'Standup', due_time: '09:30' })]);
    const cell = document.querySelector<HTMLElement>(`.cell[data-date="${today}"]`)!;
    vi.mocked(HTMLElement.prototype.getBoundingClientRect).mockImplementation(function (this: HTMLElement) {
      return this === cell ? box(100, window.innerHeight - 60, 100, 50) : box(0, 0, 0, 0);
    });
    fireEvent.mouseEnter(cell);
    act(() => {
      vi.advanceTimersByTime(150);
    });
    expect(document.querySelector('.cell-pop')).toBeNull();
    act(() => {
      vi.advanceTimersByTime(60);
    });
    const pop = document.querySelector<HTMLElement>('.cell-pop')!;
    expect(pop.textContent).toContain('09:30');
    expect(pop.style.bottom).not.toBe('');
    // Leaving the cell for the popup keeps it; leaving the popup closes it at once.
    fireEvent.mouseLeave(cell);
    fireEvent.mouseEnter(pop);
    act(() => {
      vi.advanceTimersByTime(400);
    });
    expect(document.querySelector('.cell-pop')).not.toBeNull();
    fireEvent.mouseLeave(pop);
    expect(document.querySelector('.cell-pop')).toBeNull();
  });
});
