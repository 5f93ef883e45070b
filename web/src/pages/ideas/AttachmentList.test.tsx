import { act, cleanup, fireEvent, render, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Attachment } from '../../bridge';
import { installFakeHost, type FakeHost } from '../../bridge/fakeHost';
import { applyLanguageSetting } from '../../i18n';
import { AttachmentList } from './AttachmentList';

let host: FakeHost;

const attachment = (id: string, over: Partial<Attachment> = {}): Attachment => ({
  id,
  idea_id: 'i1',
  kind: 'file',
  name: `name ${id}`,
  source_path: `/src/${id}`,
  local_path: null,
  url: null,
  position: 0,
  created_at: '',
  ...over,
});

beforeEach(() => {
  applyLanguageSetting('zh');
  host = installFakeHost(window, {
    label: 'inspiration-main',
    handlers: {
      inspiration_check_paths: (args) => (args.paths as string[]).map((path) => !path.includes('gone')),
      attachment_reorder: () => null,
    },
  });
});
afterEach(() => {
  cleanup();
  host.uninstall();
});

const row = (id: string) => document.querySelector<HTMLElement>(`[data-att-id="${id}"]`)!;
const actions = (id: string) =>
  within(row(id))
    .queryAllByRole('button')
    .map((button) => button.textContent);

describe('idea attachments', () => {
  it('offers what a lost original still allows', async () => {
    const list = [
      attachment('a1', { kind: 'image', source_path: '/gone/a.png', local_path: '/data/inspiration/assets/i1/a.png' }),
      attachment('a2', { source_path: '/gone/b.pdf' }),
      attachment('a3'),
    ];
    render(
      <AttachmentList
        ideaId="i1"
        attachments={list}
        onChange={() => undefined}
        onToast={() => undefined}
        onView={() => undefined}
      />,
    );
    await act(() => host.settle());
    expect(within(row('a1')).getByText('原始文件丢失')).toBeTruthy();
    expect(actions('a1')).toEqual(expect.arrayContaining(['重新关联', '打开']));
    expect(actions('a1')).not.toContain('定位');
    expect(within(row('a1')).getByText('打开').title).toBe('打开存档副本');
    // No copy and no original: the name is plain text and only relink and delete remain.
    expect(actions('a2').filter((text) => text !== '📄')).toEqual(['重新关联', '×']);
    expect(actions('a3')).toEqual(expect.arrayContaining(['打开', '定位']));
  });

  it('dragging the third row over the first sends every id with the third first', async () => {
    let list = [attachment('a1'), attachment('a2'), attachment('a3')];
    const view = () => (
      <AttachmentList
        ideaId="i1"
        attachments={list}
        onChange={(next) => (list = next)}
        onToast={() => undefined}
        onView={() => undefined}
      />
    );
    const { rerender } = render(view());
    await act(() => host.settle());
    const handle = within(row('a3')).getByTitle('拖拽排序');
    const original = document.elementFromPoint;
    document.elementFromPoint = () => row('a1');
    try {
      fireEvent.pointerDown(handle, { button: 0, pointerId: 1 });
      fireEvent.pointerMove(handle, { pointerId: 1, clientX: 0, clientY: 0 });
      rerender(view());
      fireEvent.pointerUp(handle, { pointerId: 1 });
      await act(() => host.settle());
    } finally {
      document.elementFromPoint = original;
    }
    expect(host.callsOf('attachment_reorder')[0].args).toEqual({ ideaId: 'i1', orderedIds: ['a3', 'a1', 'a2'] });
  });
});
