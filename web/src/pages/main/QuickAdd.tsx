import { shortDate, useTranslate } from '../../i18n';
import { useShowToast, useTaskActions, useToday } from '../../model';
import { useQuickAdd } from './useQuickAdd';
import './QuickAdd.css';

/** One line at the bottom of the focus widget: Enter adds a task to the picked day or today. */
export function QuickAdd({ picked }: { picked: string | null }) {
  const t = useTranslate();
  const actions = useTaskActions();
  const showToast = useShowToast();
  const today = useToday();
  const add = useQuickAdd(
    (title) => actions.create({ title, due_date: picked ?? today, remind_enabled: false, category: 'work' }),
    (error) => {
      console.error('focus quick add failed', error);
      showToast(t('创建失败，请重试'), 'error');
    },
  );

  return (
    <form className="quick-add" onSubmit={add.onSubmit}>
      <input
        data-testid="quick-add"
        value={add.text}
        placeholder={picked ? t('+ 添加到 {date}…', { date: shortDate(picked) }) : t('+ 添加今日任务…')}
        onChange={(event) => add.setText(event.target.value)}
        onKeyDown={add.onKeyDown}
      />
    </form>
  );
}
