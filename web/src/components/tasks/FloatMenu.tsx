import { useEffect, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import { createPortal } from 'react-dom';
import { useEscapeFirst } from '../useEscapeFirst';
import { useLatest } from '../useLatest';
import { useMenuFocus } from '../useMenuFocus';
import './FloatMenu.css';

export interface FloatMenuItem {
  key: string;
  label?: string;
  /** A short mark or one of the pages' own icons (never a font's symbol that may be missing). */
  icon?: ReactNode;
  hint?: string;
  danger?: boolean;
  disabled?: boolean;
  children?: FloatMenuItem[];
  onSelect?: () => void;
  separator?: boolean;
}

export interface FloatMenuProps {
  x: number;
  y: number;
  items: FloatMenuItem[];
  header?: string;
  onClose(): void;
}

const EDGE = 8;
const TOP_GAP = 4;

/** The menu's place once its size is known: inside the window, 8 px from the right and bottom. */
export function placeMenu(
  x: number,
  y: number,
  width: number,
  height: number,
  view = { width: window.innerWidth, height: window.innerHeight },
) {
  return {
    x: Math.max(TOP_GAP, Math.min(x, view.width - width - EDGE)),
    y: Math.max(TOP_GAP, Math.min(y, view.height - height - EDGE)),
  };
}

/**
 * A submenu beside its item: to the right (4 px over it), else to the left;
 * shifted up when it would run off the bottom. Null when neither side has
 * room (the narrow widget): it then opens inside its menu, under its item,
 * rather than over the menu's other items.
 */
export function placeSubmenu(
  item: DOMRect,
  width: number,
  height: number,
  view = { width: window.innerWidth, height: window.innerHeight },
): { x: number; y: number } | null {
  let left = item.right - 4;
  if (left + width > view.width - EDGE) left = item.left - width + 4;
  if (left < TOP_GAP) return null;
  let top = item.top - 5;
  const overflow = top + height - (view.height - EDGE);
  if (overflow > 0) top -= Math.min(overflow, Math.max(0, top - TOP_GAP));
  return { x: left, y: top };
}

/** A right-click menu drawn above everything, with nested submenus. */
export function FloatMenu({ x, y, items, header, onClose }: FloatMenuProps) {
  const menuRef = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<{ x: number; y: number; width?: number }>({ x, y });
  const closeRef = useLatest(onClose);
  const onMenuKey = useMenuFocus(menuRef);

  useLayoutEffect(() => {
    const menu = menuRef.current;
    if (!menu) return;
    const { width, height } = menu.getBoundingClientRect();
    // The width stays: a submenu unfolding inside cuts its long names rather than push the menu off the window.
    setPlace({ ...placeMenu(x, y, width, height), width });
  }, [x, y]);

  useEffect(() => {
    const outside = (event: Event) => {
      if (!(event.target instanceof Element) || !event.target.closest('.float-menu')) closeRef.current();
    };
    // From the next turn on: the right-click that opened the menu must not close it.
    const timer = setTimeout(() => {
      document.addEventListener('mousedown', outside, true);
      document.addEventListener('contextmenu', outside, true);
    }, 0);
    return () => {
      clearTimeout(timer);
      document.removeEventListener('mousedown', outside, true);
      document.removeEventListener('contextmenu', outside, true);
    };
  }, [closeRef]);

  useEscapeFirst(true, () => closeRef.current());

  return createPortal(
    <div
      ref={menuRef}
      className="float-menu"
      role="menu"
      data-testid="float-menu"
      // A submenu unfolding inside the menu makes it scroll rather than move under the pointer.
      style={{ left: place.x, top: place.y, width: place.width, maxHeight: window.innerHeight - place.y - EDGE }}
      onContextMenu={(event) => {
        event.preventDefault();
        event.stopPropagation();
      }}
      onKeyDown={onMenuKey}
    >
      {header && (
        <div className="float-menu-header" title={header}>
          {header}
        </div>
      )}
      <MenuList items={items} topLevel onClose={onClose} />
    </div>,
    document.body,
  );
}

function MenuList({ items, topLevel, onClose }: { items: FloatMenuItem[]; topLevel: boolean; onClose(): void }) {
  const [openKey, setOpenKey] = useState<string | null>(null);
  return (
    <>
      {items.map((item) =>
        item.separator ? (
          <div key={item.key} className="float-menu-separator" role="separator" />
        ) : (
          <MenuEntry
            key={item.key}
            item={item}
            topLevel={topLevel}
            open={openKey === item.key}
            setOpen={(open) => setOpenKey(open ? item.key : null)}
            onClose={onClose}
          />
        ),
      )}
    </>
  );
}

function MenuEntry({
  item,
  topLevel,
  open,
  setOpen,
  onClose,
}: {
  item: FloatMenuItem;
  topLevel: boolean;
  open: boolean;
  setOpen(open: boolean): void;
  onClose(): void;
}) {
  const entryRef = useRef<HTMLDivElement>(null);
  const hasChildren = !!item.children && item.children.length > 0;

  const press = () => {
    if (item.disabled) return;
    if (hasChildren && (topLevel || !item.onSelect)) {
      setOpen(topLevel ? true : !open);
      return;
    }
    onClose();
    item.onSelect?.();
  };

  return (
    <div
      ref={entryRef}
      className="float-menu-entry"
      onMouseEnter={() => {
        // At the top a plain item closes the open submenu; deeper down only items with children react.
        if (topLevel) setOpen(hasChildren && !item.disabled);
        else if (hasChildren && !item.disabled) setOpen(true);
      }}
      onMouseLeave={() => {
        if (!topLevel && hasChildren) setOpen(false);
      }}
    >
      <button
        type="button"
        role="menuitem"
        className={`float-menu-item${item.danger ? ' danger' : ''}${open ? ' open' : ''}`}
        disabled={item.disabled}
        aria-haspopup={hasChildren || undefined}
        aria-expanded={hasChildren ? open : undefined}
        onClick={press}
      >
        <span className="float-menu-icon">{item.icon}</span>
        <span className="float-menu-label">{item.label}</span>
        {item.hint && <span className="float-menu-hint">{item.hint}</span>}
        {hasChildren && <span className="float-menu-arrow">▸</span>}
      </button>
      {hasChildren && open && (
        <SubMenu anchorRef={entryRef}>
          <MenuList items={item.children!} topLevel={false} onClose={onClose} />
        </SubMenu>
      )}
    </div>
  );
}

function SubMenu({ anchorRef, children }: { anchorRef: RefObject<HTMLElement | null>; children: ReactNode }) {
  const ref = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<{ x: number; y: number } | 'inline' | null>(null);
  useLayoutEffect(() => {
    const menu = ref.current;
    const anchor = anchorRef.current;
    if (!menu || !anchor) return;
    // Measured hidden beside the entry, where it would open without room to spare.
    const rect = anchor.getBoundingClientRect();
    menu.style.left = `${rect.right - 4}px`;
    menu.style.top = `${rect.top - 5}px`;
    const { width, height } = menu.getBoundingClientRect();
    setPlace(placeSubmenu(rect, width, height) ?? 'inline');
  }, [anchorRef]);
  useLayoutEffect(() => {
    if (place === 'inline') ref.current?.scrollIntoView?.({ block: 'nearest' });
  }, [place]);
  const style =
    place === null
      ? { visibility: 'hidden' as const }
      : place === 'inline'
        ? undefined
        : { left: place.x, top: place.y };
  return (
    <div
      ref={ref}
      className={`float-menu float-submenu${place === 'inline' ? ' inline' : ''}`}
      role="menu"
      style={style}
    >
      {children}
    </div>
  );
}
