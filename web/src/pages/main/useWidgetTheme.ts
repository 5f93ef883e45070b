import { useEffect } from 'react';
import { lumbrook } from '../../bridge';
import {
  decorMargins,
  sameItems,
  settingsOpacity,
  useLoaded,
  useSetting,
  useSettings,
  useTaskActions,
} from '../../model';
import { decorMarginsOf, isDarkLook, useAppliedTheme } from '../../theme';

/**
 * Keeps the document on the theme and opacity settings (following the desktop's
 * dark preference for "system"), tells the host whether the backdrop is dark,
 * and keeps `decor_margins` equal to the current pet's margins.
 */
export function useWidgetTheme(): void {
  const loaded = useLoaded();
  const theme = useSetting('theme');
  const opacity = useSettings(settingsOpacity);
  const margins = useSettings(decorMargins, sameItems);
  const actions = useTaskActions();
  const resolved = useAppliedTheme(loaded ? theme : null, opacity, { followSystem: true });

  useEffect(() => {
    if (resolved !== null) void lumbrook.setBackdrop(isDarkLook(resolved)).catch(() => undefined);
  }, [resolved, opacity]);

  const wanted = [...decorMarginsOf(theme)];
  const wantedKey = JSON.stringify(wanted);
  const currentKey = JSON.stringify(margins);
  useEffect(() => {
    if (loaded && wantedKey !== currentKey) {
      void actions.updateSettings({ decor_margins: JSON.parse(wantedKey) }).catch(() => undefined);
    }
  }, [loaded, wantedKey, currentKey, actions]);
}
