import { useRef, useState, type FormEvent, type KeyboardEvent } from 'react';
import { isImeComposing } from '../../components';
import { shortDate, useTranslate } from '../../i18n';
import { useShowToast, useTaskActions, useToday } from '../../model';
import './QuickAdd.css';

/** One line at the bottom of the focus widget: Enter adds a task to the picked day or today. */
export function QuickAdd({ picked }: { picked: string | null }) {
  const t = useTranslate();
  const actions = useTaskActions();
  const showToast = useShowToast();
  const today = useToday();
  const [text, setText] = useState('');
  const pending = useRef(false);

  const submit = async () => {
    const title = text.trim();
    if (!title || pending.current) return;
    pending.current = true;
    try {
      await actions.create({ title, due_date: picked ?? today, remind_enabled: false, category: 'work' });
      setText('');
    } catch (error) {
      console.error('focus quick add failed', error);
      showToast(t('创建失败，请重试'), 'error');
    } finally {
      pending.current = false;
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' && isImeComposing(event)) event.preventDefault();
  };
  const onSubmit = (event: FormEvent) => {
    event.preventDefault();
    void submit();
  };

  return (
    <form className="quick-add" onSubmit={onSubmit}>
      <input
        data-testid="quick-add"
        value={text}
        placeholder={picked ? t('+ 添加到 {date}…', { date: shortDate(picked) }) : t('+ 添加今日任务…')}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={onKeyDown}
      />
    </form>
  );
}
