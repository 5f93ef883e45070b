import { useRef } from 'react';
import { lumbrook } from '../../bridge';
import { PageFrame } from '../../components';
import { useTranslate } from '../../i18n';
import { isRepeatType } from '../../model';
import { ReminderToastCard } from './ReminderToastCard';
import { MAX_CARDS, cardKey, occurrenceDateOf, sameCard, type ReminderToast } from './reminderToasts';
import { useAutoClear, useToastList, useToastLook, useWindowHeight } from './useToastWindow';
import './ReminderToastPage.css';

const logFailure = (what: string) => (error: unknown) => console.error(`reminder toast: ${what}`, error);

/** The reminder toast window: a stack of due reminders at the bottom right of the screen. */
export function ReminderToastPage({ label }: { label: string }) {
  const t = useTranslate();
  useToastLook();
  const [toasts, setToasts] = useToastList();
  const pointer = useAutoClear(toasts);
  const stack = useRef<HTMLDivElement>(null);
  useWindowHeight(stack);

  const dismiss = (toast: ReminderToast) => {
    setToasts((list) => list.filter((other) => !sameCard(other, toast)));
    lumbrook.reminderToastDismiss(toast.id, toast.due_date, toast.due_time).catch(logFailure('dismiss'));
  };
  // Done and later act on the occurrence for a series, on the task otherwise; the card stays when they fail.
  const complete = (toast: ReminderToast) => {
    const date = occurrenceDateOf(toast);
    const done =
      isRepeatType(toast.repeat_type) && date
        ? lumbrook.toggleOccurrence(toast.id, date, true)
        : lumbrook.toggleTask(toast.id, true);
    done.then(() => dismiss(toast), logFailure('complete'));
  };
  const postpone = (toast: ReminderToast) => {
    const date = occurrenceDateOf(toast);
    const later =
      isRepeatType(toast.repeat_type) && date
        ? lumbrook.snoozeOccurrence(toast.id, date, 15)
        : lumbrook.snoozeTask(toast.id, 15);
    later.then(() => dismiss(toast), logFailure('postpone'));
  };
  const open = (toast: ReminderToast) => {
    lumbrook.openTaskDetail(toast.id).catch(logFailure('open'));
    dismiss(toast);
  };

  const more = toasts.length - MAX_CARDS;
  return (
    <PageFrame window="reminder-toast" label={label} className="rt-page">
      <div
        className="rt-stack"
        ref={stack}
        data-testid="reminder-toast-stack"
        onPointerEnter={pointer.onPointerEnter}
        onPointerLeave={pointer.onPointerLeave}
      >
        {toasts.slice(0, MAX_CARDS).map((toast) => (
          <ReminderToastCard
            key={cardKey(toast)}
            toast={toast}
            onClose={() => dismiss(toast)}
            onComplete={() => complete(toast)}
            onPostpone={() => postpone(toast)}
            onOpen={() => open(toast)}
          />
        ))}
        {more > 0 && (
          <button
            type="button"
            className="rt-more"
            title={t('唤起挂件查看全部待处理提醒')}
            onClick={() => void lumbrook.revealWindow().catch(logFailure('reveal'))}
          >
            {t('还有 {n} 条提醒 · 点击查看', { n: more })}
          </button>
        )}
      </div>
    </PageFrame>
  );
}
