import { memo, type MouseEvent } from 'react';
import { translateError, useTranslate } from '../../i18n';
import { isSeries, useShowToast, useTaskActions, useToday, useViews, type Task } from '../../model';
import { AttachmentStrip, TaskNote } from './attachments';
import { isSpanTask, rowDoneState, rowIsOverdue, rowTimes } from './taskRowState';
import { CategoryDot } from './CategoryDot';
import { RecurMark } from './RecurMark';
import { keyStop } from '../keyStop';
import './TaskRow.css';

const monthDay = (date: string) => `${Number(date.slice(5, 7))}-${Number(date.slice(8, 10))}`;

export interface TaskRowProps {
  task: Task;
  /** A second line with the note and the attachments. */
  showNote?: boolean;
  onOpen?: (task: Task) => void;
}

/** One task line: checkbox, list dot, repeat mark, title and its tags; redrawn only when its own props or state change. */
export const TaskRow = memo(function TaskRow({ task, showNote = false, onOpen }: TaskRowProps) {
  const t = useTranslate();
  const today = useToday();
  const done = useViews((views) => rowDoneState(task, views.instances, today));
  const actions = useTaskActions();
  const showToast = useShowToast();
  const overdue = rowIsOverdue(task, today);
  const repeating = isSeries(task);
  const times = rowTimes(task);
  const classes = ['task-row', 'key-stop', `cat-${task.category}`];
  if (done) classes.push('done');
  if (overdue) classes.push('overdue');
  if (task.priority === 2 && !done) classes.push('prio-high');

  const onCheck = (event: MouseEvent) => {
    event.stopPropagation();
    if (done === null) {
      showToast(t('今天没有这一次循环，请在日历上操作单次实例'));
      return;
    }
    actions.toggle(task).catch((error) => showToast(translateError(error), 'error'));
  };

  return (
    <div
      className={classes.join(' ')}
      data-testid="task-row"
      data-task-id={task.id}
      {...keyStop}
      onClick={() => onOpen?.(task)}
    >
      <button
        type="button"
        className={done ? 'task-row-checkbox checked' : 'task-row-checkbox'}
        title={done === null ? t('今天没有这一次循环') : done ? t('标记未完成') : t('标记完成')}
        aria-pressed={done === true}
        onClick={onCheck}
      >
        {done ? '✓' : ''}
      </button>
      <div className="task-row-main">
        <div className="task-row-title-line">
          <CategoryDot category={task.category} title={t('分类')} />
          {repeating && <RecurMark />}
          <span className="task-row-title">{task.title}</span>
        </div>
        {showNote && (task.note || task.attachments.length > 0) && (
          <div className="task-row-note-line">
            {task.note && <TaskNote note={task.note} />}
            <AttachmentStrip attachments={task.attachments} />
          </div>
        )}
        <div className="task-row-tags">
          {isSpanTask(task) && !task.is_completed && (
            <span className="task-row-tag span">{`${monthDay(task.due_date!)}–${monthDay(task.end_date!)}`}</span>
          )}
          {overdue && <span className="task-row-tag overdue">{t('逾期')}</span>}
          {times.length > 0 && <span className="task-row-tag time">{times.join('、')}</span>}
        </div>
      </div>
    </div>
  );
});
