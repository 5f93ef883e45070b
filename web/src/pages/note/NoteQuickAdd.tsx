import { useRef, useState, type FormEvent, type KeyboardEvent } from 'react';
import { isImeComposing } from '../../components';
import type { TaskInput } from '../../bridge';
import { useTranslate } from '../../i18n';
import { useShowToast, useTaskActions } from '../../model';

export interface NoteQuickAddProps {
  /** Shown while the pointer is over the note; it stays while it has the focus or holds text. */
  hovered: boolean;
  inputFor(title: string): TaskInput;
}

/** "+ 添加任务…": Enter adds a task to the note's date, list and folder. */
export function NoteQuickAdd({ hovered, inputFor }: NoteQuickAddProps) {
  const t = useTranslate();
  const actions = useTaskActions();
  const showToast = useShowToast();
  const [text, setText] = useState('');
  const [focused, setFocused] = useState(false);
  const pending = useRef(false);

  const submit = async () => {
    const title = text.trim();
    if (!title || pending.current) return;
    pending.current = true;
    try {
      await actions.create(inputFor(title));
      setText('');
    } catch (error) {
      console.error('note quick add failed', error);
      showToast(t('创建失败，请重试'), 'error');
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

  if (!hovered && !focused && text === '') return null;
  return (
    <form className="note-quick-add" onSubmit={onSubmit}>
      <input
        data-testid="note-quick-add"
        value={text}
        placeholder={t('+ 添加任务…')}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={onKeyDown}
        onFocus={() => setFocused(true)}
        onBlur={() => setFocused(false)}
      />
    </form>
  );
}
