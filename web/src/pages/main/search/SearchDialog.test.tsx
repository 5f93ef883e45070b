import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import type { FakeHost } from '../../../bridge/fakeHost';
import { applyLanguageSetting } from '../../../i18n/translate';
import { shiftDate, todayText } from '../../../model';
import { installTaskHost, type TaskHostState } from '../../../model/testing/fakeTaskHost';
import { makeTask } from '../../../model/testing/taskFixtures';
import { CalendarPage } from '../calendar/CalendarPage';
import type { MainWidgetViews } from '../mainViews';
import type { TaskEditorState } from '../editorRequest';
import { recordingEditor, renderWidget } from '../testing/widgetHarness';
import { SearchDialog } from './SearchDialog';

let host: FakeHost;
let state: TaskHostState;
const today = todayText();
const editorRequests: TaskEditorState[] = [];
const VIEWS: MainWidgetViews = {
  TaskEditor: recordingEditor(editorRequests),
  SearchDialog,
  plannerPages: { calendar: CalendarPage },
};

beforeEach(() => {
  applyLanguageSetting('zh');
  editorRequests.length = 0;
  ({ host, state } = installTaskHost({ settings: { language: 'zh', nav_page: 'calendar' } }));
});
afterEach(() => {
  cleanup();
  host.uninstall();
  vi.useRealTimers();
});

async function mount() {
  await renderWidget(host, VIEWS);
}

it('Ctrl+F, a word and Enter: the planner opens at the hit’s day and the editor on the task', async () => {
  // The list page was the planner's last page: the jump shows the day on the calendar.
  state.settings.nav_page = 'list';
  const later = shiftDate(today, 40);
  state.tasks = [
    makeTask({ id: 'far', title: 'Quarterly review', due_date: shiftDate(today, 90) }),
    makeTask({ id: 'near', title: 'Review the budget', due_date: later }),
  ];
  await mount();
  fireEvent.keyDown(window, { key: 'f', ctrlKey: true });
  const input = screen.getByTestId('search-input');
  fireEvent.change(input, { target: { value: 'REVIEW' } });
  expect([...document.querySelectorAll('.search-row')].map((row) => row.getAttribute('data-task-id'))).toEqual([
    'near',
    'far',
  ]);
  expect(document.querySelector('.search-row mark')!.textContent).toBe('Review');
  vi.useFakeTimers();
  fireEvent.keyDown(input, { key: 'Enter' });
  await act(() => vi.advanceTimersByTimeAsync(0));
  expect(screen.queryByTestId('search-dialog')).toBeNull();
  expect(host.callsOf('set_mode').map((call) => call.args.mode)).toEqual(['expanded']);
  expect(editorRequests).toEqual([]);
  await act(() => vi.advanceTimersByTimeAsync(60));
  expect(editorRequests.at(-1)).toMatchObject({ mode: 'edit', task: { id: 'near' } });
  vi.useRealTimers();
  await act(() => host.settle());
  expect(host.callsOf('update_settings').map((call) => call.args)).toEqual([{ patch: { nav_page: 'calendar' } }]);
  expect(document.querySelector('.cell.selected')?.getAttribute('data-date')).toBe(later);
});

it('opens on the host’s "open-search" and from the widget menu; Enter without hits does nothing', async () => {
  await mount();
  act(() => host.emit('command', { type: 'open-search' }));
  const input = screen.getByTestId('search-input');
  expect(input.getAttribute('maxlength')).toBe('50');
  expect(screen.getByText('输入关键词，回车跳到最近的一条')).toBeTruthy();
  fireEvent.change(input, { target: { value: 'nothing like it' } });
  expect(screen.getByText('没有匹配的任务')).toBeTruthy();
  fireEvent.keyDown(input, { key: 'Enter' });
  expect(screen.getByTestId('search-dialog')).toBeTruthy();
  fireEvent.keyDown(window, { key: 'Escape' });
  expect(screen.queryByTestId('search-dialog')).toBeNull();

  fireEvent.contextMenu(document.querySelector('.focus-view')!, { clientX: 20, clientY: 20 });
  fireEvent.click(screen.getByText('搜索任务'));
  expect(screen.getByTestId('search-dialog')).toBeTruthy();
  // No settings panel yet: its entries are offered disabled.
  fireEvent.keyDown(window, { key: 'Escape' });
  fireEvent.contextMenu(document.querySelector('.focus-view')!, { clientX: 20, clientY: 20 });
  expect(screen.getByText('打开设置').closest('button')!.disabled).toBe(true);
  expect(screen.getByTitle('打开设置').closest('button')!.disabled).toBe(true);
});
