import { useTranslate } from '../../i18n';
import { useTaskActions, useViews, type Task } from '../../model';
import { rowTimes } from '../../components/tasks';
import './ReminderCard.css';

const LIST_NAMES: Record<string, string> = { work: '工作', personal: '个人', other: '其他' };

/** The first pending reminder that was not dismissed on this page, with done and snooze. */
export function ReminderCard({
  dismissed,
  onDismiss,
  onOpen,
}: {
  dismissed: ReadonlySet<string>;
  onDismiss(id: string): void;
  onOpen(task: Task): void;
}) {
  const t = useTranslate();
  const pendingReminders = useViews((views) => views.pendingReminders);
  const actions = useTaskActions();
  const waiting = pendingReminders.filter((task) => !dismissed.has(task.id));
  if (waiting.length === 0) return null;
  const task = waiting[0];
  const times = rowTimes(task);

  return (
    <div className="reminder-card" data-testid="reminder-card" onClick={(event) => event.stopPropagation()}>
      <button type="button" className="reminder-card-close" title={t('关闭提醒')} onClick={() => onDismiss(task.id)}>
        ×
      </button>
      <button type="button" className="reminder-card-head" title={t('点击查看任务详情')} onClick={() => onOpen(task)}>
        <span className="reminder-card-bell">🔔</span>
        <span className="reminder-card-kicker">{t('任务提醒')}</span>
        {times.length > 0 && <span className="reminder-card-times">{times.join('、')}</span>}
      </button>
      <button type="button" className="reminder-card-title" title={task.title} onClick={() => onOpen(task)}>
        {task.title}
      </button>
      <div className="reminder-card-chips">
        <span className={`reminder-card-chip cat-${task.category}`}>{t(LIST_NAMES[task.category] ?? '其他')}</span>
        {task.priority === 2 && <span className="reminder-card-chip prio-high">{t('高优先级')}</span>}
        {task.note && (
          <span className="reminder-card-chip" title={t('任务带备注')}>
            📝
          </span>
        )}
      </div>
      <div className="reminder-card-actions">
        <button
          type="button"
          className="reminder-card-done"
          onClick={() => void actions.toggle(task).catch((error) => console.error('toggle failed', error))}
        >
          {`✓ ${t('完成')}`}
        </button>
        <button
          type="button"
          className="reminder-card-snooze"
          onClick={() => void actions.snooze(task.id).catch((error) => console.error('snooze failed', error))}
        >
          {t('稍后 15 分钟')}
        </button>
      </div>
      {waiting.length > 1 && (
        <div className="reminder-card-more" title={t('在挂件红点处可逐一处理')}>
          {t('还有 {n} 条提醒待处理', { n: waiting.length - 1 })}
        </div>
      )}
    </div>
  );
}
