// The cards of the reminder toast window as the host sends them, and the
// rules the page applies to them.
import type { ReminderToast } from '../../bridge';

/** One due reminder slot, as "get_reminder_toasts" and "reminder:toast" carry it. */
export type { ReminderToast } from '../../bridge';

export const MAX_CARDS = 4;
export const AUTO_CLEAR_MS = 14_000;
/** Room around the stack inside the window, added to the height the host is asked for. */
export const WINDOW_PADDING = 16;

export const LIST_NAMES: Readonly<Record<string, string>> = { work: '工作', personal: '个人', other: '其他' };

const textOrNull = (value: unknown): string | null => (typeof value === 'string' ? value : null);

/** The host's list; anything that is not a card is left out. */
export function readToasts(payload: unknown): ReminderToast[] {
  if (!Array.isArray(payload)) return [];
  return payload.flatMap((item): ReminderToast[] => {
    if (typeof item !== 'object' || item === null) return [];
    const raw = item as Record<string, unknown>;
    if (typeof raw.id !== 'string') return [];
    return [
      {
        id: raw.id,
        title: typeof raw.title === 'string' ? raw.title : '',
        due_time: textOrNull(raw.due_time),
        due_date: textOrNull(raw.due_date),
        occurrence_date: textOrNull(raw.occurrence_date),
        priority: typeof raw.priority === 'number' ? raw.priority : 0,
        category: typeof raw.category === 'string' ? raw.category : 'other',
        repeat_type: textOrNull(raw.repeat_type),
      },
    ];
  });
}

/** Id, due date and due time: what makes two cards the same reminder. */
export function cardKey(toast: ReminderToast): string {
  return `${toast.id}~${toast.due_date ?? ''}~${toast.due_time ?? ''}`;
}

export function sameCard(a: ReminderToast, b: ReminderToast): boolean {
  return a.id === b.id && a.due_date === b.due_date && a.due_time === b.due_time;
}

/** The occurrence a card stands for: its own date when it was moved, else the day shown. */
export function occurrenceDateOf(toast: ReminderToast): string | null {
  return toast.occurrence_date ?? toast.due_date;
}
