import { act, cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { decorMarginsOf, isDarkLook, resolveTheme } from './resolve';
import { useAppliedTheme } from './useTheme';

/** A desktop whose colour-scheme preference the test can flip. */
function fakeColourScheme(dark: boolean) {
  const listeners = new Set<() => void>();
  const query = {
    get matches() {
      return dark;
    },
    addEventListener: (_: string, listener: () => void) => listeners.add(listener),
    removeEventListener: (_: string, listener: () => void) => listeners.delete(listener),
  };
  vi.stubGlobal('matchMedia', () => query);
  return {
    set(next: boolean) {
      dark = next;
      act(() => listeners.forEach((listener) => listener()));
    },
  };
}

const root = document.documentElement;

beforeEach(() => {
  root.removeAttribute('style');
  root.removeAttribute('data-theme');
  root.removeAttribute('data-skin');
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('theme resolution', () => {
  it.each([
    ['system', true, 'dark'],
    ['system', false, 'light'],
    ['light', true, 'light'],
    ['dark', false, 'dark'],
    ['skin:aurora', false, 'skin:aurora'],
  ])('%s with a dark desktop %s → %s', (theme, dark, resolved) => {
    expect(resolveTheme(theme, dark)).toBe(resolved);
  });

  it.each([
    ['dark', true],
    ['light', false],
    ['skin:ocean', true],
    ['skin:photo-forest', true],
    ['skin:pet-panda', false],
    ['skin:unknown', false],
  ])('%s looks dark: %s', (theme, dark) => {
    expect(isDarkLook(theme)).toBe(dark);
  });

  it('gives the pet margins of a pet theme and zeros otherwise', () => {
    expect(decorMarginsOf('skin:pet-giraffe')).toEqual([76, 30, 40, 30]);
    expect(decorMarginsOf('skin:ocean')).toEqual([0, 0, 0, 0]);
    expect(decorMarginsOf('system')).toEqual([0, 0, 0, 0]);
  });
});

function Themed({ theme, opacity, follow }: { theme: string | null; opacity: number; follow: boolean }) {
  const applied = useAppliedTheme(theme, opacity, { followSystem: follow });
  return <span data-testid="applied">{applied ?? 'none'}</span>;
}

describe('useAppliedTheme', () => {
  it('follows the desktop while open when asked to', () => {
    const desktop = fakeColourScheme(false);
    const view = render(<Themed theme="system" opacity={0.6} follow />);
    expect(root.getAttribute('data-theme')).toBe('light');
    desktop.set(true);
    expect(root.getAttribute('data-theme')).toBe('dark');
    expect(view.getByTestId('applied').textContent).toBe('dark');
  });

  it('settles "system" only when the theme or opacity changes when not following', () => {
    const desktop = fakeColourScheme(false);
    const view = render(<Themed theme="system" opacity={0.6} follow={false} />);
    desktop.set(true);
    expect(root.getAttribute('data-theme')).toBe('light');
    view.rerender(<Themed theme="system" opacity={0.8} follow={false} />);
    expect(root.getAttribute('data-theme')).toBe('dark');
    expect(root.style.getPropertyValue('--widget-alpha')).toBe('0.8');
  });

  it('applies nothing before the settings are known', () => {
    fakeColourScheme(true);
    const view = render(<Themed theme={null} opacity={0.6} follow />);
    expect(root.hasAttribute('data-theme')).toBe(false);
    view.rerender(<Themed theme="skin:sakura" opacity={0.6} follow />);
    expect(root.getAttribute('data-skin')).toBe('sakura');
  });
});
