import { useEffect } from 'react';
import { isImeComposing } from './keys';
import { useLatest } from './useLatest';

/**
 * Escape calls onEscape before any other key handler of the page sees it
 * (window, capture phase) and goes no further; composition keys pass.
 */
export function useEscapeFirst(active: boolean, onEscape: () => void): void {
  const latest = useLatest(onEscape);
  useEffect(() => {
    if (!active) return undefined;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || isImeComposing(event)) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      latest.current();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [active, latest]);
}
