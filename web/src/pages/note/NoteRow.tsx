import { memo, type MouseEvent } from 'react';
import { classNames } from '../../components';
import { rowTimes } from '../../components/tasks';
import { useTranslate } from '../../i18n';
import type { Task } from '../../model';
import './NoteRow.css';

export interface NoteRowProps {
  task: Task;
  /** As the task row shows it: a series template shows today's occurrence. */
  done: boolean;
  onToggle(task: Task): void;
  onOpen(task: Task): void;
}

/** One task of a note: its box, title and reminder times; a press opens the editor. Redrawn only when its props change. */
export const NoteRow = memo(function NoteRow({ task, done, onToggle, onOpen }: NoteRowProps) {
  const t = useTranslate();
  const times = rowTimes(task);
  const toggle = (event: MouseEvent) => {
    event.stopPropagation();
    onToggle(task);
  };
  return (
    <div
      className={classNames('note-row', done && 'done')}
      title={t('点击编辑')}
      data-testid="note-row"
      data-task-id={task.id}
      onClick={() => onOpen(task)}
    >
      <button
        type="button"
        className={classNames('note-row-box', done && 'checked')}
        title={done ? t('标记未完成') : t('标记完成')}
        aria-pressed={done}
        data-testid="note-row-box"
        onClick={toggle}
      >
        {done ? '✓' : ''}
      </button>
      <span className="note-row-title">{task.title}</span>
      {times.length > 0 && <span className="note-row-times">{times.join('、')}</span>}
    </div>
  );
});
