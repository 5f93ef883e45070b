import { useRef, type HTMLAttributes } from 'react';
import { classNames } from './classNames';
import { useDialogFocus, type DialogFocusOptions } from './focusTrap';
import './Modal.css';

/** The veil over the whole window that holds a dialog; its owner decides what a press on it does. */
export function ModalMask({ className, ...rest }: HTMLAttributes<HTMLDivElement>) {
  return <div className={classNames('modal-mask', className)} {...rest} />;
}

/** The dialog's panel; under a skin it turns to frosted glass. It holds the focus while it is open. */
export function ModalDialog({ className, ownFocus, ...rest }: HTMLAttributes<HTMLDivElement> & DialogFocusOptions) {
  const ref = useRef<HTMLDivElement>(null);
  useDialogFocus(ref, { ownFocus });
  return (
    <div
      ref={ref}
      role="dialog"
      aria-modal="true"
      tabIndex={-1}
      className={classNames('modal', 'skin-glass', className)}
      {...rest}
    />
  );
}
