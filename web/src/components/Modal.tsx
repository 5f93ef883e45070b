import type { HTMLAttributes } from 'react';
import { classNames } from './classNames';
import './Modal.css';

/** The veil over the whole window that holds a dialog; its owner decides what a press on it does. */
export function ModalMask({ className, ...rest }: HTMLAttributes<HTMLDivElement>) {
  return <div className={classNames('modal-mask', className)} {...rest} />;
}

/** The dialog's panel; under a skin it turns to frosted glass. */
export function ModalDialog({ className, ...rest }: HTMLAttributes<HTMLDivElement>) {
  return <div role="dialog" aria-modal="true" className={classNames('modal', 'skin-glass', className)} {...rest} />;
}
