import { settingsOpacity, settingsTheme, useSettings } from '../../model';
import { useAppliedTheme } from '../../theme';

/** The idea windows follow the theme setting ("system" live) and the opacity; the defaults until the settings arrive. */
export function useIdeaPageTheme(): void {
  const theme = useSettings(settingsTheme);
  const opacity = useSettings(settingsOpacity);
  useAppliedTheme(theme, opacity, { followSystem: true });
}
