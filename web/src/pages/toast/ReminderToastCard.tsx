import { useTranslate } from '../../i18n';
import { LIST_NAMES, type ReminderToast } from './reminderToasts';
import './ReminderToastCard.css';

export interface ReminderToastCardProps {
  toast: ReminderToast;
  onClose(): void;
  onComplete(): void;
  onPostpone(): void;
  onOpen(): void;
}

/** One reminder: its task, with done, later, open and close. */
export function ReminderToastCard({ toast, onClose, onComplete, onPostpone, onOpen }: ReminderToastCardProps) {
  const t = useTranslate();
  return (
    <div className="rt-card" role="alert" data-testid="reminder-toast-card">
      <button type="button" className="rt-close" title={t('关闭')} onClick={onClose}>
        ×
      </button>
      <button type="button" className="rt-head" title={t('点击查看任务详情')} onClick={onOpen}>
        <span className="rt-bell">🔔</span>
        <span className="rt-kicker">{t('任务提醒')}</span>
        {toast.due_time && <span className="rt-time">{toast.due_time}</span>}
      </button>
      <button type="button" className="rt-title" title={toast.title} onClick={onOpen}>
        {toast.title}
      </button>
      <div className="rt-foot">
        <div className="rt-chips">
          <span className={`rt-chip cat-${toast.category}`}>
            <span className="rt-dot" />
            {t(LIST_NAMES[toast.category] ?? '其他')}
          </span>
          {toast.priority === 2 && <span className="rt-chip hot">{t('高优先级')}</span>}
        </div>
        <div className="rt-actions">
          <button type="button" className="rt-done" onClick={onComplete}>
            {`✓ ${t('完成')}`}
          </button>
          <button type="button" className="rt-later" onClick={onPostpone}>
            {t('稍后 15 分钟')}
          </button>
        </div>
      </div>
    </div>
  );
}
