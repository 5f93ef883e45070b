import { useEffect, useState } from 'react';

/** Left this long without input, the pet settles still. Longer than any of its motion cycles. */
export const PET_SETTLE_MS = 10_000;

// Any of these on the page means someone is there: the pet wakes.
const WAKE_EVENTS = ['mousemove', 'mousedown', 'wheel', 'keydown', 'touchstart', 'focus'] as const;

/**
 * Whether the pet has been left alone for PET_SETTLE_MS: while it has, its
 * looping motions stop (PetLayer.css), since every frame of a running
 * animation redraws the whole composited view. Input wakes it, and so does
 * `pose` changing (a new pose is a fresh pet); null: no pet is drawn.
 */
export function usePetSettled(pose: string | null): boolean {
  const [settled, setSettled] = useState(false);
  const [seen, setSeen] = useState(pose);
  if (seen !== pose) {
    setSeen(pose);
    setSettled(false);
  }
  useEffect(() => {
    if (pose === null) return;
    const settle = () => setSettled(true);
    let timer = setTimeout(settle, PET_SETTLE_MS);
    const wake = () => {
      clearTimeout(timer);
      setSettled(false);
      timer = setTimeout(settle, PET_SETTLE_MS);
    };
    for (const type of WAKE_EVENTS) window.addEventListener(type, wake, { capture: true, passive: true });
    return () => {
      clearTimeout(timer);
      for (const type of WAKE_EVENTS) window.removeEventListener(type, wake, { capture: true });
    };
  }, [pose]);
  return pose !== null && settled;
}
