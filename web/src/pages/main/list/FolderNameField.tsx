import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { isImeComposing, useEscapeFirst } from '../../../components';
import { useTranslate } from '../../../i18n';
import './FolderNameField.css';
import { trimTitle } from '../../../model/titleText';

export interface FolderNameFieldProps {
  initial?: string;
  /** Enter or leaving the field: the trimmed name (an empty one does nothing). */
  onCommit(name: string): void;
  onCancel(): void;
}

/** The name field of a folder being made or renamed; Escape cancels and goes no further. */
export function FolderNameField({ initial = '', onCommit, onCancel }: FolderNameFieldProps) {
  const t = useTranslate();
  const [name, setName] = useState(initial);
  const ref = useRef<HTMLInputElement>(null);
  // Removing the field after Enter or Escape must not finish it a second time through its blur.
  const finished = useRef(false);

  useEffect(() => {
    ref.current?.focus();
    ref.current?.select();
  }, []);

  const finish = (commit: boolean) => {
    if (finished.current) return;
    finished.current = true;
    if (commit) onCommit(trimTitle(name));
    else onCancel();
  };
  useEscapeFirst(true, () => finish(false));

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter' || isImeComposing(event)) return;
    event.preventDefault();
    finish(true);
  };

  return (
    <input
      ref={ref}
      className="folder-name-field"
      value={name}
      placeholder={t('文件夹名称')}
      onChange={(event) => setName(event.target.value)}
      onKeyDown={onKeyDown}
      onBlur={() => finish(true)}
      onClick={(event) => event.stopPropagation()}
      onMouseDown={(event) => event.stopPropagation()}
    />
  );
}
