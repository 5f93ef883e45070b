import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Idea } from '../../bridge';
import { installFakeHost, type FakeHost } from '../../bridge/fakeHost';
import { applyLanguageSetting } from '../../i18n';
import { loadLanguageTables } from '../../i18n/translate';
import { IdeaLibraryPage } from './IdeaLibraryPage';

let host: FakeHost;
let ideas: Idea[];

const idea = (id: string, over: Partial<Idea> = {}): Idea => ({
  id,
  title: `title ${id}`,
  content: `content ${id}`,
  tags: [],
  created_at: `2024-01-0${id.slice(-1)}T10:00:00+08:00`,
  updated_at: '2024-01-01T10:00:00+08:00',
  attachments: [],
  ...over,
});

async function mount() {
  render(<IdeaLibraryPage label="inspiration-main" />);
  await act(() => host.settle());
}
const settle = () => act(() => host.settle());
const card = (id: string) => document.querySelector<HTMLElement>(`[data-idea-id="${id}"]`)!;
const titleField = () => screen.getByPlaceholderText<HTMLInputElement>('未命名灵感');

beforeEach(() => {
  applyLanguageSetting('zh');
  localStorage.clear();
  ideas = [idea('i1'), idea('i2')];
  host = installFakeHost(window, {
    label: 'inspiration-main',
    handlers: {
      get_settings: () => ({ theme: 'light', opacity: 0.8, hotkey_quick: 'alt+c' }),
      idea_list: (args) => ideas.filter((one) => !args.query || one.title.includes(args.query as string)),
      canvas_list: () => [],
      inspiration_pin_state: () => false,
      idea_report_selection: () => null,
      inspiration_drop_install: () => null,
      inspiration_check_paths: (args) => (args.paths as string[]).map(() => true),
      idea_update: (args) => ({ ...idea(String(args.id)), title: String(args.title), content: String(args.content) }),
      idea_merge: () => null,
    },
  });
});
afterEach(() => {
  cleanup();
  host.uninstall();
});

describe('idea library', () => {
  it('search changes closer than 150 ms apart load once, with the last text', async () => {
    await mount();
    const before = host.callsOf('idea_list').length;
    const search = screen.getByPlaceholderText('搜索素材 / 画布…');
    for (const value of ['t', 'ti', 'title i2']) fireEvent.change(search, { target: { value } });
    await act(() => new Promise((resolve) => setTimeout(resolve, 200)));
    await settle();
    expect(
      host
        .callsOf('idea_list')
        .slice(before)
        .map((call) => call.args),
    ).toEqual([{ query: 'title i2' }]);
    expect(card('i1')).toBeNull();
    expect(card('i2')).not.toBeNull();
  });

  it.each([
    ['素材', 'idea', ['idea_list']],
    ['画布', 'canvas', ['canvas_list']],
  ])('the type filter %s asks only for its kind and is remembered', async (label, stored, asked) => {
    await mount();
    const before = host.calls.length;
    fireEvent.click(screen.getByLabelText('筛选与排序'));
    fireEvent.click(screen.getByRole('button', { name: label }));
    await act(() => new Promise((resolve) => setTimeout(resolve, 200)));
    await settle();
    const lists = host.calls.slice(before).filter((call) => call.cmd === 'idea_list' || call.cmd === 'canvas_list');
    expect(lists.map((call) => call.cmd)).toEqual(asked);
    expect(localStorage.getItem('insp.typefilter')).toBe(stored);
  });

  it("shows the stored default title in the reader's language and edits it as an empty title", async () => {
    applyLanguageSetting('en');
    await loadLanguageTables();
    ideas = [idea('i1', { title: '未命名灵感' }), idea('i2')];
    await mount();
    expect(card('i1').querySelector('.ic-title')?.textContent).toBe('Untitled idea');
    fireEvent.click(card('i1'));
    expect(screen.getByPlaceholderText<HTMLInputElement>('Untitled idea').value).toBe('');
  });

  it("quotes an untitled canvas in the reader's language and copies an untitled idea without the stored default", async () => {
    applyLanguageSetting('de');
    await loadLanguageTables();
    ideas = [idea('i1', { title: '未命名灵感', content: 'nur Inhalt' })];
    host.handle('canvas_list', () => [{ id: 'c1', title: '未命名画布', created_at: '2024', updated_at: '2024' }]);
    const writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    await mount();

    fireEvent.contextMenu(document.querySelector('[data-canvas-id="c1"]')!);
    fireEvent.click(screen.getByText('Zeichenfläche löschen'));
    expect(document.querySelector('.cd-message')?.textContent).toBe(
      'Die Zeichenfläche „Unbenannte Zeichenfläche“ wird endgültig gelöscht.',
    );
    fireEvent.click(screen.getByText('Abbrechen'));

    fireEvent.contextMenu(card('i1'));
    fireEvent.click(screen.getByText('Text kopieren'));
    expect(writeText).toHaveBeenCalledWith('nur Inhalt');
    delete (navigator as { clipboard?: unknown }).clipboard;
  });

  it('a failed save keeps the editor open with its text and an error toast', async () => {
    host.handle('idea_update', () => {
      throw '数据库已锁定';
    });
    await mount();
    fireEvent.click(card('i1'));
    fireEvent.change(titleField(), { target: { value: 'edited' } });
    fireEvent.click(screen.getByTitle('关闭（Esc）'));
    await settle();
    expect(screen.getByRole('status').textContent).toBe('保存失败：数据库已锁定');
    expect(titleField().value).toBe('edited');
  });

  it('takes text changed elsewhere while nothing is unsaved, keeps unsaved edits otherwise', async () => {
    await mount();
    fireEvent.click(card('i1'));
    ideas = [idea('i1', { content: 'appended elsewhere' }), idea('i2')];
    act(() => host.emit('inspiration:store:changed', { kind: 'idea' }));
    await settle();
    expect(screen.getByPlaceholderText<HTMLTextAreaElement>('记录一瞬灵感…').value).toBe('appended elsewhere');

    fireEvent.change(titleField(), { target: { value: 'mine' } });
    ideas = [idea('i1', { title: 'stale' }), idea('i2')];
    act(() => host.emit('inspiration:store:changed', { kind: 'idea' }));
    await settle();
    expect(titleField().value).toBe('mine');
  });

  it('a merge waits for the pending save and is abandoned when it fails', async () => {
    let failSave = true;
    host.handle('idea_update', (args) => {
      if (failSave) throw '保存出错';
      return { ...idea(String(args.id)), title: String(args.title) };
    });
    await mount();
    fireEvent.click(card('i1'));
    fireEvent.change(titleField(), { target: { value: 'unsaved' } });
    fireEvent.click(screen.getByText('批量选择'));
    fireEvent.click(card('i1'));
    fireEvent.click(card('i2'));
    const confirmMerge = async () => {
      fireEvent.click(screen.getByText('合并所选灵感'));
      fireEvent.click(screen.getByText('合并'));
      await settle();
    };
    await confirmMerge();
    expect(host.callsOf('idea_merge')).toHaveLength(0);

    failSave = false;
    await confirmMerge();
    const order = host.calls.map((call) => call.cmd).filter((cmd) => cmd === 'idea_update' || cmd === 'idea_merge');
    expect(order.slice(-2)).toEqual(['idea_update', 'idea_merge']);
    expect(host.callsOf('idea_merge')[0].args).toEqual({ targetId: 'i2', sourceIds: ['i1'] });
  });

  it('locating an idea the filter hides clears the filter after the reload, then selects it', async () => {
    await mount();
    fireEvent.change(screen.getByPlaceholderText('搜索素材 / 画布…'), { target: { value: 'i1' } });
    await act(() => new Promise((resolve) => setTimeout(resolve, 200)));
    await settle();
    expect(card('i2')).toBeNull();
    act(() => host.emit('inspiration:idea:locate', { id: 'i2' }));
    await settle();
    expect(card('i2').className).toContain('selected');
    expect(titleField().value).toBe('title i2');
    expect(host.callsOf('idea_report_selection').at(-1)?.args).toEqual({ id: 'i2' });
  });

  it.each([
    ['released on its own card after a long move', 'i1', 30, 'open'],
    ['released on another card after 6 px', 'i2', 6, 'merge'],
    ['released on another card before 6 px', 'i2', 5, 'nothing'],
  ])('a press %s: %s', async (_name, over, distance, outcome) => {
    await mount();
    const original = document.elementFromPoint;
    document.elementFromPoint = () => card(over);
    try {
      fireEvent.mouseDown(card('i1'), { button: 0, clientX: 10, clientY: 10 });
      fireEvent.mouseMove(window, { clientX: 10 + distance, clientY: 10 });
      await act(() => new Promise((resolve) => requestAnimationFrame(() => resolve(null))));
      fireEvent.mouseUp(window, { clientX: 10 + distance, clientY: 10 });
      if (outcome !== 'merge') fireEvent.click(card(over));
      await settle();
    } finally {
      document.elementFromPoint = original;
    }
    const merging = screen.queryByText('合并灵感') !== null;
    const editing = screen.queryByTestId('idea-editor') !== null;
    expect({ merging, editing }).toEqual({
      merging: outcome === 'merge',
      editing: outcome === 'open' || (outcome === 'nothing' && over === 'i2'),
    });
  });
});
