import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { FakeHost } from '../../bridge/fakeHost';
import { applyLanguageSetting } from '../../i18n/translate';
import { StoreProvider } from '../../model';
import { installTaskHost } from '../../model/testing/fakeTaskHost';
import { SettingsPanel } from './SettingsPanel';

let host: FakeHost;
const showToast = vi.fn();

async function mount() {
  render(
    <StoreProvider>
      <SettingsPanel onClose={() => {}} showToast={showToast} />
    </StoreProvider>,
  );
  await act(() => host.settle());
}

beforeEach(() => {
  applyLanguageSetting('zh');
  showToast.mockReset();
  ({ host } = installTaskHost());
  host.handle('hotkey_conflicts', () => [{ combo: 'alt+c', action: 'quick' }]);
  host.handle('hotkey_suspend', () => null);
  host.handle('get_data_info', () => ({ current: '/data/moved', default: '/data/home', isCustom: true }));
});
afterEach(() => {
  cleanup();
  host.uninstall();
});

describe('settings panel', () => {
  it('shows the error of a write the host refuses', async () => {
    host.handle('update_settings', () => {
      throw new Error('database is locked');
    });
    await mount();
    fireEvent.click(screen.getByRole('switch', { name: '允许桌面通知' }));
    await act(() => host.settle());
    expect(showToast).toHaveBeenCalledWith('database is locked', 'error');
  });

  it('records a shortcut with the host suspended, and marks one another program holds', async () => {
    await mount();
    expect(screen.getByText('Alt+C 已被其他软件占用，按键暂不生效，请点击按键框改键')).toBeTruthy();
    fireEvent.click(screen.getByText('Alt+T'));
    await act(() => host.settle());
    expect(host.callsOf('hotkey_suspend').map((c) => c.args.suspend)).toEqual([true]);

    // Redraws of the panel while recording keep the host suspended once.
    fireEvent.click(screen.getByRole('switch', { name: '允许桌面通知' }));
    await act(() => host.settle());
    expect(host.callsOf('hotkey_suspend').map((c) => c.args.suspend)).toEqual([true]);

    fireEvent.keyDown(window, { code: 'KeyK', key: 'K', shiftKey: true });
    expect(screen.getByText('需包含 Ctrl / Alt / Win 修饰键（或单独使用 F 功能键）')).toBeTruthy();
    fireEvent.keyDown(window, { code: 'KeyK', key: 'K', ctrlKey: true, shiftKey: true });
    await act(() => host.settle());
    expect(host.callsOf('update_settings').at(-1)?.args.patch).toEqual({ hotkey_new: 'ctrl+shift+k' });
    expect(host.callsOf('hotkey_suspend').map((c) => c.args.suspend)).toEqual([true, false]);
    expect(showToast).toHaveBeenCalledWith('已生效：Ctrl+Shift+K');
  });

  it('keeps a cancelled export silent and names a network failure of the update check', async () => {
    host.handle('backup_export', () => ({ ok: false, error: 'canceled' }));
    host.handle('update_check', () => {
      throw new Error('update_error:network');
    });
    await mount();
    fireEvent.click(screen.getByText('导出备份'));
    fireEvent.click(screen.getByText('检查更新'));
    await act(() => host.settle());
    expect(showToast).not.toHaveBeenCalled();
    expect(screen.getByText('检查失败，请检查网络后重试')).toBeTruthy();
    expect(screen.getByText('恢复默认')).toBeTruthy();
  });

  it.each([
    ['zh', '当前位置：/data/moved （自定义）'],
    ['en', 'Current place: /data/moved (custom)'],
  ])('writes the data folder line with the colon of %s', async (language, expected) => {
    applyLanguageSetting(language);
    await import('../../i18n/translate').then((m) => m.loadLanguageTables());
    await mount();
    expect(document.querySelector('.settings-path')?.textContent).toBe(expected);
  });
});
