import { applyLanguageSetting } from '../../i18n';
import { describe, expect, it } from 'vitest';
import {
  batchMergePlan,
  buildEntries,
  keepUnchanged,
  canvasDisplayTitle,
  canvasEditTitle,
  showKindLabels,
  type Idea,
} from './libraryEntries';

const idea = (id: string, created: string, updated = created): Idea => ({
  id,
  title: id,
  content: '',
  tags: [],
  created_at: created,
  updated_at: updated,
  attachments: [],
});
const canvas = (id: string, created: string, updated = created) => ({
  id,
  title: id,
  created_at: created,
  updated_at: updated,
});

applyLanguageSetting('zh');

describe('library entries', () => {
  const ideas = [idea('i1', '2024-01-02', '2024-01-09'), idea('i2', '2024-01-01')];
  const canvases = [canvas('c1', '2024-01-02'), canvas('c2', '2024-01-03', '2024-01-04')];

  it.each([
    ['created_desc', ['c2', 'i1', 'c1', 'i2']],
    ['created_asc', ['i2', 'i1', 'c1', 'c2']],
    ['updated_desc', ['i1', 'c2', 'c1', 'i2']],
  ] as const)('sorts %s with ideas first on equal times', (sort, order) => {
    expect(buildEntries(ideas, canvases, sort).map((entry) => entry.id)).toEqual(order);
  });

  it('labels kinds only when a search lists both under "all"', () => {
    const both = buildEntries(ideas, canvases, 'created_desc');
    const onlyCanvases = buildEntries([], canvases, 'created_desc');
    expect(showKindLabels(both, 'x', 'all')).toBe(true);
    expect(showKindLabels(both, '  ', 'all')).toBe(false);
    expect(showKindLabels(onlyCanvases, 'x', 'all')).toBe(false);
    expect(showKindLabels(both, 'x', 'idea')).toBe(false);
  });

  it('names untitled canvases', () => {
    expect(canvasDisplayTitle('  ')).toBe('未命名画布');
    expect(canvasEditTitle('未命名画布')).toBe('');
    expect(canvasEditTitle('Plan')).toBe('Plan');
  });

  it('merges a batch into the most recent tick that is still ticked', () => {
    const list = buildEntries([idea('a', '3'), idea('b', '2'), idea('c', '1')], [canvas('k', '0')], 'created_desc');
    // c was ticked last, then unticked again: b is the most recent still ticked.
    const plan = batchMergePlan(list, new Set(['a', 'b', 'k']), ['a', 'b', 'c', 'k']);
    expect(plan?.target.id).toBe('b');
    expect(plan?.sources.map((source) => source.id)).toEqual(['a']);
    // Ticks recorded for entries no longer listed fall back to list order.
    expect(batchMergePlan(list, new Set(['a', 'c']), [])?.target.id).toBe('c');
    expect(batchMergePlan(list, new Set(['a', 'k']), ['a', 'k'])).toBeNull();
  });

  it('keeps the previous entry of a record that did not change, so its card is not drawn again', () => {
    const link = {
      id: 'a1',
      idea_id: 'b',
      kind: 'link',
      name: 'http://x',
      source_path: null,
      local_path: null,
      url: 'http://x',
      position: 0,
      created_at: '1',
    };
    const before = buildEntries(
      [idea('a', '1'), { ...idea('b', '2'), attachments: [link] }],
      [canvas('c', '3')],
      'created_desc',
    );
    const after = buildEntries(
      [idea('a', '1'), { ...idea('b', '2'), attachments: [{ ...link, name: 'Page title' }] }],
      [canvas('c', '3')],
      'created_desc',
    );
    const kept = keepUnchanged(before, after);
    const byId = (list: typeof kept, id: string) => list.find((entry) => entry.id === id);
    expect(byId(kept, 'a')).toBe(byId(before, 'a'));
    expect(byId(kept, 'c')).toBe(byId(before, 'c'));
    expect(byId(kept, 'b')).toBe(byId(after, 'b'));
  });
});
