import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';
import { lumbrook } from '../../bridge';
import { useLatest } from '../../components';
import { settingsOpacity, settingsTheme, useSettings, useSettingsHeard } from '../../model';
import { applyThemeSetting } from '../../theme';
import { AUTO_CLEAR_MS, WINDOW_PADDING, readToasts, type ReminderToast } from './reminderToasts';

const MIN_OPACITY = 0.1;

/** The cards take the theme and opacity of the settings once they have arrived. */
export function useToastLook(): void {
  const heard = useSettingsHeard();
  const theme = useSettings(settingsTheme);
  const opacity = useSettings(settingsOpacity);
  useEffect(() => {
    // A nearly invisible card would be a reminder nobody sees.
    if (heard) applyThemeSetting(theme, Math.max(opacity, MIN_OPACITY));
  }, [heard, theme, opacity]);
}

/** The host's list of cards: read at start, then replaced by every "reminder:toast". */
export function useToastList() {
  const [toasts, setToasts] = useState<ReminderToast[]>([]);
  useEffect(() => {
    document.documentElement.style.background = 'transparent';
    document.body.style.background = 'transparent';
    let pushed = false;
    const stopToasts = lumbrook.onReminderToast((payload) => {
      pushed = true;
      setToasts(readToasts(payload));
    });
    lumbrook.getReminderToasts().then(
      // A list pushed meanwhile is newer than this answer.
      (list) => {
        if (!pushed) setToasts(readToasts(list));
      },
      (error) => console.error('reminder toast: list', error),
    );
    return stopToasts;
  }, []);
  return [toasts, setToasts] as const;
}

/**
 * Asks the host to clear the window 14 s after the list last changed or the
 * pointer last left the cards. The pointer resting on the cards holds the
 * timer off, but a new list starts it all the same: fresh reminders must not
 * stay up for as long as the pointer happens to lie there.
 */
export function useAutoClear(toasts: readonly ReminderToast[]) {
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const count = useLatest(toasts.length);

  const cancel = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  }, []);
  const start = useCallback(() => {
    cancel();
    timer.current = setTimeout(() => {
      timer.current = null;
      lumbrook.reminderToastClear().catch((error) => console.error('reminder toast: clear', error));
    }, AUTO_CLEAR_MS);
  }, [cancel]);

  useEffect(() => {
    cancel();
    if (toasts.length > 0) start();
  }, [toasts, start, cancel]);
  useEffect(() => cancel, [cancel]);

  return {
    onPointerEnter: cancel,
    onPointerLeave: () => {
      if (count.current > 0) start();
    },
  };
}

/** Keeps the window as tall as the stack, at start and on every change of its size. */
export function useWindowHeight(stack: RefObject<HTMLElement | null>) {
  useEffect(() => {
    const element = stack.current;
    if (!element) return;
    let last = -1;
    const report = (height: number) => {
      const wanted = Math.ceil(height) + WINDOW_PADDING;
      if (wanted === last) return;
      last = wanted;
      lumbrook.reminderToastResize(wanted).catch((error) => console.error('reminder toast: resize', error));
    };
    report(element.getBoundingClientRect().height);
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver((entries) => {
      for (const entry of entries) report(entry.contentRect.height);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [stack]);
}
