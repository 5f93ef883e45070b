import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import tableFile from '../../../../tests/data/blank_title_cases.json';
import { installFakeHost, type FakeHost } from '../../bridge/fakeHost';
import { applyLanguageSetting } from '../../i18n';
import { QuickCapturePage } from './QuickCapturePage';

let host: FakeHost;
let ideas: object[];

const idea = (n: number) => ({
  id: `i${n}`,
  title: `idea ${n}`,
  content: '',
  tags: [],
  created_at: '2024-03-04T05:06:00+08:00',
  updated_at: '',
  attachments: [],
});
const input = () => screen.getByPlaceholderText('记录一瞬灵感，回车保存 · Tab 浏览灵感库');
const heights = () => host.callsOf('inspiration_quick_resize').map((call) => call.args.height);

async function mount() {
  render(<QuickCapturePage label="inspiration-quick" />);
  await act(() => host.settle());
}

beforeEach(() => {
  applyLanguageSetting('zh');
  ideas = [];
  host = installFakeHost(window, {
    label: 'inspiration-quick',
    handlers: {
      get_settings: () => ({ theme: 'light', opacity: 0.8 }),
      idea_create: (args) => ({ ...idea(99), ...args }),
      idea_list: () => ideas,
      inspiration_quick_resize: () => null,
      inspiration_quick_cancel: () => null,
    },
  });
});
afterEach(() => {
  cleanup();
  host.uninstall();
});

describe('quick capture', () => {
  it('stores trimmed text once, titled by its first line, and hides', async () => {
    await mount();
    fireEvent.keyDown(input(), { key: 'Enter' });
    fireEvent.change(input(), { target: { value: '   first line  second  ' } });
    fireEvent.keyDown(input(), { key: 'Enter' });
    fireEvent.keyDown(input(), { key: 'Enter' });
    await act(() => host.settle());
    expect(host.callsOf('idea_create').map((call) => call.args)).toEqual([
      { title: 'first line  second', content: 'first line  second' },
    ]);
    expect(host.callsOf('inspiration_quick_cancel')).toHaveLength(1);
    expect((input() as HTMLInputElement).value).toBe('');
  });

  it('stores nothing for a text that draws nothing, and the rest as the title rule keeps it', async () => {
    // The shared table of the title rule (the host's tests run it too).
    await mount();
    for (const row of tableFile.cases) {
      fireEvent.change(input(), { target: { value: row.text } });
      fireEvent.keyDown(input(), { key: 'Enter' });
      await act(() => host.settle());
    }
    const kept = tableFile.cases.filter((row) => row.title !== '').map((row) => row.title);
    expect(kept.length).toBeGreaterThan(3);
    expect(host.callsOf('idea_create').map((call) => call.args.content)).toEqual(kept);
    expect(host.callsOf('inspiration_quick_cancel')).toHaveLength(kept.length);
  });

  it('keeps the text and grows to show a refused save', async () => {
    host.handle('idea_create', () => {
      throw '灵感内容不能为空';
    });
    await mount();
    fireEvent.change(input(), { target: { value: 'x' } });
    fireEvent.keyDown(input(), { key: 'Enter' });
    await act(() => host.settle());
    expect(screen.getByRole('alert').textContent).toContain('保存失败：');
    expect((input() as HTMLInputElement).value).toBe('x');
    expect(heights().at(-1)).toBe(115);
  });

  it('refuses pasted files', async () => {
    await mount();
    fireEvent.paste(input(), { clipboardData: { files: [new File(['x'], 'image.png')], getData: () => '' } });
    await act(() => host.settle());
    expect(screen.getByRole('alert').textContent).toContain('保存失败：速记仅支持纯文本，图片 / 文件请在灵感库中添加');
    expect(heights().at(-1)).toBe(115);
  });

  it('takes Escape as handled and hides, and a new summon takes every key typed', async () => {
    await mount();
    fireEvent.change(input(), { target: { value: 'half a thought' } });
    // A key left unhandled goes back to the window the host has hidden by then,
    // and the engine swallows the next key the window gets.
    expect(fireEvent.keyDown(input(), { key: 'Escape' })).toBe(false);
    expect(host.callsOf('inspiration_quick_cancel')).toHaveLength(1);
    expect((input() as HTMLInputElement).value).toBe('');
    act(() => host.emit('inspiration:quick:show'));
    await act(() => host.settle());
    fireEvent.change(input(), { target: { value: 'note 2' } });
    expect((input() as HTMLInputElement).value).toBe('note 2');
    // Inside a composition Escape is the input method's.
    expect(fireEvent.keyDown(input(), { key: 'Escape', keyCode: 229 })).toBe(true);
    expect(host.callsOf('inspiration_quick_cancel')).toHaveLength(1);
  });

  it('sizes the list by its results and resets on the next show', async () => {
    await mount();
    fireEvent.keyDown(input(), { key: 'Tab' });
    await act(() => host.settle());
    screen.getByText('灵感库还是空的，输入文字回车即保存');
    expect(heights().at(-1)).toBe(115);

    ideas = Array.from({ length: 12 }, (_, n) => idea(n));
    act(() => host.emit('inspiration:store:changed', { kind: 'idea' }));
    await act(() => host.settle());
    expect(screen.getAllByRole('button')).toHaveLength(12);
    expect(heights().at(-1)).toBe(331);

    act(() => host.emit('inspiration:quick:show'));
    await act(() => host.settle());
    expect(screen.queryByTestId('quick-list')).toBeNull();
    expect(heights().at(-1)).toBe(54);
  });

  it('opens a row in the library on press', async () => {
    ideas = [idea(1)];
    await mount();
    fireEvent.keyDown(input(), { key: 'Tab' });
    await act(() => host.settle());
    fireEvent.mouseDown(screen.getByText('idea 1'));
    await act(() => host.settle());
    expect(host.callsOf('idea_open_in_main').map((call) => call.args)).toEqual([{ id: 'i1' }]);
  });
});
