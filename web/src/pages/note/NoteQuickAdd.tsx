import { useState } from 'react';
import type { TaskInput } from '../../bridge';
import { useTranslate } from '../../i18n';
import { useShowToast, useTaskActions } from '../../model';
import { useQuickAdd } from '../main/useQuickAdd';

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
  const [focused, setFocused] = useState(false);
  const add = useQuickAdd(
    (title) => actions.create(inputFor(title)),
    (error) => {
      console.error('note quick add failed', error);
      showToast(t('创建失败，请重试'), 'error');
    },
  );

  if (!hovered && !focused && add.text === '') return null;
  return (
    <form className="note-quick-add" onSubmit={add.onSubmit}>
      <input
        data-testid="note-quick-add"
        value={add.text}
        placeholder={t('+ 添加任务…')}
        onChange={(event) => add.setText(event.target.value)}
        onKeyDown={add.onKeyDown}
        onFocus={() => setFocused(true)}
        onBlur={() => setFocused(false)}
      />
    </form>
  );
}
