import { act, cleanup, fireEvent, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { FakeHost } from '../../../bridge/fakeHost';
import { applyLanguageSetting } from '../../../i18n/translate';
import { todayText, type Folder, type Task } from '../../../model';
import { installTaskHost, type TaskHostState } from '../../../model/testing/fakeTaskHost';
import { makeTask } from '../../../model/testing/taskFixtures';
import type { MainWidgetViews } from '../mainViews';
import type { TaskEditorState } from '../editorRequest';
import { recordingEditor, renderWidget } from '../testing/widgetHarness';
import { ListPage } from './ListPage';

let host: FakeHost;
let state: TaskHostState;
const today = todayText();
const editorRequests: TaskEditorState[] = [];
const VIEWS: MainWidgetViews = {
  TaskEditor: recordingEditor(editorRequests),
  plannerPages: { list: ListPage },
};

const folder = (id: number, name: string, category: string, parent_id: number | null = null): Folder => ({
  id,
  name,
  category,
  parent_id,
  sort_order: id,
  created_at: '',
});
const FOLDERS = [folder(1, 'Alpha', 'work'), folder(2, 'Beta', 'work', 1), folder(3, 'Home', 'personal')];

async function mount(tasks: Task[], folders: Folder[] = FOLDERS) {
  state.tasks = tasks;
  state.folders = folders;
  await renderWidget(host, VIEWS);
}

const row = (id: string) => document.querySelector<HTMLElement>(`.list-row[data-task-id="${id}"]`)!;
const folderRow = (id: number) => document.querySelector<HTMLElement>(`[data-folder-drop="${id}"]`)!;
const listRow = (category: string) => document.querySelector<HTMLElement>(`[data-cat-drop="${category}"]`)!;
const shownIds = () =>
  [...document.querySelectorAll('.list-row')].map((element) => element.getAttribute('data-task-id'));
const nextFrame = () => act(() => new Promise<void>((resolve) => requestAnimationFrame(() => resolve())));

/** Drags from an element to a drop row; the page finds the row under the pointer itself. */
async function dragOnto(element: Element, target: Element) {
  document.elementFromPoint = () => target;
  fireEvent.mouseDown(element, { button: 0, clientX: 400, clientY: 200 });
  fireEvent.mouseMove(window, { clientX: 100, clientY: 100 });
  await nextFrame();
  fireEvent.mouseUp(window, { clientX: 90, clientY: 100 });
  await act(() => host.settle());
}

beforeEach(() => {
  applyLanguageSetting('zh');
  editorRequests.length = 0;
  ({ host, state } = installTaskHost({ mode: 'expanded', settings: { language: 'zh', nav_page: 'list' } }));
  for (const cmd of ['update_task', 'move_folder', 'create_folder', 'delete_task']) host.handle(cmd, () => null);
});
afterEach(() => {
  cleanup();
  host.uninstall();
  vi.useRealTimers();
  Reflect.deleteProperty(document, 'elementFromPoint');
});

describe('list page drags', () => {
  it('moves a task onto a folder of another list, and onto its own list root', async () => {
    await mount([makeTask({ id: 'w', category: 'work', folder_id: 1 })]);
    await dragOnto(row('w'), folderRow(3));
    await dragOnto(row('w'), listRow('work'));
    expect(host.callsOf('update_task').map((call) => call.args)).toEqual([
      { id: 'w', patch: { folder_id: 3, category: 'personal' } },
      { id: 'w', patch: { category: 'work', folder_id: null } },
    ]);
  });

  it('marks the row under a dragged task and sends nothing for a drop that changes nothing', async () => {
    await mount([makeTask({ id: 'root', category: 'work', title: 'Root task' })]);
    document.elementFromPoint = () => folderRow(1);
    fireEvent.mouseDown(row('root'), { button: 0, clientX: 400, clientY: 200 });
    fireEvent.mouseMove(window, { clientX: 100, clientY: 100 });
    await nextFrame();
    expect(folderRow(1).classList.contains('drop-ok')).toBe(true);
    expect(document.querySelector('.drag-ghost')!.textContent).toBe('Root task');
    document.elementFromPoint = () => listRow('work');
    fireEvent.mouseUp(window, { clientX: 90, clientY: 100 });
    await act(() => host.settle());
    expect(host.callsOf('update_task')).toEqual([]);
  });

  it('moves a folder under another folder or to a list', async () => {
    await mount([]);
    await dragOnto(folderRow(3), folderRow(1));
    await dragOnto(folderRow(2), listRow('work'));
    expect(host.callsOf('move_folder').map((call) => call.args)).toEqual([
      { id: 3, newParentId: 1, newCategory: null },
      { id: 2, newParentId: null, newCategory: 'work' },
    ]);
  });
});

describe('scopes and folders', () => {
  it('lists a folder with its sub-folder, and new tasks there go to the folder', async () => {
    await mount([
      makeTask({ id: 'a', folder_id: 1, due_date: today }),
      makeTask({ id: 'b', folder_id: 2, due_date: today }),
      makeTask({ id: 'c', category: 'personal', due_date: today }),
    ]);
    fireEvent.click(folderRow(1));
    expect(shownIds()).toEqual(['a', 'b']);
    fireEvent.click(folderRow(2));
    expect(shownIds()).toEqual(['b']);
    fireEvent.doubleClick(document.querySelector('.list-rows')!);
    expect(editorRequests.at(-1)).toEqual({
      mode: 'new',
      prefill: { due_date: today, category: 'work', folder_id: 2 },
    });
    expect(screen.getByTestId('planner-quick-add').getAttribute('placeholder')).toBe('添加任务到「Beta」…');
  });

  it('deletes an empty folder at once; a folder with tasks asks where they go', async () => {
    host.handle('delete_folder', ({ id }) => (id === 1 ? 3 : 0));
    await mount([makeTask({ folder_id: 1 }), makeTask({ folder_id: 1 }), makeTask({ folder_id: 2 })]);
    fireEvent.click(within(folderRow(3)).getByTitle(/删除文件夹/));
    await act(() => host.settle());
    expect(host.callsOf('delete_folder').at(-1)!.args).toEqual({ id: 3, taskAction: 'root' });
    expect(screen.getByTestId('toast').textContent).toBe('文件夹已删除');

    fireEvent.click(folderRow(1));
    fireEvent.click(within(folderRow(1)).getByTitle(/删除文件夹/));
    const dialog = screen.getByTestId('confirm-modal');
    expect(dialog.textContent).toContain('子文件夹将一并删除。请选择其中 3 个任务的去向：');
    expect(within(dialog).getByText('任务归到上一级（清单根）').closest('button')!.disabled).toBe(true);
    fireEvent.click(within(dialog).getByText('任务归回清单根'));
    await act(() => host.settle());
    expect(screen.queryByTestId('confirm-modal')).toBeNull();
    expect(host.callsOf('delete_folder').at(-1)!.args).toEqual({ id: 1, taskAction: 'root' });
    expect(screen.getByTestId('toast').textContent).toBe('文件夹已删除，3 个任务移到清单根');
    // The scope was the deleted folder: back to everything.
    expect(document.querySelector('.list-head-title')!.textContent).toBe('全部');
  });

  it('makes a folder from the name field; the host refusal shows, Escape cancels', async () => {
    host.handle('create_folder', () => {
      throw '文件夹名称过长';
    });
    await mount([]);
    fireEvent.click(within(listRow('personal')).getByTitle('新建一级文件夹'));
    const field = screen.getByPlaceholderText('文件夹名称');
    fireEvent.change(field, { target: { value: '  Garden  ' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    await act(() => host.settle());
    expect(host.callsOf('create_folder').map((call) => call.args)).toEqual([
      { input: { name: 'Garden', category: 'personal', parent_id: null } },
    ]);
    expect(screen.getByTestId('toast').textContent).toBe('文件夹名称过长');

    fireEvent.click(within(folderRow(1)).getByTitle('新建子文件夹'));
    fireEvent.keyDown(screen.getByPlaceholderText('文件夹名称'), { key: 'Escape' });
    expect(screen.queryByPlaceholderText('文件夹名称')).toBeNull();
    expect(host.callsOf('create_folder')).toHaveLength(1);
    // Escape stopped at the field: the planner is still open.
    expect(host.callsOf('set_mode')).toEqual([]);
  });
});

it("opens a sticky note of a folder from the folder's menu; the host's refusal shows", async () => {
  host.handle('note_open', () => {
    throw '便签最多同时开 5 个，请先关闭部分便签';
  });
  state.folders = FOLDERS;
  await renderWidget(host, { ...VIEWS, noteWindows: true });
  fireEvent.contextMenu(folderRow(3), { clientX: 40, clientY: 40 });
  fireEvent.click(screen.getByText('打开该文件夹的桌面便签'));
  await act(() => host.settle());
  expect(host.callsOf('note_open').map((call) => call.args)).toEqual([{ scope: 'folder:3', anchor: 'all' }]);
  expect(screen.getByTestId('toast').textContent).toBe('便签最多同时开 5 个，请先关闭部分便签');
});

it('widens the scope to everything for a locate request and flashes the row', async () => {
  vi.useFakeTimers();
  await mount([makeTask({ id: 'a', due_date: today }), makeTask({ id: 'b', folder_id: 3, due_date: today })]);
  fireEvent.click(folderRow(3));
  expect(shownIds()).toEqual(['b']);
  act(() => {
    window.dispatchEvent(
      new CustomEvent('lumbrook:locate-task', { detail: { taskId: 'a', view: 'list', date: today } }),
    );
  });
  expect(shownIds()).toEqual(['a', 'b']);
  act(() => {
    vi.advanceTimersByTime(100);
  });
  expect(row('a').classList.contains('locate-flash')).toBe(true);
});

describe('batch mode', () => {
  it('selects the visible rows, deletes them after the confirmation and leaves batch mode', async () => {
    await mount([
      makeTask({ id: 'a', due_date: today }),
      makeTask({ id: 'series', due_date: today, repeat_type: 'daily' }),
      makeTask({ id: 'done', due_date: today, is_completed: true }),
    ]);
    fireEvent.click(screen.getByText('批量选择'));
    fireEvent.click(screen.getByText('全选'));
    expect(screen.getByText('已选 2 条')).toBeTruthy();
    fireEvent.click(screen.getByText('删除所选'));
    const dialog = screen.getByTestId('confirm-modal');
    expect(dialog.textContent).toContain('将删除选中的 2 项任务');
    expect(dialog.textContent).toContain('所选任务中包含循环任务');
    fireEvent.click(within(dialog).getByText('删除'));
    await act(() => host.settle());
    expect(host.callsOf('delete_task').map((call) => call.args.id)).toEqual(['a', 'series']);
    expect(screen.getByTestId('toast').textContent).toBe('已删除 2 项任务');
    expect(screen.queryByText('删除所选')).toBeNull();
  });

  it('clears the selection with the scope; Escape closes the confirmation first, then batch mode', async () => {
    await mount([makeTask({ id: 'a', due_date: today })]);
    fireEvent.click(screen.getByText('批量选择'));
    fireEvent.click(row('a'));
    expect(screen.getByText('已选 1 条')).toBeTruthy();
    fireEvent.click(listRow('other'));
    expect(screen.getByText('已选 0 条')).toBeTruthy();
    fireEvent.click(listRow('work'));
    fireEvent.click(row('a'));
    fireEvent.click(screen.getByText('删除所选'));
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByTestId('confirm-modal')).toBeNull();
    expect(screen.getByText('已选 1 条')).toBeTruthy();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByText('退出批量选择')).toBeNull();
    expect(host.callsOf('set_mode')).toEqual([]);
  });
});
