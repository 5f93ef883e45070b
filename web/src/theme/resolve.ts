import { applySkin } from './applySkin';
import { findSkin, petDecorOf, skinIdOf } from './catalogue';
import type { DecorMargins, ResolvedTheme, ThemeSetting } from './types';

const DARK_QUERY = '(prefers-color-scheme: dark)';

export const NO_DECOR_MARGINS: DecorMargins = [0, 0, 0, 0];

function darkQuery(win: Window): MediaQueryList | null {
  return typeof win.matchMedia === 'function' ? win.matchMedia(DARK_QUERY) : null;
}

/** Whether the desktop asks for a dark colour scheme right now. */
export function systemPrefersDark(win: Window = window): boolean {
  return darkQuery(win)?.matches ?? false;
}

/** Calls back on every change of the desktop's colour-scheme preference; returns the unsubscribe. */
export function subscribeSystemDark(listener: () => void, win: Window = window): () => void {
  const query = darkQuery(win);
  if (!query) return () => {};
  query.addEventListener('change', listener);
  return () => query.removeEventListener('change', listener);
}

/** "system" becomes "dark" or "light"; every other value passes unchanged. */
export function resolveTheme(theme: ThemeSetting, prefersDark: boolean): ResolvedTheme {
  if (theme === 'system') return prefersDark ? 'dark' : 'light';
  return theme;
}

/** Whether a resolved theme looks dark: a skin by its base, else the theme itself. */
export function isDarkLook(theme: ResolvedTheme): boolean {
  const skin = findSkin(skinIdOf(theme));
  return skin ? skin.base === 'dark' : theme === 'dark';
}

/** The room the window keeps around the panel for the theme's pet; zeros without one. */
export function decorMarginsOf(theme: ThemeSetting): DecorMargins {
  return petDecorOf(theme)?.margins ?? NO_DECOR_MARGINS;
}

/** Resolves "system" against the desktop now and applies the result; returns what was applied. */
export function applyThemeSetting(theme: ThemeSetting, opacity: number): ResolvedTheme {
  const resolved = resolveTheme(theme, systemPrefersDark());
  applySkin(resolved, opacity);
  return resolved;
}
