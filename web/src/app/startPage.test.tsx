import { act, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDataFolderPath } from '../bridge';
import { installFakeHost, type FakeHost } from '../bridge/fakeHost';
import { applyLanguageSetting } from '../i18n/translate';
import { ErrorBoundary } from './ErrorBoundary';
import { startPage } from './startPage';

let host: FakeHost;
let root: HTMLElement;
// Each started page is taken down when its test ends.
const stops: (() => void)[] = [];
const start = (hash: string) => startPage(root, hash).then((stop) => void stops.push(stop));

// Pages other than the widget load as their own chunks; loaded once here, so
// the tests time the start of a page, not the test runner's module transform.
beforeAll(async () => {
  await Promise.all([import('../pages/note'), import('../pages/skinStore'), import('../pages/toast')]);
});

beforeEach(() => {
  host = installFakeHost(window, { label: 'note-2' });
  host.handle('get_settings', () => ({ language: 'zh' }));
  root = document.createElement('div');
  document.body.appendChild(root);
});

afterEach(() => {
  stops.splice(0).forEach((stop) => stop());
  host.uninstall();
  root.remove();
  applyLanguageSetting('zh');
});

describe('start of a page', () => {
  it('renders nothing until the data-folder answer is in, then the page of its route', async () => {
    let answer!: (info: unknown) => void;
    host.handle('get_data_info', () => new Promise((resolve) => (answer = resolve)));

    let started = false;
    await act(async () => {
      void start('#/note?w=note-2').then(() => (started = true));
      await new Promise((resolve) => setTimeout(resolve, 20));
    });
    expect(host.callsOf('get_data_info')).toHaveLength(1);
    expect(started).toBe(false);
    expect(root.childElementCount).toBe(0);

    await act(async () => {
      answer({ current: '/home/u/data', default: '/home/u/data', isCustom: false });
      await host.settle();
    });
    await waitFor(() => expect(root.querySelector('.window-note')).not.toBeNull());
    expect(root.querySelector('.window-note')!.getAttribute('data-window-label')).toBe('note-2');
    expect(getDataFolderPath()).toBe('/home/u/data');
  });

  it('still starts when the data folder cannot be read', async () => {
    host.handle('get_data_info', () => {
      throw '读取失败';
    });
    await act(() => start(''));
    await waitFor(() => expect(root.querySelector('.window-main')).not.toBeNull());
    expect(getDataFolderPath()).toBeNull();
  });

  it('keeps the web view from ever showing its own context menu', async () => {
    host.handle('get_data_info', () => ({ current: '/d' }));
    await act(() => start('#/skin-store'));
    const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    root.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(true);
  });

  it('follows the language setting it reads at start', async () => {
    host.handle('get_data_info', () => ({ current: '/d' }));
    host.handle('get_settings', () => ({ language: 'ko' }));
    await act(() => start(''));
    await waitFor(() => expect(document.documentElement.lang).toBe('ko'));
  });
});

describe('error boundary', () => {
  function Broken(): never {
    throw new Error('boom at render');
  }

  it('replaces the page with the error, translated, and a reload button', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    // React reports the caught error to the window as well; it is expected here.
    const quiet = (event: ErrorEvent) => event.preventDefault();
    window.addEventListener('error', quiet);
    applyLanguageSetting('en');
    const reload = vi.fn();
    render(
      <ErrorBoundary onReload={reload}>
        <Broken />
      </ErrorBoundary>,
    );
    expect(screen.getByRole('heading').textContent).toBe('Something went wrong');
    expect(screen.getByText('boom at render')).toBeTruthy();
    screen.getByRole('button', { name: 'Reload' }).click();
    expect(reload).toHaveBeenCalledTimes(1);
    window.removeEventListener('error', quiet);
  });
});
