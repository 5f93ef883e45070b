import { useTranslate } from '../../i18n';
import { ChoiceGroup, ChoicePill } from './ChoicePill';
import type { OccurrenceScope } from './editorModel';

const FREQUENCY: Record<string, string> = { daily: '每天', weekly: '每周', monthly: '每月' };

export interface EditorScopeBannerProps {
  repeatType: string;
  scope: OccurrenceScope;
  onScope(scope: OccurrenceScope): void;
}

/** Over a day of a series: how often it repeats, and whether this day or the whole series is edited. */
export function EditorScopeBanner({ repeatType, scope, onScope }: EditorScopeBannerProps) {
  const t = useTranslate();
  return (
    <div className="task-editor-banner">
      <span className="task-editor-banner-text">
        {`↻ ${t('循环任务 · {freq}一次', { freq: t(FREQUENCY[repeatType] ?? '每天') })}`}
      </span>
      <ChoiceGroup className="task-editor-scope" role="radiogroup">
        {(['instance', 'series'] as const).map((value) => (
          <ChoicePill
            key={value}
            role="radio"
            aria-checked={scope === value}
            on={scope === value}
            onClick={() => onScope(value)}
          >
            {value === 'instance' ? t('仅此一次') : t('整个循环')}
          </ChoicePill>
        ))}
      </ChoiceGroup>
    </div>
  );
}
