import { useLayoutEffect, useState, type ReactNode, type RefObject } from 'react';
import { createPortal } from 'react-dom';

/**
 * Where a popup opened from `anchor` is drawn: in the dialog's mask when the
 * anchor sits in a dialog, so that the scrolling dialog never cuts the popup
 * and a dialog opened later over this one covers it too; else over the page.
 */
export function popupLayer(anchor: Element | null): HTMLElement {
  return anchor?.closest<HTMLElement>('.modal-mask') ?? document.body;
}

/** Draws `children` in the popup layer of the element `anchorRef` holds. */
export function PopupPortal({ anchorRef, children }: { anchorRef: RefObject<Element | null>; children: ReactNode }) {
  const [layer, setLayer] = useState<HTMLElement | null>(null);
  useLayoutEffect(() => setLayer(popupLayer(anchorRef.current)), [anchorRef]);
  return layer ? createPortal(children, layer) : null;
}
