import { useTranslate } from '../i18n';
import { holidayOf } from '../model/holidays';
import './widgets.css';

/** "休" or "班" for a public holiday or a make-up workday; nothing for other dates. */
export function HolidayBadge({ date }: { date: string }) {
  const t = useTranslate();
  const entry = holidayOf(date);
  if (!entry) return null;
  const text = t(entry.type === 'holiday' ? '休' : '班');
  return (
    <span className={`hol-badge ${entry.type}`} title={`${t(entry.name)} · ${text}`}>
      {text}
    </span>
  );
}
