import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../../bridge/fakeHost';
import { applyLanguageSetting } from '../../i18n/translate';
import { STORE_TOAST_MS } from './useStoreToast';
import { SkinStorePage } from './SkinStorePage';

let host: FakeHost;
let stored: Record<string, unknown>;

const root = document.documentElement;
const selectedTab = () => screen.getByRole('tab', { selected: true }).textContent;
const markedCards = () =>
  screen
    .queryAllByTestId('skin-card')
    .filter((card) => card.classList.contains('in-use'))
    .map((card) => card.dataset.skinId);
const card = (id: string) => screen.getAllByTestId('skin-card').find((element) => element.dataset.skinId === id)!;

async function mount() {
  render(<SkinStorePage label="skin-store" />);
  await act(() => host.settle());
}

async function press(element: Element) {
  fireEvent.click(element);
  await act(() => host.settle());
}

beforeEach(() => {
  applyLanguageSetting('zh');
  stored = { theme: 'skin:photo-coast', opacity: 0.7, language: 'zh' };
  host = installFakeHost(window, {
    label: 'skin-store',
    handlers: {
      get_settings: () => stored,
      update_settings: (args) => Object.assign(stored, args.patch),
      inspiration_main_visible: () => false,
    },
  });
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  for (const name of ['data-skin', 'data-theme', 'data-pet', 'data-pet-kind', 'style']) root.removeAttribute(name);
});

describe('the skin store page', () => {
  it("opens on the tab of the skin in use, marks that card and takes the skin's look", async () => {
    await mount();
    expect(selectedTab()).toBe('风光摄影系列');
    expect(markedCards()).toEqual(['photo-coast']);
    expect(within(card('photo-coast')).getByTestId('apply-skin')).toHaveProperty('disabled', true);
    expect(within(card('photo-coast')).getByTestId('apply-skin').textContent).toBe('✓ 使用中');
    expect(root.getAttribute('data-skin')).toBe('photo-coast');
    expect(root.style.getPropertyValue('--widget-alpha')).toBe('0.7');
  });

  it('with a plain theme in use selects the first tab and marks no card', async () => {
    stored.theme = 'dark';
    await mount();
    expect(selectedTab()).toBe('经典配色');
    expect(markedCards()).toEqual([]);
    expect(root.getAttribute('data-theme')).toBe('dark');
  });

  it('applies a skin: the setting, the marked card, the look, and a toast that goes after 2400 ms', async () => {
    await mount();
    vi.useFakeTimers();
    await press(within(card('photo-lake')).getByTestId('apply-skin'));
    expect(host.callsOf('update_settings').map((call) => call.args)).toEqual([{ patch: { theme: 'skin:photo-lake' } }]);
    expect(markedCards()).toEqual(['photo-lake']);
    expect(root.getAttribute('data-skin')).toBe('photo-lake');
    expect(screen.getByRole('status').textContent).toBe('已应用「翡翠湖畔」');
    act(() => {
      vi.advanceTimersByTime(STORE_TOAST_MS - 1);
    });
    expect(screen.queryByRole('status')).not.toBeNull();
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('follows a skin applied in another window, tab default included', async () => {
    await mount();
    await act(async () => {
      host.emit('settings:changed', { ...stored, theme: 'skin:pet-panda' });
      await host.settle();
    });
    expect(selectedTab()).toBe('毛绒伙伴');
    expect(markedCards()).toEqual(['pet-panda']);
    // A tab the user picked stays picked.
    await press(screen.getByRole('tab', { name: '经典配色' }));
    await act(async () => {
      host.emit('settings:changed', { ...stored, theme: 'skin:photo-lake' });
      await host.settle();
    });
    expect(selectedTab()).toBe('经典配色');
  });

  it('shows every group, the first selected, when the settings cannot be read; a refused apply shows nothing', async () => {
    host.handle('get_settings', () => {
      throw '读取失败';
    });
    host.handle('update_settings', () => {
      throw '写入失败';
    });
    await mount();
    expect(screen.getAllByRole('tab')).toHaveLength(5);
    expect(selectedTab()).toBe('经典配色');
    expect(markedCards()).toEqual([]);
    expect(root.hasAttribute('data-theme')).toBe(false);
    await press(within(card('cloud')).getByTestId('apply-skin'));
    expect(markedCards()).toEqual([]);
    expect(screen.queryByRole('status')).toBeNull();
  });

  it("previews a pet skin with the pet around the widget, planner and sliver, the page keeping the user's look", async () => {
    await mount();
    await press(screen.getByRole('tab', { name: '毛绒伙伴' }));
    await press(within(card('pet-whale')).getByRole('button', { name: /预览/ }));
    const preview = screen.getByTestId('skin-preview');
    expect(preview.getAttribute('data-skin')).toBe('pet-whale');
    expect(preview.getAttribute('data-pet-kind')).toBe('whale');
    expect(preview.style.getPropertyValue('--decor-mt')).toBe('114px');
    expect(preview.style.getPropertyValue('--widget-alpha')).toBe('0.7');
    const poses = within(preview)
      .getAllByTestId('pet-layer')
      .map((layer) => layer.dataset.pose);
    expect(poses).toEqual(['peek', 'peek', 'docked']);
    expect(root.getAttribute('data-skin')).toBe('photo-coast');
    expect(root.hasAttribute('data-pet')).toBe(false);
    expect(screen.getByText(/效果预览 · Q萌小鲸鱼/)).not.toBeNull();

    // Applying from the preview stays in it; back returns to the tab it came from.
    await press(within(preview).getByTestId('apply-skin'));
    expect(within(screen.getByTestId('skin-preview')).getByTestId('apply-skin').textContent).toBe('✓ 使用中');
    await press(screen.getByRole('button', { name: /返回/ }));
    expect(selectedTab()).toBe('毛绒伙伴');
    expect(markedCards()).toEqual(['pet-whale']);
  });
});
