import { useEffect, useState } from 'react';
import { lumbrook } from '../../bridge';
import { useAppliedTheme } from '../../theme';

interface ThemeSettings {
  theme: string;
  opacity: number;
}

function themeOf(settings: unknown): ThemeSettings {
  const record = typeof settings === 'object' && settings !== null ? (settings as Record<string, unknown>) : {};
  return {
    theme: typeof record.theme === 'string' && record.theme ? record.theme : 'system',
    opacity: typeof record.opacity === 'number' ? record.opacity : 0.6,
  };
}

/** The idea windows follow the theme setting ("system" live) and the opacity; 0.6 until the settings arrive. */
export function useIdeaPageTheme(): void {
  const [settings, setSettings] = useState<ThemeSettings>({ theme: 'system', opacity: 0.6 });
  useEffect(() => {
    let changed = false;
    const stop = lumbrook.onSettingsChanged((payload) => {
      changed = true;
      setSettings(themeOf(payload));
    });
    lumbrook.getSettings().then(
      (payload) => !changed && setSettings(themeOf(payload)),
      () => undefined,
    );
    return stop;
  }, []);
  useAppliedTheme(settings.theme, settings.opacity, { followSystem: true });
}
