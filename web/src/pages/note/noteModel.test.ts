import { describe, expect, it } from 'vitest';
import { expandOccurrences, parseScope, shiftDate, todayText, type AppSettings } from '../../model';
import { makeTask } from '../../model/testing/taskFixtures';
import { anchorOf, noteEntryOf, noteTasks, quickAddInput } from './noteModel';

const today = todayText();
const folders = [
  { id: 7, name: 'Home', category: 'personal', parent_id: null, sort_order: 0, created_at: '' },
  { id: 8, name: 'Garden', category: 'personal', parent_id: 7, sort_order: 0, created_at: '' },
  { id: 9, name: 'Shed', category: 'personal', parent_id: 8, sort_order: 0, created_at: '' },
];

type NoteWin = AppSettings['note_windows'][number];
const entry = (fields: Pick<NoteWin, 'label' | 'scope' | 'anchor_date'>): NoteWin => ({
  x: -1,
  y: -1,
  w: -1,
  h: -1,
  visible: true,
  ...fields,
});

describe('a note entry', () => {
  it.each([
    ['no entry: today of every list', [], { scope: 'all', anchor_date: null }],
    [
      'its own entry',
      [entry({ label: 'note-2', scope: 'cat:work', anchor_date: 'none' })],
      { scope: 'cat:work', anchor_date: 'none' },
    ],
    [
      'another label only',
      [entry({ label: 'note-1', scope: 'cat:work', anchor_date: 'all' })],
      { scope: 'all', anchor_date: null },
    ],
  ])('%s', (_, list, want) => {
    expect(noteEntryOf({ note_windows: list }, 'note-2')).toEqual(want);
  });

  it('reads "none" as every date', () => {
    expect(anchorOf('none')).toEqual({ kind: 'all' });
    expect(anchorOf(null)).toEqual({ kind: 'today' });
    expect(anchorOf('2026-02-03')).toEqual({ kind: 'date', date: '2026-02-03' });
  });
});

describe('the rows of a note', () => {
  const later = shiftDate(today, 3);
  const tasks = [
    makeTask({ id: 'done', due_date: today, is_completed: true }),
    makeTask({ id: 'undated', category: 'personal', folder_id: 7 }),
    makeTask({ id: 'later-low', due_date: later, folder_id: 8, category: 'personal' }),
    makeTask({ id: 'later-high', due_date: later, priority: 2 }),
    makeTask({ id: 'today', due_date: today, folder_id: 9, category: 'personal' }),
  ];
  const instances = expandOccurrences(tasks, [], today);
  const sources = { tasks, folders, instances, todayAll: tasks.filter((t) => t.id === 'today'), today };
  const ids = (scope: string, anchor: string | null) =>
    noteTasks(sources, parseScope(scope), anchorOf(anchor)).map((task) => task.id);

  it('lists every task open first, by date with undated last, then by priority', () => {
    expect(ids('all', 'all')).toEqual(['today', 'later-high', 'later-low', 'undated', 'done']);
  });
  it('narrows a folder to it and its direct sub-folders', () => {
    expect(ids('folder:7', 'all')).toEqual(['later-low', 'undated']);
    expect(ids('cat:work', 'all')).toEqual(['later-high', 'done']);
  });
  it("shows the store's today list for today and for a fixed date that is today, the day's tasks otherwise", () => {
    expect(ids('all', null)).toEqual(['today']);
    expect(ids('all', today)).toEqual(['today']);
    expect(ids('all', later)).toEqual(['later-low', 'later-high']);
  });
});

describe('a quick add', () => {
  it.each([
    ['every task, every date', 'all', 'all', { due_date: today, category: 'work', folder_id: null }],
    [
      'a list on a fixed date',
      'cat:other',
      '2026-05-06',
      { due_date: '2026-05-06', category: 'other', folder_id: null },
    ],
    ["a folder takes the folder's list", 'folder:7', null, { due_date: today, category: 'personal', folder_id: 7 }],
    ['a folder that is gone', 'folder:70', null, { due_date: today, category: 'work', folder_id: 70 }],
  ])('%s', (_, scope, anchor, want) => {
    expect(quickAddInput('Milk', parseScope(scope), anchorOf(anchor), folders, today)).toEqual({
      title: 'Milk',
      remind_enabled: false,
      ...want,
    });
  });
});
