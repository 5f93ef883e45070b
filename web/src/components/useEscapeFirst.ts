import { useEffect } from 'react';
import { isImeComposing } from './keys';
import { useLatest } from './useLatest';

export interface EscapeFirstOptions {
  /** Let the key pass while a modal dialog is open (a drawer under an editor). */
  unlessModalOpen?: boolean;
}

interface Taker {
  take(): void;
  passes(): boolean;
}

// The latest overlay to open is the first to hear Escape: one listener serves them all.
const takers: Taker[] = [];

const modalOpen = () => document.querySelector('[aria-modal="true"]') !== null;

function onKeyDown(event: KeyboardEvent): void {
  if (event.key !== 'Escape' || isImeComposing(event)) return;
  for (let i = takers.length - 1; i >= 0; i--) {
    if (takers[i].passes()) continue;
    event.preventDefault();
    event.stopImmediatePropagation();
    takers[i].take();
    return;
  }
}

/**
 * Escape calls onEscape before any other key handler of the page sees it
 * (window, capture phase) and goes no further; composition keys pass. Of
 * several overlays, the one that opened last takes the key.
 */
export function useEscapeFirst(active: boolean, onEscape: () => void, options: EscapeFirstOptions = {}): void {
  const latest = useLatest(onEscape);
  const { unlessModalOpen = false } = options;
  useEffect(() => {
    if (!active) return undefined;
    const taker: Taker = { take: () => latest.current(), passes: () => unlessModalOpen && modalOpen() };
    if (takers.length === 0) window.addEventListener('keydown', onKeyDown, true);
    takers.push(taker);
    return () => {
      takers.splice(takers.indexOf(taker), 1);
      if (takers.length === 0) window.removeEventListener('keydown', onKeyDown, true);
    };
  }, [active, latest, unlessModalOpen]);
}
