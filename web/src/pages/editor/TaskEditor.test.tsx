import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { FakeHost } from '../../bridge/fakeHost';
import { sendNoteFiles } from '../../bridge';
import { applyLanguageSetting } from '../../i18n/translate';
import { applyException, StoreProvider, useStore, useToast } from '../../model';
import { installTaskHost, type TaskHostState } from '../../model/testing/fakeTaskHost';
import { makeException, makeTask } from '../../model/testing/taskFixtures';
import type { TaskEditorState } from './editorRequest';
import { TaskEditor } from './TaskEditor';

let host: FakeHost;
let state: TaskHostState;
const onSaved = vi.fn();
const onClose = vi.fn();

function WhenLoaded({ children }: { children: ReactNode }) {
  return useStore().loaded ? <>{children}</> : null;
}

function ToastProbe() {
  const toast = useToast();
  return <div data-testid="toast">{toast ? `${toast.kind}: ${toast.text}` : ''}</div>;
}

async function openEditor(request: TaskEditorState) {
  render(
    <StoreProvider>
      <WhenLoaded>
        <TaskEditor state={request} onClose={onClose} onSaved={onSaved} />
      </WhenLoaded>
      <ToastProbe />
    </StoreProvider>,
  );
  await act(() => host.settle());
  return screen.getByTestId('task-editor');
}

const settle = () => act(() => host.settle());
const commands = () =>
  host.calls
    .map((call) => call.cmd)
    .filter((cmd) => !['list_tasks', 'list_folders', 'get_settings', 'get_mode', 'get_dock_state'].includes(cmd));
const button = (name: string | RegExp) => screen.getByRole('button', { name });
const pills = () => [...document.querySelectorAll<HTMLButtonElement>('.task-editor .time-picker-pill')];

/** Opens a reminder pill's wheels and picks hour and minute. */
function pickTime(pill: HTMLButtonElement, hour: string, minute: string) {
  if (pill.getAttribute('aria-expanded') !== 'true') fireEvent.click(pill);
  const popup = document.querySelector('.time-pop') as HTMLElement;
  fireEvent.click(within(within(popup).getByRole('listbox', { name: '时' })).getByText(hour));
  fireEvent.click(within(within(popup).getByRole('listbox', { name: '分' })).getByText(minute));
  fireEvent.click(within(popup).getByText('确认'));
}

function chooseDay(pill: HTMLElement, date: string) {
  fireEvent.click(pill);
  fireEvent.click(document.querySelector(`.date-pop-day[data-date="${date}"]`)!);
}

beforeEach(() => {
  applyLanguageSetting('zh');
  onSaved.mockReset();
  onClose.mockReset();
  Element.prototype.scrollTo ??= function scrollTo() {} as Element['scrollTo'];
  ({ host, state } = installTaskHost());
});
afterEach(() => {
  cleanup();
  host.uninstall();
});

describe('a new task', () => {
  it('is created with two reminder times, a weekly repeat, then gets its file and link attached', async () => {
    const created = makeTask({ id: 'new-1', title: 'Report' });
    host.handle('create_task', () => created);
    host.handle('pick_files', () => ['/home/me/plan.pdf']);
    host.handle('task_attachment_add_files', ({ paths }) =>
      (paths as string[]).map((path, i) => ({ id: `f${i}`, kind: 'file', name: 'plan.pdf', source_path: path })),
    );
    host.handle('task_attachment_add_link', ({ url }) => ({ id: 'l1', kind: 'link', name: url, url }));
    host.handle('task_attachment_fetch_title', () => 'Example page');

    // 2025-06-11 is a Wednesday.
    await openEditor({ mode: 'new', prefill: { due_date: '2025-06-11' } });
    fireEvent.change(screen.getByTestId('editor-title'), { target: { value: 'Report' } });
    pickTime(pills()[0], '18', '00');
    fireEvent.click(button('＋ 添加提醒'));
    pickTime(pills()[1], '09', '30');
    expect(screen.getByTestId('reminder-summary').textContent).toBe('提醒：6月11日 周三 09:30、18:00 · 仅一次');

    fireEvent.click(button(/^↻/));
    fireEvent.click(screen.getByRole('radio', { name: '每周' }));
    fireEvent.click(screen.getByRole('button', { name: '五' }));
    expect(screen.getByTestId('reminder-summary').textContent).toBe('提醒：每周三、五 09:30、18:00');

    fireEvent.click(button('＋ 文件'));
    await settle();
    fireEvent.click(button('＋ 链接'));
    const linkInput = screen.getByPlaceholderText('粘贴 http(s) 链接后回车');
    fireEvent.change(linkInput, { target: { value: ' https://example.com/a ' } });
    fireEvent.keyDown(linkInput, { key: 'Enter' });
    // Both wait for the task: nothing has been attached yet.
    expect(screen.getByText('附件 2')).toBeTruthy();
    expect(commands()).toEqual(['pick_files']);

    fireEvent.click(screen.getByTestId('editor-save'));
    await settle();
    expect(host.callsOf('create_task')[0].args.input).toEqual({
      title: 'Report',
      due_date: '2025-06-11',
      end_date: null,
      due_time: '09:30',
      remind_times: ['09:30', '18:00'],
      note: '',
      remind_enabled: true,
      repeat_type: 'weekly',
      repeat_weekdays: [3, 5],
      repeat_monthday: null,
      priority: 0,
      category: 'work',
      folder_id: null,
    });
    expect(commands()).toEqual([
      'pick_files',
      'create_task',
      'task_attachment_add_files',
      'task_attachment_add_link',
      'task_attachment_fetch_title',
    ]);
    expect(host.callsOf('task_attachment_add_files')[0].args).toEqual({
      taskId: 'new-1',
      paths: ['/home/me/plan.pdf'],
    });
    expect(host.callsOf('task_attachment_add_link')[0].args).toEqual({
      taskId: 'new-1',
      url: 'https://example.com/a',
      title: null,
    });
    expect(host.callsOf('task_attachment_fetch_title')[0].args).toEqual({
      attachmentId: 'l1',
      url: 'https://example.com/a',
    });
    expect(onSaved).toHaveBeenCalledWith(created);
  });

  it('still saves when an attachment fails, with the host text in the toast', async () => {
    host.handle('create_task', () => makeTask({ id: 'new-2' }));
    host.handle('task_attachment_add_files', () => {
      throw '附件总数超过上限 50';
    });
    host.handle('task_attachment_add_link', ({ url }) => ({ id: 'l2', kind: 'link', name: url, url }));
    host.handle('task_attachment_fetch_title', () => {
      throw 'silent';
    });
    await openEditor({
      mode: 'new',
      prefill: {
        title: 'From idea',
        pendingFiles: ['/tmp/a.txt'],
        linkMaterials: [
          { title: ' Doc ', url: 'https://d.example' },
          { title: '', url: 'https://e.example' },
        ],
      },
    });
    fireEvent.click(screen.getByRole('checkbox'));
    fireEvent.click(screen.getByTestId('editor-save'));
    await settle();
    expect(screen.getByTestId('toast').textContent).toBe('error: 附件总数超过上限 50');
    expect(host.callsOf('task_attachment_add_link').map((call) => call.args.title)).toEqual(['Doc', null]);
    // A title is fetched only for the link that came without one.
    expect(host.callsOf('task_attachment_fetch_title').map((call) => call.args.url)).toEqual(['https://e.example']);
    expect(onSaved).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['an empty title', () => undefined, '请填写任务标题'],
    [
      'a title that draws nothing',
      () => fireEvent.change(screen.getByTestId('editor-title'), { target: { value: ' \u200d\u00ad ' } }),
      '请填写任务标题',
    ],
    [
      'a weekly repeat without a weekday',
      () => {
        fireEvent.change(screen.getByTestId('editor-title'), { target: { value: 'x' } });
        fireEvent.click(button(/^↻/));
        fireEvent.click(screen.getByRole('radio', { name: '每周' }));
        fireEvent.click(screen.getByRole('button', { name: '三' }));
      },
      '每周重复至少选择一个周几',
    ],
  ])('is refused with %s', async (_, fill, message) => {
    await openEditor({ mode: 'new', prefill: { due_date: '2025-06-11' } });
    fill();
    fireEvent.click(screen.getByTestId('editor-save'));
    await settle();
    expect(screen.getByTestId('toast').textContent).toBe(`error: ${message}`);
    expect(host.callsOf('create_task')).toEqual([]);
  });

  it('marks an empty title on the field itself until something is typed', async () => {
    await openEditor({ mode: 'new', prefill: { due_date: '2025-06-11' } });
    const title = screen.getByTestId('editor-title');
    fireEvent.click(screen.getByTestId('editor-save'));
    await settle();
    expect(title.getAttribute('aria-invalid')).toBe('true');
    expect(document.activeElement).toBe(title);
    expect(document.getElementById(title.getAttribute('aria-describedby')!)!.textContent).toBe('请填写任务标题');
    fireEvent.change(title, { target: { value: '买菜' } });
    expect(title.getAttribute('aria-invalid')).toBe('false');
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('keeps pasted files pending, with their own extension or one from the type', async () => {
    host.handle('create_task', () => makeTask({ id: 'new-3' }));
    host.handle('task_attachment_add_blob', ({ name }) => ({ id: `b-${String(name)}`, kind: 'file', name }));
    await openEditor({ mode: 'new', prefill: { title: 'Paste' } });
    const files = [
      new File([new Uint8Array([137, 80, 78, 71])], '', { type: 'image/png' }),
      new File(['PK'], 'report.docx', {
        type: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
      }),
      new File(['PK'], '', { type: 'application/x-zip-compressed' }),
    ];
    fireEvent.paste(screen.getByTestId('editor-note'), { clipboardData: { files } });
    await settle();
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    const pending = screen.getAllByText(/剪贴板文件|report/).map((node) => node.textContent);
    expect(pending).toEqual(['剪贴板文件.png', 'report.docx', '剪贴板文件.bin']);
    // A pending image shows its preview but cannot be opened yet.
    const image = document.querySelector('.ta-item.image.pending')!;
    expect(image.querySelector('img')!.getAttribute('src')).toBe('data:image/png;base64,iVBORw==');
    fireEvent.click(image.querySelector('.ta-open')!);
    expect(host.callsOf('task_attachment_add_blob')).toEqual([]);
    expect(host.callsOf('open_path')).toEqual([]);

    fireEvent.click(screen.getByTestId('editor-save'));
    await settle();
    expect(host.callsOf('task_attachment_add_blob').map((call) => [call.args.name, call.args.ext])).toEqual([
      ['剪贴板文件.png', 'png'],
      ['report.docx', 'docx'],
      ['剪贴板文件.bin', 'bin'],
    ]);
  });
});

describe('a stored task', () => {
  it('sends pasted files at once, keeping the extension of their name', async () => {
    const task = makeTask({ id: 't1', title: 'Stored', due_date: '2025-06-11' });
    state.tasks = [task];
    host.handle('task_attachment_add_blob', ({ name, ext }) => ({
      id: 'b1',
      task_id: 't1',
      kind: 'file',
      name,
      local_path: `assets/t1/x.${String(ext)}`,
    }));
    await openEditor({ mode: 'edit', task });
    fireEvent.paste(screen.getByTestId('editor-note'), {
      clipboardData: { files: [new File(['a,b'], 'sheet.csv', { type: 'text/csv' })] },
    });
    await settle();
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    await settle();
    expect(host.callsOf('task_attachment_add_blob')[0].args).toEqual({
      taskId: 't1',
      name: 'sheet.csv',
      ext: 'csv',
      dataBase64: btoa('a,b'),
    });
    expect(screen.getByText('附件 1')).toBeTruthy();
  });

  it('is deleted on the second press of "删除任务"', async () => {
    const task = makeTask({ id: 't2', title: 'Old' });
    state.tasks = [task];
    host.handle('delete_task', () => null);
    await openEditor({ mode: 'edit', task });
    fireEvent.click(button('删除任务'));
    expect(host.callsOf('delete_task')).toEqual([]);
    fireEvent.click(button('确认删除？'));
    await settle();
    expect(host.callsOf('delete_task').map((call) => call.args)).toEqual([{ id: 't2' }]);
    expect(onClose).toHaveBeenCalled();
  });

  it('drops files on the note as attachments, or as file references on one day of a series', async () => {
    const task = makeTask({ id: 't3', title: 'Drop' });
    state.tasks = [task];
    host.handle('task_attachment_add_files', ({ paths }) =>
      (paths as string[]).map((path) => ({ id: path, kind: 'file', name: path, source_path: path })),
    );
    await openEditor({ mode: 'edit', task });
    act(() => sendNoteFiles(['/home/me/a.txt']));
    await settle();
    expect(host.callsOf('task_attachment_add_files')[0].args).toEqual({ taskId: 't3', paths: ['/home/me/a.txt'] });
  });
});

describe('one day of a series', () => {
  const series = makeTask({
    id: 's1',
    title: 'Standup',
    due_date: '2025-06-02',
    due_time: '09:00',
    remind_times: ['09:00', '12:00'],
    remind_enabled: true,
    repeat_type: 'daily',
  });
  const dayOf = (date: string, exception = makeException('s1', date)) => applyException(series, exception, date)!;

  beforeEach(() => {
    state.tasks = [series];
    for (const cmd of ['update_task', 'update_occurrence', 'move_occurrence', 'skip_occurrence'])
      host.handle(cmd, () => series);
  });
  const taskCommands = () =>
    commands().filter((cmd) => ['update_task', 'update_occurrence', 'move_occurrence'].includes(cmd));

  it('"仅此一次" writes the day and moves it, never the series', async () => {
    await openEditor({ mode: 'occurrence', task: dayOf('2025-06-10') });
    fireEvent.click(screen.getByRole('radio', { name: '仅此一次' }));
    fireEvent.change(screen.getByTestId('editor-title'), { target: { value: 'Standup, late' } });
    chooseDay(document.querySelector('.task-editor .date-picker-pill')!, '2025-06-12');
    fireEvent.click(screen.getByTestId('editor-save'));
    await settle();
    expect(host.callsOf('update_occurrence')[0].args).toEqual({
      id: 's1',
      date: '2025-06-10',
      fields: {
        title: 'Standup, late',
        due_time: '09:00',
        note: '',
        remind_enabled: true,
        priority: 0,
        category: 'work',
      },
    });
    expect(host.callsOf('move_occurrence')[0].args).toEqual({ id: 's1', from: '2025-06-10', to: '2025-06-12' });
    expect(taskCommands()).toEqual(['update_occurrence', 'move_occurrence']);
    expect(onSaved).toHaveBeenCalledWith(dayOf('2025-06-10'));
  });

  it('"仅此一次" with only a new date moves the day and writes nothing else', async () => {
    await openEditor({ mode: 'occurrence', task: dayOf('2025-06-10') });
    fireEvent.click(screen.getByRole('radio', { name: '仅此一次' }));
    chooseDay(document.querySelector('.task-editor .date-picker-pill')!, '2025-06-13');
    fireEvent.click(screen.getByTestId('editor-save'));
    await settle();
    expect(taskCommands()).toEqual(['move_occurrence']);
    expect(host.callsOf('move_occurrence')[0].args).toEqual({ id: 's1', from: '2025-06-10', to: '2025-06-13' });
  });

  it.each(['仅此一次', '整个循环'])('saved unchanged with "%s" sends nothing', async (scope) => {
    // A day moved earlier, with its own title: saving it as it is must not freeze or move anything.
    await openEditor({
      mode: 'occurrence',
      task: dayOf('2025-06-10', makeException('s1', '2025-06-10', { moved_to: '2025-06-09', title: 'Standup B' })),
    });
    fireEvent.click(screen.getByRole('radio', { name: scope }));
    fireEvent.click(screen.getByTestId('editor-save'));
    await settle();
    expect(taskCommands()).toEqual([]);
    expect(onSaved).toHaveBeenCalledTimes(1);
  });

  it('"整个循环" shows and keeps the series reminder times and start date', async () => {
    await openEditor({
      mode: 'occurrence',
      task: dayOf('2025-06-10', makeException('s1', '2025-06-10', { title: 'Standup B' })),
    });
    expect(pills().map((pill) => pill.textContent)).toEqual(['🔔 09:00', '🔔 12:00']);
    fireEvent.click(screen.getByRole('button', { name: /高/ }));
    fireEvent.click(screen.getByTestId('editor-save'));
    await settle();
    expect(taskCommands()).toEqual(['update_task']);
    const { id, patch } = host.callsOf('update_task')[0].args as { id: string; patch: Record<string, unknown> };
    expect(id).toBe('s1');
    expect(patch).toMatchObject({
      title: 'Standup',
      due_date: '2025-06-02',
      due_time: '09:00',
      remind_times: ['09:00', '12:00'],
      priority: 2,
    });
    expect(patch).not.toHaveProperty('end_date');

    // The day's own time shows under "仅此一次".
    fireEvent.click(screen.getByRole('radio', { name: '仅此一次' }));
    expect(pills().map((pill) => pill.textContent)).toEqual(['🔔 09:00']);
  });

  it('drops files on the note as file references', async () => {
    await openEditor({ mode: 'occurrence', task: dayOf('2025-06-10') });
    act(() => sendNoteFiles(['/home/me/report.pdf', '/tmp/x/']));
    expect(screen.getByTestId<HTMLTextAreaElement>('editor-note').value).toBe(
      '[📎 report.pdf](/home/me/report.pdf)\n[📎 文件](/tmp/x/)',
    );
  });

  it('"跳过本次" skips the day at once', async () => {
    await openEditor({ mode: 'occurrence', task: dayOf('2025-06-10') });
    fireEvent.click(screen.getByRole('radio', { name: '仅此一次' }));
    fireEvent.click(button('跳过本次'));
    await settle();
    expect(host.callsOf('skip_occurrence').map((call) => call.args)).toEqual([{ id: 's1', date: '2025-06-10' }]);
    expect(onClose).toHaveBeenCalled();
  });
});
