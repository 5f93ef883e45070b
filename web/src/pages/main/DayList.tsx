import { useState, type MouseEvent } from 'react';
import { shortDate, useTranslate } from '../../i18n';
import { isOverdue, useInstances, useSettings, useToday, useViews, type Task } from '../../model';
import { TaskRow, rowDoneState, useTaskRowMenu } from '../../components/tasks';
import { FocusSection, FocusSectionEmpty, FocusSectionLink } from './FocusSection';
import './DayList.css';

/** Today's list (focus filter, overdue first) or every entry of a picked day. */
export function DayList({
  picked,
  onClearPick,
  onOpen,
}: {
  picked: string | null;
  onClearPick(): void;
  onOpen(task: Task): void;
}) {
  const t = useTranslate();
  const todayTasks = useViews((views) => views.todayTasks);
  const instances = useInstances();
  const today = useToday();
  const collapseOverdue = useSettings((settings) => settings.collapse_overdue === true);
  const [overdueOpen, setOverdueOpen] = useState(false);
  const shown: readonly Task[] = picked ? (instances.byDate.get(picked) ?? []) : todayTasks;
  const doneCount = shown.filter((task) => rowDoneState(task, instances, today) === true).length;
  const overdue = picked ? [] : shown.filter((task) => isOverdue(task, today));
  const collapsing = !picked && collapseOverdue && overdue.length > 0;
  const rest = collapsing ? shown.filter((task) => !isOverdue(task, today)) : shown;

  const menu = useTaskRowMenu('focus', onOpen);
  const row = (task: Task) => <TaskRow key={task.id} task={task} onOpen={onOpen} />;
  // A row's own menu instead of the widget's.
  const onContextMenu = (event: MouseEvent) => {
    const id = (event.target as Element).closest('[data-task-id]')?.getAttribute('data-task-id');
    const task = id ? shown.find((candidate) => candidate.id === id) : undefined;
    if (task) menu.open(task, event);
  };
  return (
    <FocusSection
      className="day-list"
      title={picked ? t('{date} 任务', { date: shortDate(picked) }) : t('今日任务')}
      action={
        picked && (
          <FocusSectionLink title={t('回到今日任务')} onClick={onClearPick}>
            {t('回今日')}
          </FocusSectionLink>
        )
      }
      count={`${doneCount}/${shown.length}`}
      countTestId="day-count"
    >
      {shown.length === 0 && (
        <FocusSectionEmpty>{picked ? t('这一天没有任务') : t('今天没有任务，享受当下 ☀')}</FocusSectionEmpty>
      )}
      {collapsing && (
        <button
          type="button"
          className="day-list-overdue-toggle"
          title={overdueOpen ? t('收起逾期任务') : t('展开逾期任务')}
          onClick={() => setOverdueOpen((open) => !open)}
        >
          <span>{`⚠ ${t('逾期 {n} 项', { n: overdue.length })}`}</span>
          <span>{overdueOpen ? t('收起 ▴') : t('展开 ▾')}</span>
        </button>
      )}
      <div className="day-list-rows" onContextMenu={onContextMenu}>
        {collapsing && overdueOpen && overdue.map(row)}
        {rest.map(row)}
      </div>
      {menu.element}
    </FocusSection>
  );
}
