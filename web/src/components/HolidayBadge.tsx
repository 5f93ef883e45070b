import { useTranslate } from '../i18n';
import { holidayOf } from '../model/holidays';
import { classNames } from './classNames';
import './HolidayBadge.css';

/** "休" or "班" for a public holiday or a make-up workday; nothing for other dates. */
export function HolidayBadge({ date, className }: { date: string; className?: string }) {
  const t = useTranslate();
  const entry = holidayOf(date);
  if (!entry) return null;
  const text = t(entry.type === 'holiday' ? '休' : '班');
  return (
    <span className={classNames('hol-badge', entry.type, className)} title={`${t(entry.name)} · ${text}`}>
      {text}
    </span>
  );
}
