import { useLayoutEffect, useMemo, useSyncExternalStore } from 'react';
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
  const followedDark = followSystem ? liveDark : null;
  const resolved = useMemo(
    () => (theme == null ? null : resolveTheme(theme, followedDark ?? systemPrefersDark())),
    // The opacity is a dependency so that a non-following page re-reads the desktop on each change.
    [theme, opacity, followedDark],
  );
  useLayoutEffect(() => {
    if (resolved !== null) applySkin(resolved, opacity);
  }, [resolved, opacity]);
  return resolved;
}
