import { act, cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { lumbrook } from '../../bridge';
import { installFakeHost } from '../../bridge/fakeHost';
import { applyLanguageSetting } from '../../i18n/translate';
import { FixedStoreProvider, buildStoreValue, createTaskActions, withDefaults } from '../../model';
import { WidgetMenu } from './WidgetMenu';

const size = { width: 240, height: 300 };

function renderMenu(theme: string) {
  const actions = createTaskActions({ api: lumbrook, applySettings: () => undefined } as never);
  const value = (settings: Record<string, unknown>) =>
    buildStoreValue({ tasks: [], today: '2026-05-12', settings, actions });
  const menu = (
    <WidgetMenu x={300} y={400} onClose={vi.fn()} onTogglePlanner={vi.fn()} onNewTask={vi.fn()} onOpenAbout={vi.fn()} />
  );
  const view = render(<FixedStoreProvider value={value({ theme })}>{menu}</FixedStoreProvider>);
  return {
    place: () => {
      const style = (document.querySelector('.widget-menu') as HTMLElement).style;
      return { x: style.left, y: style.top };
    },
    setTheme: (next: string) =>
      view.rerender(<FixedStoreProvider value={value({ theme: next })}>{menu}</FixedStoreProvider>),
  };
}

function windowSize(width: number, height: number) {
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: width });
  Object.defineProperty(window, 'innerHeight', { configurable: true, value: height });
}

beforeEach(() => {
  applyLanguageSetting('zh');
  installFakeHost(window, { label: 'main', handlers: { update_settings: (args) => withDefaults(args.patch) } });
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
    // The menu grows by a row when a skin is named in it.
    const rows = this.querySelectorAll('.widget-menu-item').length;
    return { ...size, height: rows * 30, x: 0, y: 0, left: 0, top: 0, right: size.width, bottom: rows * 30 } as DOMRect;
  });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('the widget menu', () => {
  it('stays inside the window when it narrows or the menu grows while open', () => {
    windowSize(376, 726);
    const menu = renderMenu('light');
    expect(menu.place()).toEqual({ x: '128px', y: '400px' });
    // Leaving a pet skin narrows the window around the widget's panel.
    windowSize(320, 620);
    act(() => {
      window.dispatchEvent(new Event('resize'));
    });
    expect(menu.place()).toEqual({ x: '72px', y: '342px' });
    // A skin applied adds its row.
    menu.setTheme('skin:nature-lakeside');
    expect(menu.place()).toEqual({ x: '72px', y: '312px' });
  });

  it('never starts left of or above the window', () => {
    windowSize(200, 200);
    const menu = renderMenu('light');
    expect(menu.place()).toEqual({ x: '0px', y: '0px' });
  });
});
