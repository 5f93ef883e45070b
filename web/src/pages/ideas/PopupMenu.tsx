import { useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useEscapeFirst } from '../../components';
import { useMenuFocus } from '../../components/useMenuFocus';
import { classNames } from '../../components/classNames';
import './PopupMenu.css';

export interface PopupItem {
  key: string;
  label: string;
  disabled?: boolean;
  danger?: boolean;
  action(): void;
}

const MARGIN = 8;

/** A context menu at the pointer, kept at least 8 px inside the window. */
export function PopupMenu({ x, y, items, onClose }: { x: number; y: number; items: PopupItem[]; onClose(): void }) {
  const menu = useRef<HTMLDivElement>(null);
  const [size, setSize] = useState({ width: 132, height: 100 });
  useEscapeFirst(true, onClose);
  const onMenuKey = useMenuFocus(menu);
  useLayoutEffect(() => {
    const box = menu.current?.getBoundingClientRect();
    if (box && (box.width !== size.width || box.height !== size.height))
      setSize({ width: box.width, height: box.height });
  }, [size]);
  const left = Math.max(MARGIN, Math.min(x, window.innerWidth - size.width - MARGIN));
  const top = Math.max(MARGIN, Math.min(y, window.innerHeight - size.height - MARGIN));
  return createPortal(
    <div
      className="pm-backdrop"
      onMouseDown={(event) => event.target === event.currentTarget && onClose()}
      onContextMenu={(event) => {
        event.preventDefault();
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div className="pm-menu" role="menu" ref={menu} style={{ left, top }} onKeyDown={onMenuKey}>
        {items.map((item) => (
          <button
            key={item.key}
            type="button"
            role="menuitem"
            className={classNames('pm-item', item.danger && 'danger')}
            disabled={item.disabled}
            onClick={() => {
              onClose();
              item.action();
            }}
          >
            {item.label}
          </button>
        ))}
      </div>
    </div>,
    document.body,
  );
}
