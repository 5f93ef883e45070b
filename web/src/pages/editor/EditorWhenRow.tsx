import type { RefObject } from 'react';
import { DatePicker, PickerPill, TimePicker } from '../../components';
import { useTranslate } from '../../i18n';
import { shiftDate } from '../../model';
import {
  MAX_TIMES,
  reminderSummary,
  repeatRuleText,
  setTimeEntry,
  toggleWeekday,
  withRepeatType,
  type EditorFields,
} from './editorModel';
import { RepeatBox } from './RepeatBox';
import type { EditorWhen } from './useEditorWhen';

export interface EditorWhenRowProps {
  fields: EditorFields;
  patch(change: Partial<EditorFields>): void;
  setFields(update: (fields: EditorFields) => EditorFields): void;
  when: EditorWhen;
  repeatRef: RefObject<HTMLDivElement>;
  /** One day of a series: its own time only, no repeat rule. */
  dayScope: boolean;
  today: string;
}

/** Date, reminder times, end date, repeat rule and the reminder summary. */
export function EditorWhenRow({ fields, patch, setFields, when, repeatRef, dayScope, today }: EditorWhenRowProps) {
  const t = useTranslate();
  const { date, times, updateTimes, openTime, closeTime, toggleTime, removeTime } = when;
  const repeating = fields.repeatType !== 'none';
  const spanShown = !repeating && !!date && !!fields.endDate && fields.endDate > date;
  const summary = reminderSummary(fields, date, times, t);

  return (
    <>
      <div className="task-editor-quick-row">
        <DatePicker value={date} onChange={when.setDate} />
        <TimePicker
          value={times[0] ?? ''}
          emptyText="添加提醒时间"
          open={openTime === 0}
          onToggle={() => toggleTime(0)}
          onChange={(time) => updateTimes((entries) => setTimeEntry(entries, 0, time))}
          onClear={() => removeTime(0)}
          onConfirm={closeTime}
          onDismiss={closeTime}
        />
        {spanShown && (
          <DatePicker
            value={fields.endDate}
            onChange={(value) => patch({ endDate: value })}
            icon="→"
            title="结束日期"
            min={date}
            align="right"
          />
        )}
        <PickerPill
          className="task-editor-repeat-pill"
          on={repeating || when.repeatOpen}
          title={t('每天/每周/每月重复')}
          disabled={dayScope}
          onClick={when.toggleRepeatBox}
        >
          {`↻ ${repeatRuleText(fields, t)}`}
        </PickerPill>
        {!repeating && (
          <PickerPill
            className="task-editor-span-pill"
            on={!!fields.endDate}
            title={t('跨天事件：设置结束日期')}
            onClick={() => patch({ endDate: fields.endDate ? '' : shiftDate(date || today, 1) })}
          >
            {t('↔ 跨天')}
          </PickerPill>
        )}
      </div>

      {!dayScope && times.length > 0 && (
        <div className="task-editor-times">
          {times.slice(1).map((time, offset) => {
            const index = offset + 1;
            return (
              <span key={index} className="task-editor-time-entry">
                <TimePicker
                  value={time}
                  emptyText="提醒时间"
                  open={openTime === index}
                  onToggle={() => toggleTime(index)}
                  onChange={(value) => updateTimes((entries) => setTimeEntry(entries, index, value))}
                  onClear={() => removeTime(index)}
                  onConfirm={closeTime}
                  onDismiss={closeTime}
                />
                <button
                  type="button"
                  className="task-editor-time-remove"
                  title={t('删除提醒')}
                  onClick={() => removeTime(index)}
                >
                  ×
                </button>
              </span>
            );
          })}
          {times.length < MAX_TIMES && (
            <button
              type="button"
              className="task-editor-add-time"
              title={t('同一任务可设多个提醒时刻')}
              onClick={when.addTime}
            >
              {`＋ ${t('添加提醒')}`}
            </button>
          )}
        </div>
      )}

      {summary && (
        <div className="task-editor-summary" data-testid="reminder-summary">
          {summary}
        </div>
      )}

      {when.repeatOpen && !dayScope && (
        <RepeatBox
          ref={repeatRef}
          fields={fields}
          onType={(type) => setFields((f) => withRepeatType(f, type, date))}
          onToggleDay={(day) => setFields((f) => ({ ...f, weekdays: toggleWeekday(f.weekdays, day) }))}
          onMonthday={(day) => patch({ monthday: day })}
        />
      )}
    </>
  );
}
