import { useEffect, useState } from 'react';

/** Left this long without input, a page's looping motions settle still. Longer than any of their cycles. */
export const LEFT_ALONE_MS = 10_000;

// Any of these on the page means someone is there: the motions wake.
const WAKE_EVENTS = ['mousemove', 'mousedown', 'wheel', 'keydown', 'touchstart', 'focus'] as const;

/**
 * Whether the page has been left alone for LEFT_ALONE_MS since `what` was
 * drawn: while it has, a looping motion (the pet's, the reminder dot's
 * pulse) stops at the end of its cycle, since every frame of a running
 * animation redraws the whole view, all of it on a composited one. Input
 * wakes it, and so does `what` changing (a new pose is a fresh pet); null:
 * nothing is drawn.
 */
export function useLeftAlone(what: string | null): boolean {
  const [settled, setSettled] = useState(false);
  const [seen, setSeen] = useState(what);
  if (seen !== what) {
    setSeen(what);
    setSettled(false);
  }
  useEffect(() => {
    if (what === null) return;
    const settle = () => setSettled(true);
    let timer = setTimeout(settle, LEFT_ALONE_MS);
    const wake = () => {
      clearTimeout(timer);
      setSettled(false);
      timer = setTimeout(settle, LEFT_ALONE_MS);
    };
    for (const type of WAKE_EVENTS) window.addEventListener(type, wake, { capture: true, passive: true });
    return () => {
      clearTimeout(timer);
      for (const type of WAKE_EVENTS) window.removeEventListener(type, wake, { capture: true });
    };
  }, [what]);
  return what !== null && settled;
}
