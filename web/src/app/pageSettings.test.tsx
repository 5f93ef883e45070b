// Every reader of the settings in a page reads the page's one settings store:
// the task store's windows (widget, notes), the windows without one (idea
// pages, skin store, reminder cards) and the language all follow one
// "settings:changed", and the page asks the host for the record once.
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { lumbrook } from '../bridge';
import type { FakeHost } from '../bridge/fakeHost';
import { followLanguageSetting } from '../i18n/followSettings';
import { applyLanguageSetting, currentLanguage } from '../i18n/translate';
import { settingsOpacity, settingsStoreOf, StoreProvider, useSetting, useSettings } from '../model';
import { installTaskHost } from '../model/testing/fakeTaskHost';
import { useIdeaPageTheme } from '../pages/ideas/useIdeaPageTheme';
import { useQuickCaptureHotkey } from '../pages/ideas/useLibraryHostLinks';

let host: FakeHost;

beforeEach(() => {
  ({ host } = installTaskHost({ settings: { language: 'zh', theme: 'light', opacity: 0.8, hotkey_quick: 'alt+x' } }));
});
afterEach(() => {
  cleanup();
  host.uninstall();
  applyLanguageSetting('zh');
  document.documentElement.removeAttribute('data-theme');
});

function WidgetReader() {
  return <span data-testid="widget">{useSetting('theme')}</span>;
}
function IdeaPageReader() {
  useIdeaPageTheme();
  return <span data-testid="ideas">{useQuickCaptureHotkey()}</span>;
}
function OpacityReader() {
  return <span data-testid="opacity">{useSettings(settingsOpacity)}</span>;
}

describe('the page settings store', () => {
  it('brings one "settings:changed" to every reader of the page', async () => {
    const stopLanguage = followLanguageSetting(settingsStoreOf(lumbrook));
    render(
      <>
        <StoreProvider>
          <WidgetReader />
        </StoreProvider>
        <IdeaPageReader />
        <OpacityReader />
      </>,
    );
    await act(() => host.settle());
    expect(host.callsOf('get_settings')).toHaveLength(1);
    expect(screen.getByTestId('widget').textContent).toBe('light');
    expect(screen.getByTestId('ideas').textContent).toBe('alt+x');
    expect(screen.getByTestId('opacity').textContent).toBe('0.8');
    expect(document.documentElement.getAttribute('data-theme')).toBe('light');

    act(() => host.emit('settings:changed', { language: 'de', theme: 'dark', opacity: 0.5, hotkey_quick: 'ctrl+k' }));
    expect(screen.getByTestId('widget').textContent).toBe('dark');
    expect(screen.getByTestId('ideas').textContent).toBe('ctrl+k');
    expect(screen.getByTestId('opacity').textContent).toBe('0.5');
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
    expect(currentLanguage()).toBe('de');
    expect(host.callsOf('get_settings')).toHaveLength(1);
    stopLanguage();
  });
});
