import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { lumbrook } from '../../bridge';
import { installFakeHost, type FakeHost } from '../../bridge/fakeHost';
import { applyLanguageSetting } from '../../i18n/translate';
import { FixedStoreProvider, buildStoreValue, createTaskActions, withDefaults } from '../../model';
import { SkinMenu, skinMenuPlace } from './SkinMenu';

let host: FakeHost;
const anchor = { left: 250, right: 280, top: 8, bottom: 32, width: 30, height: 24, x: 250, y: 8 } as DOMRect;

function renderMenu(theme: string, onClose = vi.fn()) {
  const actions = createTaskActions({
    api: lumbrook,
    applySettings: () => undefined,
  } as never);
  const value = buildStoreValue({ tasks: [], today: '2026-05-12', settings: { theme }, actions });
  render(
    <FixedStoreProvider value={value}>
      <SkinMenu anchor={anchor} onClose={onClose} />
    </FixedStoreProvider>,
  );
  return onClose;
}

beforeEach(() => {
  applyLanguageSetting('zh');
  host = installFakeHost(window, {
    label: 'main',
    handlers: { update_settings: (args) => withDefaults(args.patch), open_skin_store: () => null },
  });
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('the skin menu', () => {
  it.each([
    ['hangs under the button, right-aligned', { right: 280, bottom: 32 }, { x: 80, y: 38 }],
    ['stays 8 px inside the right edge', { right: 330, bottom: 32 }, { x: 112, y: 38 }],
    ['stays 8 px inside the left edge', { right: 100, bottom: 32 }, { x: 8, y: 38 }],
    ['moves up to stay 8 px above the bottom', { right: 280, bottom: 500 }, { x: 80, y: 332 }],
  ])('%s', (_, button, place) => {
    expect(skinMenuPlace(button, { width: 200, height: 160 }, { width: 320, height: 500 })).toEqual(place);
  });

  it('marks the theme in use and names an applied skin', () => {
    renderMenu('skin:sakura');
    expect(screen.getAllByRole('menuitemradio', { checked: true }).map((item) => item.textContent)).toEqual([
      '已应用「樱花粉」皮肤✓',
    ]);
    expect(screen.getByRole('menuitemradio', { name: /深色主题/ }).getAttribute('aria-checked')).toBe('false');
  });

  it('sets a plain theme and closes; the last entry opens the store', async () => {
    const onClose = renderMenu('light');
    expect(screen.getByRole('menuitemradio', { name: /浅色主题/ }).getAttribute('aria-checked')).toBe('true');
    fireEvent.click(screen.getByRole('menuitemradio', { name: /深色主题/ }));
    await act(() => host.settle());
    expect(host.callsOf('update_settings').map((call) => call.args)).toEqual([{ patch: { theme: 'dark' } }]);
    fireEvent.click(screen.getByRole('menuitem', { name: /更多皮肤主题/ }));
    await act(() => host.settle());
    expect(host.callsOf('open_skin_store')).toHaveLength(1);
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it('closes on a press outside it from the next turn on, but not on its own button', () => {
    vi.useFakeTimers();
    const onClose = renderMenu('system');
    fireEvent.mouseDown(document.body, { clientX: 5, clientY: 300 });
    expect(onClose).not.toHaveBeenCalled();
    act(() => {
      vi.runAllTimers();
    });
    fireEvent.mouseDown(document.body, { clientX: 260, clientY: 20 });
    fireEvent.mouseDown(screen.getByTestId('skin-menu'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(document.body, { clientX: 5, clientY: 300 });
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
