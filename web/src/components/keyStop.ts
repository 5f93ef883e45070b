import type { KeyboardEvent } from 'react';
import { isImeComposing } from './keys';
import './keyStop.css';

// Set from a key's request for a menu to the end of that turn, when the menu has opened.
let askedByKeys = false;

/** The keys that ask for the focused element's context menu. */
export const isMenuKey = (event: { key: string; shiftKey: boolean }) =>
  event.key === 'ContextMenu' || (event.shiftKey && event.key === 'F10');

/** Opens the context menu of `element` as a right-click near its lower left corner would. */
export function openMenuByKeys(element: HTMLElement): void {
  const box = element.getBoundingClientRect();
  askedByKeys = true;
  setTimeout(() => {
    askedByKeys = false;
  }, 0);
  element.dispatchEvent(
    new MouseEvent('contextmenu', {
      bubbles: true,
      cancelable: true,
      button: 2,
      clientX: box.left + Math.min(box.width / 2, 16),
      clientY: box.bottom,
    }),
  );
}

/** Read once by the menu that opens: a key asked for it, and it is to take the focus. */
export function takeMenuAskedByKeys(): boolean {
  const asked = askedByKeys;
  askedByKeys = false;
  return asked;
}

function onKeyStopKeyDown(event: KeyboardEvent<HTMLElement>): void {
  // A control inside the element (a field, a button) keeps its own keys.
  if (event.target !== event.currentTarget || isImeComposing(event)) return;
  if (event.key === 'Enter' && !event.shiftKey && !event.ctrlKey && !event.altKey && !event.metaKey) {
    event.preventDefault();
    event.currentTarget.click();
  } else if (isMenuKey(event)) {
    event.preventDefault();
    openMenuByKeys(event.currentTarget);
  }
}

/**
 * Props that make an element the pointer clicks (a card, a day, a chip) a
 * Tab stop: Enter does what a click does, the context-menu key or Shift+F10
 * what a right-click does. Give it the `key-stop` class for its focus ring.
 */
export const keyStop = { tabIndex: 0, onKeyDown: onKeyStopKeyDown } as const;
