import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { FakeHost } from '../../bridge/fakeHost';
import { onLocateTask, type LocateTaskDetail } from '../../bridge';
import { applyLanguageSetting } from '../../i18n/translate';
import { StoreProvider, todayText, useStore, useToast, type Folder, type Task } from '../../model';
import { installTaskHost, type TaskHostState } from '../../model/testing/fakeTaskHost';
import { makeException, makeTask } from '../../model/testing/taskFixtures';
import { placeMenu, placeSubmenu } from './FloatMenu';
import { TaskRow } from './TaskRow';
import { useTaskRowMenu } from './useTaskRowMenu';
import type { RowMenuView } from './rowMenuItems';

let host: FakeHost;
let state: TaskHostState;
const today = todayText();
const openEditor = vi.fn();

const folder = (id: number, name: string, category: string, parent_id: number | null = null): Folder => ({
  id,
  name,
  category,
  parent_id,
  sort_order: id,
  created_at: '2025-01-01T00:00:00.000Z',
});

/** Today's entries as rows, each with the row menu, as a planner page shows them. */
function Rows({ view }: { view: RowMenuView }) {
  const { loaded, instances, tasks } = useStore();
  const toast = useToast();
  const menu = useTaskRowMenu(view, openEditor);
  if (!loaded) return null;
  const shown: Task[] = [
    ...(instances.byDate.get(today) ?? []),
    ...tasks.filter((task) => !task.repeat_type && !task.due_date),
  ];
  return (
    <div>
      {shown.map((task) => (
        <div key={task.id} onContextMenu={(event) => menu.open(task, event)}>
          <TaskRow task={task} />
        </div>
      ))}
      {menu.element}
      <div data-testid="toast">{toast?.text ?? ''}</div>
    </div>
  );
}

async function mount(view: RowMenuView = 'calendar') {
  render(
    <StoreProvider>
      <Rows view={view} />
    </StoreProvider>,
  );
  await act(() => host.settle());
}

const row = (id: string) => document.querySelector(`[data-task-id="${id}"]`)!;
const menu = () => screen.getByTestId('float-menu');
const item = (name: string | RegExp) => screen.getByRole('menuitem', { name });
function openMenu(id: string) {
  fireEvent.contextMenu(row(id), { clientX: 40, clientY: 50 });
  return menu();
}
const settle = () => act(() => host.settle());

beforeEach(() => {
  applyLanguageSetting('zh');
  openEditor.mockReset();
  ({ host, state } = installTaskHost());
  state.folders = [folder(1, 'Projects', 'work'), folder(2, 'Alpha', 'work', 1), folder(7, 'Reading', 'personal')];
  state.tasks = [
    makeTask({ id: 'plain', title: 'Report', due_date: today, due_time: '10:00', folder_id: 1 }),
    makeTask({
      id: 'run',
      title: 'Run',
      due_date: '2025-01-01',
      due_time: '07:00',
      repeat_type: 'daily',
      note: 'park',
      priority: 1,
    }),
  ];
  for (const cmd of [
    'update_task',
    'snooze_task',
    'snooze_occurrence',
    'delete_task',
    'skip_occurrence',
    'update_occurrence',
    'create_task',
  ])
    host.handle(cmd, () => null);
});
afterEach(() => {
  cleanup();
  host.uninstall();
});

describe('the task row menu', () => {
  it('lists its items with the place of the task, and closes on Escape', async () => {
    await mount();
    openMenu('plain');
    expect(
      within(menu())
        .getAllByRole('menuitem')
        .map((node) => node.textContent),
    ).toEqual([
      '✓标记完成',
      '✎编辑任务',
      '⏰稍后 15 分钟',
      '➜移动到…当前：工作/Projects▸',
      '复制任务',
      '✕删除任务',
      '☰在清单视图定位',
    ]);
    // No font has a copy sign: the pages' own icon is drawn.
    expect(item(/复制任务/).querySelector('.float-menu-icon svg')).not.toBeNull();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByTestId('float-menu')).toBeNull();
  });

  it('opens from the keys on a focused row, takes the focus, and gives it back on Escape; the pointer leaves the focus alone', async () => {
    await mount();
    const plain = row('plain') as HTMLElement;
    plain.focus();
    fireEvent.keyDown(plain, { key: 'F10', shiftKey: true });
    const items = within(menu()).getAllByRole('menuitem');
    expect(document.activeElement).toBe(items[0]);
    const walk = ['ArrowUp', 'ArrowUp', 'Home', 'Tab', 'End', 'ArrowDown'].map((key) => {
      fireEvent.keyDown(document.activeElement!, { key });
      return document.activeElement?.textContent;
    });
    expect(walk).toEqual(['☰在清单视图定位', '✕删除任务', '✓标记完成', '✎编辑任务', '☰在清单视图定位', '✓标记完成']);
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(screen.queryByTestId('float-menu')).toBeNull();
    expect(document.activeElement).toBe(plain);

    const quickAdd = document.body.appendChild(document.createElement('input'));
    quickAdd.focus();
    openMenu('plain');
    expect(document.activeElement).toBe(quickAdd);
    fireEvent.keyDown(window, { key: 'Escape' });
    quickAdd.remove();
  });

  it('asks to delete from the keys: the confirmation holds the focus on 取消, and gives it back to the row', async () => {
    await mount();
    const plain = row('plain') as HTMLElement;
    plain.focus();
    fireEvent.keyDown(plain, { key: 'ContextMenu' });
    fireEvent.keyDown(document.activeElement!, { key: 'End' });
    fireEvent.keyDown(document.activeElement!, { key: 'ArrowUp' });
    fireEvent.click(document.activeElement!);
    const cancel = within(screen.getByTestId('confirm-modal')).getByText('取消');
    expect(document.activeElement).toBe(cancel);
    const round = [false, false, true].map((shiftKey) => {
      fireEvent.keyDown(document.activeElement!, { key: 'Tab', shiftKey });
      return document.activeElement?.textContent;
    });
    expect(round).toEqual(['删除', '取消', '删除']);
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(screen.queryByTestId('confirm-modal')).toBeNull();
    expect(document.activeElement).toBe(plain);
    expect(state.tasks.map((task) => task.id)).toContain('plain');
  });

  it('snoozes a task by 15 minutes, and a day of a series by its date', async () => {
    await mount();
    openMenu('plain');
    fireEvent.click(item(/稍后 15 分钟/));
    openMenu(`run~${today}`);
    fireEvent.click(item(/稍后 15 分钟/));
    await settle();
    expect(host.callsOf('snooze_task').map((call) => call.args)).toEqual([{ id: 'plain', minutes: 15 }]);
    expect(host.callsOf('snooze_occurrence').map((call) => call.args)).toEqual([
      { id: 'run', date: today, minutes: 15 },
    ]);
    expect(screen.queryByTestId('float-menu')).toBeNull();
  });

  it('moves a task to a folder of another list, or to the root of its own', async () => {
    await mount();
    openMenu('plain');
    fireEvent.click(item(/移动到/));
    fireEvent.click(item('📂个人▸'));
    fireEvent.click(item('📁Reading'));
    openMenu('plain');
    fireEvent.click(item(/移动到/));
    fireEvent.click(item('📂工作▸'));
    // Its own folder cannot be chosen; a folder with sub-folders can be, and opens them.
    expect((item('📁Projects▸') as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(item('工作（根目录）'));
    await settle();
    expect(host.callsOf('update_task').map((call) => call.args)).toEqual([
      { id: 'plain', patch: { category: 'personal', folder_id: 7 } },
      { id: 'plain', patch: { category: 'work', folder_id: null } },
    ]);
  });

  it('moves a day of a series to another list as a day override, never into a folder', async () => {
    await mount();
    openMenu(`run~${today}`);
    fireEvent.click(item(/移动到/));
    fireEvent.click(item('📂其他▸'));
    fireEvent.click(item('其他（根目录）'));
    await settle();
    expect(host.callsOf('update_occurrence').map((call) => call.args)).toEqual([
      {
        id: 'run',
        date: today,
        fields: { title: 'Run', note: 'park', remind_enabled: false, priority: 1, category: 'other' },
      },
    ]);
    openMenu(`run~${today}`);
    fireEvent.click(item(/移动到/));
    fireEvent.click(item('📂工作▸'));
    expect((item('📁Projects▸') as HTMLButtonElement).disabled).toBe(true);
  });

  it.each([
    ['a task, which is deleted', 'plain', 'delete_task', { id: 'plain' }, null],
    [
      'a day of a series, which is skipped',
      `run~${today}`,
      'skip_occurrence',
      { id: 'run', date: today },
      '这是循环任务的一次出现：将跳过这一次，其余出现不受影响。',
    ],
  ])('deletes %s after the confirmation', async (_, id, cmd, args, warning) => {
    await mount();
    openMenu(id);
    fireEvent.click(item(/删除任务/));
    const dialog = screen.getByTestId('confirm-modal');
    expect(dialog.textContent).toContain(`确定删除「${id === 'plain' ? 'Report' : 'Run'}」吗？`);
    if (warning) expect(dialog.textContent).toContain(warning);
    expect(host.callsOf(cmd)).toEqual([]);
    fireEvent.click(screen.getByTestId('confirm-delete'));
    await settle();
    expect(host.callsOf(cmd).map((call) => call.args)).toEqual([args]);
    expect(screen.queryByTestId('confirm-modal')).toBeNull();
  });

  it('offers "取消完成" for a series whose today is done, and sends today\'s date', async () => {
    state.exceptions = [makeException('run', today, { is_done: true })];
    host.handle('toggle_occurrence', () => null);
    await mount('list');
    fireEvent.contextMenu(row(`run~${today}`));
    fireEvent.click(item(/取消完成/));
    await settle();
    expect(host.callsOf('toggle_occurrence').map((call) => call.args)).toEqual([
      { id: 'run', date: today, completed: false },
    ]);
  });

  it('duplicates and shows the host text when that fails', async () => {
    host.handle('create_task', () => {
      throw '任务标题不能为空';
    });
    await mount();
    openMenu('plain');
    fireEvent.click(item(/复制任务/));
    await settle();
    expect(host.callsOf('create_task')[0].args.input).toMatchObject({
      title: 'Report（副本）',
      due_time: '10:00',
      folder_id: 1,
    });
    expect(screen.getByTestId('toast').textContent).toBe('任务标题不能为空');
  });

  it('locates the task in another view: saves the page, expands, then asks that page', async () => {
    const located: LocateTaskDetail[] = [];
    const stop = onLocateTask((detail) => located.push(detail));
    await mount('matrix');
    openMenu('plain');
    fireEvent.click(item(/在日历视图定位/));
    await settle();
    expect(host.callsOf('update_settings')[0].args).toEqual({ patch: { nav_page: 'calendar' } });
    expect(host.callsOf('set_mode')[0].args).toEqual({ mode: 'expanded' });
    expect(located).toEqual([]);
    await act(() => new Promise((resolve) => setTimeout(resolve, 250)));
    expect(located).toEqual([{ taskId: 'plain', view: 'calendar', date: today }]);
    stop();
  });

  it('opens the editor through the page', async () => {
    await mount();
    openMenu('plain');
    fireEvent.click(item(/编辑任务/));
    expect(openEditor).toHaveBeenCalledWith(expect.objectContaining({ id: 'plain' }));
  });
});

describe('menu placement', () => {
  const view = { width: 320, height: 620 };
  it.each([
    [[100, 100, 210, 200], { x: 100, y: 100 }],
    // Opened at the lower right corner: moved fully inside, 8 px from the edges.
    [[310, 600, 210, 200], { x: 102, y: 412 }],
    [[-20, -5, 210, 200], { x: 4, y: 4 }],
  ])('of the menu %o', ([x, y, w, h], expected) => {
    expect(placeMenu(x, y, w, h, view)).toEqual(expected);
  });

  it('puts a submenu beside its item, to the left when there is no room, inside the menu when neither side has, and lifts it off the bottom', () => {
    const rect = (left: number, top: number) => ({ left, top, right: left + 100, bottom: top + 28 }) as DOMRect;
    expect(placeSubmenu(rect(0, 50), 150, 100, view)).toEqual({ x: 96, y: 45 });
    expect(placeSubmenu(rect(200, 50), 150, 100, view)).toEqual({ x: 54, y: 45 });
    // Too narrow for either side (the widget): none, it opens inside the menu.
    expect(placeSubmenu(rect(85, 50), 210, 100, view)).toBeNull();
    expect(placeSubmenu(rect(60, 50), 210, 100, view)).toBeNull();
    expect(placeSubmenu(rect(0, 580), 150, 100, view)).toEqual({ x: 96, y: 512 });
    // Never lifted above 4 px from the top.
    expect(placeSubmenu(rect(0, 20), 150, 700, view)).toEqual({ x: 96, y: 4 });
  });
});
