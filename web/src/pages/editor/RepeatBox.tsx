import { forwardRef, useEffect, useState } from 'react';
import { TextInput } from '../../components';
import { useTranslate } from '../../i18n';
import {
  clampMonthday,
  REPEAT_TYPES,
  repeatRuleText,
  WEEKDAY_CHIPS,
  type EditorFields,
  type RepeatType,
} from './editorModel';
import { ChoiceGroup, ChoicePill } from './ChoicePill';
import './RepeatBox.css';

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
    <div ref={ref} className="repeat-box" data-testid="repeat-box">
      <ChoiceGroup role="radiogroup">
        {REPEAT_TYPES.map(({ type, label }) => (
          <ChoicePill
            key={type}
            role="radio"
            aria-checked={fields.repeatType === type}
            on={fields.repeatType === type}
            onClick={() => onType(type)}
          >
            {t(label)}
          </ChoicePill>
        ))}
      </ChoiceGroup>
      {fields.repeatType === 'monthly' && (
        <label className="repeat-box-monthday">
          <TextInput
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
        <ChoiceGroup className="repeat-box-weekdays">
          {WEEKDAY_CHIPS.map(({ day, label }) => (
            <ChoicePill
              key={day}
              compact
              on={fields.weekdays.includes(day)}
              aria-pressed={fields.weekdays.includes(day)}
              onClick={() => onToggleDay(day)}
            >
              {t(label)}
            </ChoicePill>
          ))}
        </ChoiceGroup>
      )}
      {repeating && (
        <div className="repeat-box-tip">
          {repeatRuleText(fields, t)}
          {fields.repeatType === 'monthly' && t('（当月无该日则在最后一天提醒）')}
        </div>
      )}
    </div>
  );
});
