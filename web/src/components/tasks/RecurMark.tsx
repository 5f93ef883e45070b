import { useTranslate } from '../../i18n';
import './RecurMark.css';

/** "↻" before the title of a repeating task. */
export function RecurMark() {
  const t = useTranslate();
  return (
    <span className="recur-mark" title={t('循环任务')}>
      ↻
    </span>
  );
}
