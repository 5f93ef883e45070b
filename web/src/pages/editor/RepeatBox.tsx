import { forwardRef, useEffect, useState } from 'react';
import { useTranslate } from '../../i18n';
import {
  clampMonthday,
  REPEAT_TYPES,
  repeatRuleText,
  WEEKDAY_CHIPS,
  type EditorFields,
  type RepeatType,
} from './editorModel';

export interface RepeatBoxProps {
  fields: Pick<EditorFields, 'repeatType' | 'weekdays' | 'monthday'>;
  onType(type: RepeatType): void;
  onToggleDay(day: number): void;
  onMonthday(day: number): void;
}

/** The repeat rule: none, daily, weekly on chosen days, or monthly on a day. */
export const RepeatBox = forwardRef<HTMLDivElement, RepeatBoxProps>(function RepeatBox(
  { fields, onType, onToggleDay, onMonthday },
  ref,
) {
  const t = useTranslate();
  const [dayText, setDayText] = useState(String(fields.monthday));
  useEffect(() => setDayText(String(fields.monthday)), [fields.monthday]);
  const repeating = fields.repeatType !== 'none';

  return (
    <div ref={ref} className="ed-repeat-box" data-testid="repeat-box">
      <div className="ed-segments" role="radiogroup">
        {REPEAT_TYPES.map(({ type, label }) => (
          <button
            key={type}
            type="button"
            role="radio"
            aria-checked={fields.repeatType === type}
            className={`ed-segment${fields.repeatType === type ? ' on' : ''}`}
            onClick={() => onType(type)}
          >
            {t(label)}
          </button>
        ))}
      </div>
      {fields.repeatType === 'monthly' && (
        <label className="ed-monthday">
          <input
            type="number"
            min={1}
            max={31}
            value={dayText}
            aria-label={t('每月 {d} 日', { d: fields.monthday })}
            onChange={(event) => {
              setDayText(event.target.value);
              if (event.target.value !== '') onMonthday(clampMonthday(event.target.value));
            }}
            onBlur={() => {
              const day = clampMonthday(dayText);
              setDayText(String(day));
              onMonthday(day);
            }}
          />
        </label>
      )}
      {fields.repeatType === 'weekly' && (
        <div className="ed-weekdays">
          {WEEKDAY_CHIPS.map(({ day, label }) => (
            <button
              key={day}
              type="button"
              className={`ed-weekday${fields.weekdays.includes(day) ? ' on' : ''}`}
              aria-pressed={fields.weekdays.includes(day)}
              onClick={() => onToggleDay(day)}
            >
              {t(label)}
            </button>
          ))}
        </div>
      )}
      {repeating && (
        <div className="ed-tip">
          {repeatRuleText(fields, t)}
          {fields.repeatType === 'monthly' && t('（当月无该日则在最后一天提醒）')}
        </div>
      )}
    </div>
  );
});
