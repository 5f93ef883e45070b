import type { ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useEscapeFirst } from './useEscapeFirst';
import { ModalDialog, ModalMask } from './Modal';
import './ConfirmModal.css';

export interface ConfirmModalProps {
  title: ReactNode;
  message?: ReactNode;
  /** The action area, as a rule the dialog's buttons; wrap them in .confirm-column for full-width rows. */
  children?: ReactNode;
  onClose: () => void;
}

/** A confirmation dialog over the whole window; mask click and Escape close it. */
export function ConfirmModal({ title, message, children, onClose }: ConfirmModalProps) {
  useEscapeFirst(true, onClose);
  return createPortal(
    <ModalMask
      data-testid="confirm-modal"
      // The dialog is portalled but still inside its owner's React tree: keep its clicks from the owner.
      onClick={(event) => {
        event.stopPropagation();
        if (event.target === event.currentTarget) onClose();
      }}
      onMouseDown={(event) => event.stopPropagation()}
      onContextMenu={(event) => event.stopPropagation()}
    >
      <ModalDialog className="confirm-modal">
        <h3 className="confirm-title">{title}</h3>
        {message !== undefined && message !== null && message !== '' && <p className="confirm-msg">{message}</p>}
        <div className="confirm-actions">{children}</div>
      </ModalDialog>
    </ModalMask>,
    document.body,
  );
}
