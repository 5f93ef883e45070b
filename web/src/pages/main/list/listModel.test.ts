import { beforeAll, describe, expect, it } from 'vitest';
import { applyLanguageSetting, translate } from '../../../i18n/translate';
import type { Folder } from '../../../model';
import { makeTask } from '../../../model/testing/taskFixtures';
import { folderMenuItems } from './folderMenu';
import { folderAccepts, folderTaskCount, listGroups, scopeDefaults, taskDropPatch } from './listModel';

const TODAY = '2025-06-11'; // a Wednesday
beforeAll(() => applyLanguageSetting('zh'));
const folder = (id: number, category: string, parent_id: number | null = null, name = `F${id}`): Folder => ({
  id,
  name,
  category,
  parent_id,
  sort_order: 0,
  created_at: '',
});
const FOLDERS = [folder(1, 'work'), folder(2, 'work', 1), folder(3, 'personal'), folder(4, 'personal')];

describe('list groups', () => {
  it('sort tasks into buckets in the page order; done ones only when shown', () => {
    const tasks = [
      makeTask({ id: 'weekly-monday', due_date: '2025-06-02', repeat_type: 'weekly', repeat_weekdays: [1] }),
      makeTask({ id: 'daily-skipped-today', due_date: '2025-06-01', repeat_type: 'daily' }),
      makeTask({ id: 'running', due_date: '2025-06-10', end_date: '2025-06-12' }),
      makeTask({ id: 'ended', due_date: '2025-06-08', end_date: '2025-06-10' }),
      makeTask({ id: 'tomorrow', due_date: '2025-06-12' }),
      makeTask({ id: 'undated' }),
      makeTask({ id: 'done', due_date: '2025-06-01', is_completed: true }),
    ];
    const ids = (showDone: boolean) =>
      listGroups(tasks, TODAY, showDone).map((group) => [group.bucket, group.tasks.map((task) => task.id)]);
    expect(ids(false)).toEqual([
      ['overdue', ['ended']],
      ['today', ['daily-skipped-today', 'running']],
      ['future', ['weekly-monday', 'tomorrow']],
      ['nodate', ['undated']],
    ]);
    expect(ids(true).at(-1)).toEqual(['done', ['done']]);
  });

  it('count a folder with its sub-folders, and take new tasks to the scope', () => {
    const tasks = [
      makeTask({ folder_id: 1 }),
      makeTask({ folder_id: 2, is_completed: true }),
      makeTask({ folder_id: 3 }),
    ];
    expect([folderTaskCount(1, FOLDERS, tasks), folderTaskCount(2, FOLDERS, tasks)]).toEqual([2, 1]);
    expect(scopeDefaults({ kind: 'folder', folderId: 3 }, FOLDERS)).toEqual({ category: 'personal', folder_id: 3 });
    expect(scopeDefaults({ kind: 'folder', folderId: 99 }, FOLDERS)).toEqual({ category: 'work', folder_id: 99 });
    expect(scopeDefaults({ kind: 'category', category: 'other' }, FOLDERS)).toEqual({
      category: 'other',
      folder_id: null,
    });
  });
});

describe('drops', () => {
  const inA = makeTask({ category: 'work', folder_id: 1 });
  const atRoot = makeTask({ category: 'work', folder_id: null });
  it.each([
    [
      'a task onto its own list root from a folder',
      inA,
      { kind: 'list', category: 'work' },
      { category: 'work', folder_id: null },
    ],
    ['a root task onto its own list', atRoot, { kind: 'list', category: 'work' }, null],
    ['a task onto a folder of another list', atRoot, { kind: 'folder', id: 3 }, { folder_id: 3, category: 'personal' }],
    ['a task onto its own folder', inA, { kind: 'folder', id: 1 }, null],
    ['a task onto a folder that is gone', atRoot, { kind: 'folder', id: 99 }, null],
  ] as const)('%s', (_, task, target, patch) => {
    expect(taskDropPatch(task, target, FOLDERS)).toEqual(patch);
  });

  it('let a folder go onto other folders and lists it is not at the top of', () => {
    expect(folderAccepts(FOLDERS[0], { kind: 'folder', id: 1 }, FOLDERS)).toBe(false);
    expect(folderAccepts(FOLDERS[0], { kind: 'list', category: 'work' }, FOLDERS)).toBe(false);
    expect(folderAccepts(FOLDERS[0], { kind: 'list', category: 'personal' }, FOLDERS)).toBe(true);
    expect(folderAccepts(FOLDERS[1], { kind: 'list', category: 'work' }, FOLDERS)).toBe(true);
  });
});

describe('folder menu', () => {
  const on = {
    rename() {},
    newTask() {},
    newSubfolder() {},
    moveTo() {},
    askDelete() {},
  };
  const entries = (target: Folder) => folderMenuItems(target, FOLDERS, translate, on);
  const moveList = (target: Folder, category: string) =>
    entries(target)
      .find((item) => item.key === 'move')!
      .children!.find((item) => item.key === `list-${category}`)!.children!;

  it('offers a sub-folder only on the first level, and the note only when note windows exist', () => {
    expect(entries(FOLDERS[0]).map((item) => item.key)).toEqual([
      'rename',
      'new-task',
      'note',
      'subfolder',
      'move',
      'separator',
      'delete',
    ]);
    expect(entries(FOLDERS[1]).some((item) => item.key === 'subfolder')).toBe(false);
    expect(entries(FOLDERS[0]).find((item) => item.key === 'note')!.disabled).toBe(true);
    const withNotes = folderMenuItems(FOLDERS[0], FOLDERS, translate, { ...on, openNote() {} });
    expect(withNotes.find((item) => item.key === 'note')!.disabled).toBe(false);
  });

  it('disables the own list root of a first-level folder, and keeps a sub-folder in its list', () => {
    expect(moveList(FOLDERS[0], 'work').map((item) => [item.label, item.disabled ?? false])).toEqual([
      ['工作（根目录）', true],
    ]);
    expect(moveList(FOLDERS[0], 'personal').map((item) => item.label)).toEqual(['个人（根目录）', 'F3', 'F4']);
    expect(moveList(FOLDERS[1], 'work').map((item) => [item.label, item.disabled ?? false])).toEqual([
      ['工作（根目录）', false],
      ['F1', false],
    ]);
    expect(moveList(FOLDERS[1], 'personal').map((item) => item.label)).toEqual(['个人（根目录）']);
  });
});
