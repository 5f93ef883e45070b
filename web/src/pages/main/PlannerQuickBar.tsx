import { PlusIcon } from '../../components';
import { translateError, useTranslate } from '../../i18n';
import { useShowToast } from '../../model';
import { useQuickAdd } from './useQuickAdd';
import './PlannerQuickBar.css';

export interface PlannerQuickBarProps {
  placeholder: string;
  /** Creates the task from the trimmed title; a refusal gives the text back to an empty field. */
  onCreate(title: string): Promise<unknown>;
  /** Written to the console when the host refuses. */
  failureLog?: string;
}

/** The one-line add at the bottom of a planner page: Enter or "+" creates, a refusal shows the host's text. */
export function PlannerQuickBar({ placeholder, onCreate, failureLog }: PlannerQuickBarProps) {
  const t = useTranslate();
  const showToast = useShowToast();
  const add = useQuickAdd(onCreate, (error) => {
    if (failureLog) console.error(failureLog, error);
    showToast(translateError(error), 'error');
  });

  return (
    <form className="planner-quick-bar" onSubmit={add.onSubmit}>
      <input
        data-testid="planner-quick-add"
        value={add.text}
        placeholder={placeholder}
        onChange={(event) => add.setText(event.target.value)}
        onKeyDown={add.onKeyDown}
      />
      <button type="submit" className="planner-quick-bar-add" title={t('保存（回车）')} aria-label={t('保存（回车）')}>
        <PlusIcon />
      </button>
    </form>
  );
}
