import { useEffect, useRef } from 'react';
import { Button, ConfirmModal } from '../../components';
import { useTranslate } from '../../i18n';
import './ConfirmDialog.css';

export interface ConfirmRequest {
  title: string;
  message: string;
  confirmLabel?: string;
  onConfirm(): void;
}

/** A confirmation with "取消" and a danger button that takes the focus. */
export function ConfirmDialog({ request, onCancel }: { request: ConfirmRequest; onCancel(): void }) {
  const t = useTranslate();
  const confirm = useRef<HTMLButtonElement>(null);
  useEffect(() => confirm.current?.focus(), []);
  return (
    <ConfirmModal
      title={request.title}
      message={<span className="cd-message">{request.message}</span>}
      onClose={onCancel}
    >
      <Button onClick={onCancel}>{t('取消')}</Button>
      <Button
        ref={confirm}
        variant="danger"
        onClick={() => {
          onCancel();
          request.onConfirm();
        }}
      >
        {request.confirmLabel ?? t('删除')}
      </Button>
    </ConfirmModal>
  );
}
