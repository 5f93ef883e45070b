import { useCallback, useEffect, useRef, useState } from 'react';
import { translate } from '../i18n/translate';
import { CELEBRATIONS, CELEBRATION_MS, pickCelebration } from './celebration';
import type { Celebration } from './CelebrationOverlay';
import { nextSnoozeEnd } from './derivedViews';
import { todayText } from './dates';
import type { ExceptionIndex } from './occurrences';
import type { ShowToast, Toast } from './storeContext';
import type { Task } from './types';

export const TODAY_CHECK_MS = 30_000;
export const TOAST_MS = 2600;
// A snoozed reminder comes back just after its time.
const SNOOZE_GRACE_MS = 250;
// setTimeout fires at once beyond this; a longer wait re-arms on the way.
const MAX_TIMER_MS = 2_147_483_647;

/** Today's date, checked every 30 s. */
export function useTodayClock(): string {
  const [today, setToday] = useState(todayText);
  useEffect(() => {
    const timer = setInterval(() => setToday(todayText()), TODAY_CHECK_MS);
    return () => clearInterval(timer);
  }, []);
  return today;
}

/** A counter that moves when the earliest pending snooze ends. */
export function useSnoozeTimer(tasks: readonly Task[], exceptions: ExceptionIndex): number {
  const [tick, setTick] = useState(0);
  useEffect(() => {
    const now = Date.now();
    const end = nextSnoozeEnd(tasks, exceptions, now);
    if (end === null) return;
    const timer = setTimeout(() => setTick((n) => n + 1), Math.min(MAX_TIMER_MS, end - now + SNOOZE_GRACE_MS));
    return () => clearTimeout(timer);
  }, [tasks, exceptions, tick]);
  return tick;
}

/** One toast at a time; each call replaces it and restarts its 2600 ms. */
export function useToastState(): { toast: Toast | null; showToast: ShowToast } {
  const [toast, setToast] = useState<Toast | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const serial = useRef(0);
  const showToast = useCallback<ShowToast>((text, kind = 'info') => {
    if (timer.current) clearTimeout(timer.current);
    setToast({ serial: ++serial.current, text, kind });
    timer.current = setTimeout(() => {
      timer.current = null;
      setToast(null);
    }, TOAST_MS);
  }, []);
  useEffect(
    () => () => {
      if (timer.current) clearTimeout(timer.current);
    },
    [],
  );
  return { toast, showToast };
}

/** The completion celebration: 1900 ms, a new one replaces a running one. */
export function useCelebration(): { celebration: Celebration | null; celebrate: () => void } {
  const [celebration, setCelebration] = useState<Celebration | null>(null);
  const previous = useRef<number | null>(null);
  const serial = useRef(0);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const celebrate = useCallback(() => {
    const index = pickCelebration(previous.current);
    previous.current = index;
    const { emoji, text } = CELEBRATIONS[index];
    if (timer.current) clearTimeout(timer.current);
    setCelebration({ serial: ++serial.current, emoji, text: translate(text) });
    timer.current = setTimeout(() => {
      timer.current = null;
      setCelebration(null);
    }, CELEBRATION_MS);
  }, []);
  useEffect(
    () => () => {
      if (timer.current) clearTimeout(timer.current);
    },
    [],
  );
  return { celebration, celebrate };
}
