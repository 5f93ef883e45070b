import { useEffect, useState, type RefObject } from 'react';
import { isImeComposing } from './keys';

const CANDIDATES =
  'a[href], button, input, select, textarea, summary, [tabindex], [contenteditable=""], [contenteditable="true"]';

function shown(element: HTMLElement): boolean {
  if (element.closest('[hidden], [inert]')) return false;
  if (typeof element.checkVisibility === 'function') return element.checkVisibility({ visibilityProperty: true });
  // Without checkVisibility (older engines, jsdom): what the styles say.
  if (getComputedStyle(element).visibility === 'hidden') return false;
  for (let node: HTMLElement | null = element; node; node = node.parentElement) {
    if (getComputedStyle(node).display === 'none') return false;
  }
  return true;
}

/** The elements inside `root` that Tab stops at, in document order. */
export function tabStops(root: HTMLElement): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(CANDIDATES)].filter(
    (element) =>
      element.tabIndex >= 0 &&
      !(element as HTMLButtonElement).disabled &&
      !(element instanceof HTMLInputElement && element.type === 'hidden') &&
      shown(element),
  );
}

// What names a control across a redraw (the title bar of the other mode, a row drawn again).
const MARKS = ['id', 'data-testid', 'data-task-id', 'data-idea-id', 'data-canvas-id', 'data-date', 'aria-label'];

/**
 * Gives the focus back to `element`, or, when the page drew it anew
 * meanwhile, to the control of the same kind and name in its place.
 */
export function focusBack(element: HTMLElement | null): void {
  if (!element) return;
  if (element.isConnected) return element.focus();
  for (const mark of MARKS) {
    const value = element.getAttribute(mark);
    if (value === null) continue;
    const found = [...document.getElementsByTagName(element.tagName)].find(
      (candidate) => candidate.getAttribute(mark) === value,
    );
    if (found instanceof HTMLElement) return found.focus();
  }
}

interface Trap {
  dialog: HTMLElement;
  returnTo: HTMLElement | null;
}

// The dialog that opened last holds the focus; one listener serves them all.
const traps: Trap[] = [];

/** A dialog's popups (date, time) are drawn in its mask: they belong to it. */
const boundaryOf = (dialog: HTMLElement) => dialog.closest<HTMLElement>('.modal-mask') ?? dialog;

const inMenu = (element: Element | null) => !!element?.closest('[role="menu"]');

function onKeyDown(event: KeyboardEvent): void {
  const trap = traps[traps.length - 1];
  if (event.key !== 'Tab' || event.ctrlKey || event.altKey || event.metaKey || !trap || isImeComposing(event)) return;
  const active = document.activeElement;
  // A menu opened from the dialog keeps its own keys.
  if (inMenu(active)) return;
  event.preventDefault();
  const stops = tabStops(boundaryOf(trap.dialog));
  if (stops.length === 0) {
    trap.dialog.focus();
    return;
  }
  const inside = active instanceof Node && boundaryOf(trap.dialog).contains(active);
  const after = (stop: HTMLElement) =>
    inside && (active.compareDocumentPosition(stop) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
  const before = (stop: HTMLElement) =>
    inside && (active.compareDocumentPosition(stop) & Node.DOCUMENT_POSITION_PRECEDING) !== 0;
  const next = event.shiftKey
    ? ([...stops].reverse().find((stop) => stop !== active && before(stop)) ?? stops[stops.length - 1])
    : (stops.find((stop) => stop !== active && after(stop) && !stop.contains(active)) ?? stops[0]);
  next.focus();
}

// The last control that had the focus: a dialog drawn late (its code loading, the page
// switching modes) finds the one it was opened from gone, the focus on the body.
let lastFocused: HTMLElement | null = null;
if (typeof document !== 'undefined') {
  document.addEventListener(
    'focusin',
    (event) => {
      if (event.target instanceof HTMLElement) lastFocused = event.target;
    },
    true,
  );
}

/** Where the focus was before the dialog took it: the page behind, not a node the same change removed. */
function focusBefore(rendered: Element | null, dialog: HTMLElement): HTMLElement | null {
  const outside = (element: Element | null): element is HTMLElement =>
    element instanceof HTMLElement && element !== document.body && !boundaryOf(dialog).contains(element);
  const now = document.activeElement;
  if (outside(now)) return now;
  if (outside(rendered)) return rendered;
  return outside(lastFocused) ? lastFocused : null;
}

export interface DialogFocusOptions {
  /** The dialog puts the focus on its own field once it is up (after a delay): leave it there. */
  ownFocus?: boolean;
}

/**
 * Keeps the focus in an open dialog: it takes the focus when it opens (its
 * `[data-autofocus]` control, else its first), Tab and Shift+Tab go round
 * its controls and never behind its mask, and on closing the focus goes back
 * where it was before.
 */
export function useDialogFocus(ref: RefObject<HTMLElement | null>, options: DialogFocusOptions = {}): void {
  // Read while rendering: by the time effects run, a control of the dialog may have taken it.
  const [rendered] = useState(() => document.activeElement);
  const { ownFocus = false } = options;
  useEffect(() => {
    const dialog = ref.current;
    if (!dialog) return undefined;
    const trap: Trap = { dialog, returnTo: focusBefore(rendered, dialog) };
    if (traps.length === 0) document.addEventListener('keydown', onKeyDown, true);
    traps.push(trap);
    if (!ownFocus && !dialog.contains(document.activeElement)) {
      const first = dialog.querySelector<HTMLElement>('[data-autofocus]') ?? tabStops(dialog)[0] ?? dialog;
      first.focus();
    }
    return () => {
      const index = traps.indexOf(trap);
      const top = index === traps.length - 1;
      traps.splice(index, 1);
      if (traps.length === 0) document.removeEventListener('keydown', onKeyDown, true);
      // A dialog opened from this one and closing with it gives the focus back to where this one had it.
      for (const above of traps.slice(index)) {
        if (!above.returnTo || boundaryOf(dialog).contains(above.returnTo)) above.returnTo = trap.returnTo;
      }
      // Only the focus this dialog held goes back; one that moved on elsewhere stays.
      const active = document.activeElement;
      const held = !active || active === document.body || boundaryOf(dialog).contains(active);
      if (top && held) focusBack(trap.returnTo);
    };
  }, [ref, rendered, ownFocus]);
}
