import { useLayoutEffect, useState, useSyncExternalStore } from 'react';
import { applySkin } from './applySkin';
import { resolveTheme, subscribeSystemDark, systemPrefersDark } from './resolve';
import type { ResolvedTheme, ThemeSetting } from './types';

/** The desktop's dark preference, redrawing the caller when it changes. */
export function useSystemDark(): boolean {
  return useSyncExternalStore(subscribeSystemDark, () => systemPrefersDark());
}

export interface AppliedThemeOptions {
  /**
   * true: "system" follows the desktop while the page is open.
   * false: "system" is settled only when the theme or the opacity changes.
   */
  followSystem: boolean;
}

/**
 * Keeps the document on the given theme setting and opacity. With no theme
 * (settings not loaded yet) nothing is applied. Returns the applied theme.
 */
export function useAppliedTheme(
  theme: ThemeSetting | null | undefined,
  opacity: number,
  { followSystem }: AppliedThemeOptions,
): ResolvedTheme | null {
  const liveDark = useSystemDark();
  // What the desktop said when the theme or the opacity last changed.
  const [settled, setSettled] = useState(() => ({ theme, opacity, dark: systemPrefersDark() }));
  let settledDark = settled.dark;
  if (settled.theme !== theme || settled.opacity !== opacity) {
    settledDark = systemPrefersDark();
    setSettled({ theme, opacity, dark: settledDark });
  }
  const resolved = theme == null ? null : resolveTheme(theme, followSystem ? liveDark : settledDark);
  useLayoutEffect(() => {
    if (resolved !== null) applySkin(resolved, opacity);
  }, [resolved, opacity]);
  return resolved;
}
