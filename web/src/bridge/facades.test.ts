import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { inspirationApi, lumbrook, ownWindow } from './index';
import { recordFacadeContract } from './contract';
import { installFakeHost, type FakeHost } from './fakeHost';

let host: FakeHost;

beforeEach(() => {
  host = installFakeHost(window, { label: 'main' });
});

afterEach(() => host.uninstall());

const lastArgs = (cmd: string) => host.callsOf(cmd).at(-1)?.args;

describe('command contract', () => {
  const contract = recordFacadeContract();

  it('covers every command the pages send, and no shell operation', () => {
    // 123 commands less the 11 of the older board store and the idea-to-task
    // request, and idea_external_route, which no page asks.
    expect(Object.keys(contract)).toHaveLength(111);
    expect(Object.keys(contract).filter((cmd) => cmd.startsWith('plugin:'))).toEqual([]);
    expect(contract).toMatchObject({
      list_tasks: [],
      create_task: ['input'],
      snooze_task: ['id', 'minutes'],
      move_folder: ['id', 'newCategory', 'newParentId'],
      task_attachment_add_blob: ['dataBase64', 'ext', 'name', 'taskId'],
      idea_create_composite: ['content', 'paths', 'title', 'urls'],
      inspiration_main_visible: [],
      reminder_toast_dismiss: ['dueDate', 'dueTime', 'id'],
    });
  });

  it('is installed on the window as lumbrook', () => {
    expect(window.lumbrook).toBe(lumbrook);
  });
});

describe('arguments left out', () => {
  it.each([
    ['snoozeTask', () => lumbrook.snoozeTask('t1'), 'snooze_task', { id: 't1', minutes: null }],
    ['moveFolder', () => lumbrook.moveFolder(4), 'move_folder', { id: 4, newParentId: null, newCategory: null }],
    ['setTaskFolder', () => lumbrook.setTaskFolder('t1'), 'set_task_folder', { id: 't1', folderId: null }],
    [
      'taskAttachmentAddLink',
      () => lumbrook.taskAttachmentAddLink('t1', 'https://a'),
      'task_attachment_add_link',
      { taskId: 't1', url: 'https://a', title: null },
    ],
    [
      'ideaCreateComposite',
      () => inspirationApi.ideaCreateComposite('T', 'C'),
      'idea_create_composite',
      { title: 'T', content: 'C', paths: [], urls: [] },
    ],
    ['dropInstall', () => inspirationApi.dropInstall(), 'inspiration_drop_install', { label: null }],
  ])('%s sends the documented empty values', async (_name, act, cmd, args) => {
    host.handle(cmd, () => null);
    await act();
    expect(lastArgs(cmd)).toEqual(args);
  });

  it('keeps the record fields of a task made from an idea', async () => {
    host.handle('create_task_from_idea', () => ({ id: 'new' }));
    await inspirationApi.ideaToTaskFull('Title', 'Note', 'work', 3, 'idea-1');
    expect(lastArgs('create_task_from_idea')).toEqual({
      input: { title: 'Title', note: 'Note', category: 'work', folder_id: 3 },
      ideaId: 'idea-1',
    });
  });
});

describe('replies shaped by the facades', () => {
  it('taskFolderList keeps work and personal and calls every other category other', async () => {
    host.handle('list_folders', () => ({
      folders: [{ id: 1, category: 'work' }, { id: 2, category: 'personal' }, { id: 3, category: 'family' }, { id: 4 }],
    }));
    const folders = await inspirationApi.taskFolderList();
    expect(folders.map((folder) => folder.category)).toEqual(['work', 'personal', 'other', 'other']);
  });

  it('hands subscriptions the documented part of each payload', () => {
    const kinds: unknown[] = [];
    const added: unknown[] = [];
    const docked: boolean[] = [];
    const stops = [
      inspirationApi.onStoreChanged((kind) => kinds.push(kind)),
      inspirationApi.onExternalAdded((value) => added.push(value)),
      lumbrook.onDockChanged((hidden) => docked.push(hidden)),
    ];
    host.emit('inspiration:store:changed', { kind: 'canvas' });
    host.emit('inspiration:store:changed', {});
    host.emit('inspiration:external:added', { error: '文件不存在：/a' });
    host.emit('inspiration:external:added', { count: 3 });
    host.emit('win:dock', { hidden: true });
    stops.forEach((stop) => stop());
    host.emit('win:dock', { hidden: false });

    expect(kinds).toEqual(['canvas', undefined]);
    expect(added).toEqual([
      { count: 0, error: '文件不存在：/a' },
      { count: 3, error: undefined },
    ]);
    expect(docked).toEqual([true]);
  });
});

describe('own window operations', () => {
  it('names the calling window in every operation', async () => {
    await ownWindow.startDragging();
    await ownWindow.setTitle('Board');
    expect(lastArgs('plugin:window|start_dragging')).toEqual({ label: 'main' });
    expect(lastArgs('plugin:window|set_title')).toEqual({ label: 'main', value: 'Board' });
  });

  it('ignores failures and falls back to safe answers', async () => {
    host.handle('plugin:window|minimize', () => {
      throw 'not allowed';
    });
    host.handle('plugin:window|is_maximized', () => {
      throw 'not allowed';
    });
    await expect(ownWindow.minimize()).resolves.toBeUndefined();
    await expect(ownWindow.isMaximized()).resolves.toBe(false);

    for (const [answer, expected] of [
      [2, 2],
      [0, 1],
      [null, 1],
    ] as const) {
      host.handle('plugin:window|scale_factor', () => answer);
      await expect(ownWindow.scaleFactor()).resolves.toBe(expected);
    }
  });

  it('passes only well-formed file-drag events on', () => {
    const seen = vi.fn();
    const stop = ownWindow.onFileDrag(seen);
    host.emit('window:file-drag', { type: 'drop', position: { x: 1, y: 2 } });
    host.emit('window:file-drag', { type: 'drop', paths: ['/a'], position: { x: 1, y: 2 } });
    stop();
    expect(seen.mock.calls).toEqual([[{ type: 'drop', paths: ['/a'], position: { x: 1, y: 2 } }]]);
  });
});
