import { useRef, useState, type FormEvent, type KeyboardEvent } from 'react';
import { isImeComposing, PlusIcon } from '../../components';
import { translateError, useTranslate } from '../../i18n';
import { useShowToast } from '../../model';
import './PlannerQuickBar.css';

export interface PlannerQuickBarProps {
  placeholder: string;
  /** Creates the task from the trimmed title; a refusal keeps the text. */
  onCreate(title: string): Promise<unknown>;
  /** Written to the console when the host refuses. */
  failureLog?: string;
}

/** The one-line add at the bottom of a planner page: Enter or "+" creates, a refusal shows the host's text. */
export function PlannerQuickBar({ placeholder, onCreate, failureLog }: PlannerQuickBarProps) {
  const t = useTranslate();
  const showToast = useShowToast();
  const [text, setText] = useState('');
  const pending = useRef(false);

  const submit = async () => {
    const title = text.trim();
    if (!title || pending.current) return;
    pending.current = true;
    try {
      await onCreate(title);
      setText('');
    } catch (error) {
      if (failureLog) console.error(failureLog, error);
      showToast(translateError(error), 'error');
    } finally {
      pending.current = false;
    }
  };
  const onSubmit = (event: FormEvent) => {
    event.preventDefault();
    void submit();
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' && isImeComposing(event)) event.preventDefault();
  };

  return (
    <form className="planner-quick-bar" onSubmit={onSubmit}>
      <input
        data-testid="planner-quick-add"
        value={text}
        placeholder={placeholder}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={onKeyDown}
      />
      <button type="submit" className="planner-quick-bar-add" title={t('保存（回车）')} aria-label={t('保存（回车）')}>
        <PlusIcon />
      </button>
    </form>
  );
}
