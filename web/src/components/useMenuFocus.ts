import { useEffect, useState, type KeyboardEvent, type RefObject } from 'react';
import { focusBack } from './focusTrap';
import { isImeComposing } from './keys';
import { takeMenuAskedByKeys } from './keyStop';

const items = (menu: HTMLElement) =>
  [...menu.querySelectorAll<HTMLElement>('[role="menuitem"]')].filter((item) => !(item as HTMLButtonElement).disabled);

const STEPS: Record<string, (index: number, count: number) => number> = {
  ArrowDown: (index, count) => (index + 1) % count,
  ArrowUp: (index, count) => (index <= 0 ? count - 1 : index - 1),
  Home: () => 0,
  End: (_index, count) => count - 1,
};

/**
 * A menu a key asked for takes the focus on its first item; the arrows,
 * Home, End, Tab and Shift+Tab go round its items, and when it closes the
 * focus goes back to the element it was opened from. A menu opened by the
 * pointer leaves the focus where it is. Returns the menu's keydown handler.
 */
export function useMenuFocus(menuRef: RefObject<HTMLElement | null>): (event: KeyboardEvent) => void {
  const [byKeys] = useState(takeMenuAskedByKeys);
  useEffect(() => {
    const menu = menuRef.current;
    if (!byKeys || !menu) return undefined;
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    items(menu)[0]?.focus();
    return () => {
      const active = document.activeElement;
      const held = !active || active === document.body || menu.contains(active);
      if (held) focusBack(opener);
    };
  }, [byKeys, menuRef]);

  return (event: KeyboardEvent) => {
    const menu = menuRef.current;
    if (!menu || isImeComposing(event)) return;
    const key = event.key === 'Tab' ? (event.shiftKey ? 'ArrowUp' : 'ArrowDown') : event.key;
    const step = STEPS[key];
    if (!step) return;
    const list = items(menu);
    if (list.length === 0) return;
    event.preventDefault();
    event.stopPropagation();
    list[step(list.indexOf(document.activeElement as HTMLElement), list.length)].focus();
  };
}
