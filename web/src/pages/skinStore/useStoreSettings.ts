import { useEffect, useState } from 'react';
import { lumbrook } from '../../bridge';
import { withDefaults, type AppSettings } from '../../model';

/**
 * The store page's copy of the settings: asked for once, then every
 * "settings:changed" replaces it. An answer that comes after an event is
 * older than it and is dropped. null until the first record arrives.
 */
export function useStoreSettings(): [AppSettings | null, (settings: AppSettings) => void] {
  const [settings, setSettings] = useState<AppSettings | null>(null);
  useEffect(() => {
    let alive = true;
    let heardEvent = false;
    const stop = lumbrook.onSettingsChanged((payload) => {
      heardEvent = true;
      setSettings(withDefaults(payload));
    });
    lumbrook.getSettings().then(
      (reply) => {
        if (alive && !heardEvent) setSettings(withDefaults(reply));
      },
      () => undefined,
    );
    return () => {
      alive = false;
      stop();
    };
  }, []);
  return [settings, setSettings];
}
