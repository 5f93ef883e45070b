import type { ReactNode } from 'react';
import './PopupFoot.css';

/** The bottom line of a picker popup: text buttons under a rule. */
export function PopupFoot({ end = false, children }: { end?: boolean; children: ReactNode }) {
  return <div className={end ? 'popup-foot end' : 'popup-foot'}>{children}</div>;
}
