import { useEffect, useRef, useState } from 'react';
import {
  Button,
  DatePicker,
  isImeComposing,
  ModalDialog,
  ModalMask,
  PickerPill,
  TextArea,
  TextInput,
  TimePicker,
} from '../../components';
import {
  attachPendingToTask,
  EMPTY_PENDING,
  hasPending,
  TaskAttachmentManager,
  type PendingAttachments,
} from '../../components/tasks';
import { shortDate, translateError, useTranslate, weekdayLabel } from '../../i18n';
import {
  findTask,
  isSeries,
  parseOccurrenceId,
  shiftDate,
  useTaskStore,
  useToday,
  type Task,
  type TaskAttachment,
} from '../../model';
import type { TaskEditorState } from './editorRequest';
import {
  MAX_TIMES,
  occurrenceFields,
  PRIORITIES,
  readLinkMaterials,
  reminderSummary,
  removeTimeEntry,
  repeatRuleText,
  sameJson,
  seriesChanged,
  seriesPatch,
  seriesWhen,
  setTimeEntry,
  startFields,
  taskRecord,
  toggleWeekday,
  withRepeatType,
  type EditorFields,
  type OccurrenceScope,
  type SeriesWhen,
} from './editorModel';
import { ListFolderPicker } from './ListFolderPicker';
import { RepeatBox } from './RepeatBox';
import { useNoteFiles } from './useNoteFiles';
import { ChoiceGroup, ChoicePill } from './ChoicePill';
import './TaskEditor.css';

export interface TaskEditorProps {
  state: TaskEditorState;
  onClose(): void;
  onSaved(task: Task): void;
}

const FOCUS_DELAY_MS = 60;
const FREQUENCY: Record<string, string> = { daily: '每天', weekly: '每周', monthly: '每月' };

/** The one dialog in which a task is created or changed: a new task, a stored one, or one day of a series. */
export function TaskEditor({ state, onClose, onSaved }: TaskEditorProps) {
  const t = useTranslate();
  const store = useTaskStore();
  const { actions, showToast } = store;
  const today = useToday();
  const { mode } = state;
  const instance = state.mode === 'occurrence' ? state.task : null;
  const occurrence = instance ? parseOccurrenceId(instance.id) : null;
  // Read once: the editor works on what it was opened with.
  const [template] = useState<Task | undefined>(() =>
    instance && occurrence ? (findTask(store, occurrence.templateId) ?? instance) : undefined,
  );
  const [start] = useState<EditorFields>(() => startFields(state, today, template));
  const [startWhen] = useState<SeriesWhen>(() => seriesWhen(template));
  const [fields, setFields] = useState(start);
  const [when, setWhen] = useState(startWhen);
  const [scope, setScope] = useState<OccurrenceScope>('series');
  // Marked on the field itself once a save found it empty, until something is typed.
  const [titleMissing, setTitleMissing] = useState(false);
  const [saved, setSaved] = useState<TaskAttachment[]>(() =>
    state.mode === 'new' ? [] : [...((template ?? state.task).attachments ?? [])],
  );
  const [pending, setPending] = useState<PendingAttachments>(() =>
    mode === 'new' && state.prefill?.pendingFiles?.length
      ? { ...EMPTY_PENDING, paths: [...state.prefill.pendingFiles] }
      : EMPTY_PENDING,
  );
  const [linkMaterials] = useState(() => (mode === 'new' ? readLinkMaterials(state.prefill) : []));
  const [copyLinks, setCopyLinks] = useState(false);
  const [openTime, setOpenTime] = useState<number | null>(null);
  const [repeatOpen, setRepeatOpen] = useState(mode === 'occurrence' || (mode === 'edit' && isSeries(state.task)));
  const [armed, setArmed] = useState(false);
  const [saving, setSaving] = useState(false);
  const savingRef = useRef(false);
  const titleRef = useRef<HTMLInputElement>(null);
  const noteRef = useRef<HTMLTextAreaElement>(null);
  const repeatRef = useRef<HTMLDivElement>(null);
  const scrollRepeat = useRef(false);

  const dayScope = mode === 'occurrence' && scope === 'instance';
  const seriesScope = mode === 'occurrence' && scope === 'series';
  // A day of a series shows its own date and time; "整个循环" shows the series' start and times.
  const date = seriesScope ? when.date : fields.date;
  const times = seriesScope ? when.times : fields.times;
  const repeating = fields.repeatType !== 'none';

  const patch = (change: Partial<EditorFields>) => setFields((current) => ({ ...current, ...change }));
  const setDate = (value: string) => (seriesScope ? setWhen((w) => ({ ...w, date: value })) : patch({ date: value }));
  const updateTimes = (update: (entries: string[]) => string[]) =>
    seriesScope
      ? setWhen((w) => ({ ...w, times: update(w.times) }))
      : setFields((f) => ({ ...f, times: update(f.times) }));

  const { dragOver, onPaste } = useNoteFiles({
    mode,
    taskId: mode === 'edit' ? state.task.id : undefined,
    noteRef,
    setSaved,
    setPending,
    setNote: (update) => setFields((f) => ({ ...f, note: update(f.note) })),
    showToast,
  });

  useEffect(() => {
    const timer = setTimeout(() => {
      titleRef.current?.focus();
      titleRef.current?.select();
    }, FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);

  useEffect(() => {
    if (!repeatOpen || !scrollRepeat.current) return;
    scrollRepeat.current = false;
    repeatRef.current?.scrollIntoView?.({ behavior: 'smooth', block: 'nearest' });
  }, [repeatOpen]);

  const toggleTime = (index: number) => {
    setRepeatOpen((open) => (openTime === index ? open : false));
    setOpenTime((current) => (current === index ? null : index));
  };
  const removeTime = (index: number) => {
    updateTimes((entries) => removeTimeEntry(entries, index));
    setOpenTime((current) => (current === null || current < index ? current : current === index ? null : current - 1));
  };
  const addTime = () => {
    const index = times.length;
    updateTimes((entries) => [...entries, '']);
    setRepeatOpen(false);
    setOpenTime(index);
  };
  const toggleRepeatBox = () => {
    if (!repeatOpen) {
      setOpenTime(null);
      scrollRepeat.current = true;
    }
    setRepeatOpen(!repeatOpen);
  };

  const runGuarded = async (work: () => Promise<void>) => {
    if (savingRef.current) return;
    savingRef.current = true;
    setSaving(true);
    try {
      await work();
    } catch (error) {
      showToast(translateError(error), 'error');
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  const save = () => {
    if (savingRef.current) return;
    if (!fields.title.trim()) {
      showToast(t('请填写任务标题'), 'error');
      setTitleMissing(true);
      titleRef.current?.focus();
      return;
    }
    if (fields.repeatType === 'weekly' && fields.weekdays.length === 0) {
      showToast(t('每周重复至少选择一个周几'), 'error');
      return;
    }
    void runGuarded(async () => {
      if (state.mode === 'occurrence' && occurrence) {
        // Only what changed is written: an untouched day keeps following its series.
        if (scope === 'instance') {
          const dayFields = occurrenceFields(fields);
          if (!sameJson(dayFields, occurrenceFields(start)))
            await actions.updateOccurrence(occurrence.templateId, occurrence.date, dayFields);
          if (fields.date && fields.date !== start.date)
            await actions.moveOccurrence(occurrence.templateId, occurrence.date, fields.date);
        } else if (seriesChanged(fields, start, when, startWhen)) {
          await actions.update(occurrence.templateId, seriesPatch(fields, start, when, template ?? state.task));
        }
        onSaved(state.task);
      } else if (state.mode === 'edit') {
        onSaved(await actions.update(state.task.id, taskRecord(fields)));
      } else {
        const created = await actions.create(taskRecord(fields));
        const ideaLinks = copyLinks ? linkMaterials : [];
        if (hasPending(pending) || ideaLinks.length > 0)
          await attachPendingToTask(created.id, pending, ideaLinks, showToast);
        onSaved(created);
      }
    });
  };

  const removeOrSkip = () => {
    if (savingRef.current) return;
    if (dayScope && occurrence) {
      void runGuarded(async () => {
        await actions.skipOccurrence(occurrence.templateId, occurrence.date);
        onClose();
      });
      return;
    }
    if (!armed) {
      setArmed(true);
      return;
    }
    const id = occurrence ? occurrence.templateId : state.mode === 'edit' ? state.task.id : null;
    if (!id) return;
    void runGuarded(async () => {
      await actions.remove(id);
      onClose();
    });
  };

  const summary = reminderSummary(fields, date, times, t);
  const showAttachments = mode !== 'occurrence' || saved.length > 0;
  const heading = mode === 'new' ? t('新建任务') : mode === 'occurrence' ? t('编辑循环任务') : t('编辑任务');
  const spanShown = !repeating && !!date && !!fields.endDate && fields.endDate > date;

  return (
    <ModalMask
      className="task-editor-mask"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
      onContextMenu={(event) => event.stopPropagation()}
    >
      <ModalDialog className="task-editor" aria-label={heading} data-testid="task-editor">
        <div className="task-editor-head">
          <h3>{heading}</h3>
          <button type="button" className="task-editor-close" title={t('关闭')} onClick={onClose}>
            ×
          </button>
        </div>

        {mode === 'occurrence' && (
          <div className="task-editor-banner">
            <span className="task-editor-banner-text">
              {`↻ ${t('循环任务 · {freq}一次', { freq: t(FREQUENCY[start.repeatType] ?? '每天') })}`}
            </span>
            <ChoiceGroup className="task-editor-scope" role="radiogroup">
              {(['instance', 'series'] as const).map((value) => (
                <ChoicePill
                  key={value}
                  role="radio"
                  aria-checked={scope === value}
                  on={scope === value}
                  onClick={() => {
                    setScope(value);
                    setOpenTime(null);
                  }}
                >
                  {value === 'instance' ? t('仅此一次') : t('整个循环')}
                </ChoicePill>
              ))}
            </ChoiceGroup>
          </div>
        )}

        <label className="task-editor-label" htmlFor="ed-title">
          {t('任务标题')}
          <span className="task-editor-required">*</span>
        </label>
        <TextInput
          id="ed-title"
          ref={titleRef}
          className={titleMissing ? 'task-editor-title invalid' : 'task-editor-title'}
          data-testid="editor-title"
          value={fields.title}
          maxLength={100}
          placeholder={t('要做什么？')}
          aria-invalid={titleMissing}
          aria-describedby={titleMissing ? 'ed-title-error' : undefined}
          onChange={(event) => {
            patch({ title: event.target.value });
            if (event.target.value.trim()) setTitleMissing(false);
          }}
          onKeyDown={(event) => {
            if (event.key !== 'Enter' || isImeComposing(event)) return;
            event.preventDefault();
            save();
          }}
        />
        {titleMissing && (
          <div id="ed-title-error" className="task-editor-error" role="alert">
            {t('请填写任务标题')}
          </div>
        )}

        <div className="task-editor-quick-row">
          <DatePicker value={date} onChange={setDate} />
          <TimePicker
            value={times[0] ?? ''}
            emptyText="添加提醒时间"
            open={openTime === 0}
            onToggle={() => toggleTime(0)}
            onChange={(time) => updateTimes((entries) => setTimeEntry(entries, 0, time))}
            onClear={() => removeTime(0)}
            onConfirm={() => setOpenTime(null)}
            onDismiss={() => setOpenTime(null)}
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
            on={repeating || repeatOpen}
            title={t('每天/每周/每月重复')}
            disabled={dayScope}
            onClick={toggleRepeatBox}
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
                    onConfirm={() => setOpenTime(null)}
                    onDismiss={() => setOpenTime(null)}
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
                onClick={addTime}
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

        {repeatOpen && !dayScope && (
          <RepeatBox
            ref={repeatRef}
            fields={fields}
            onType={(type) => setFields((f) => withRepeatType(f, type, date))}
            onToggleDay={(day) => setFields((f) => ({ ...f, weekdays: toggleWeekday(f.weekdays, day) }))}
            onMonthday={(day) => patch({ monthday: day })}
          />
        )}

        <div className="task-editor-field">
          <span className="task-editor-label">{t('优先级')}</span>
          <ChoiceGroup>
            {PRIORITIES.map(({ value, label }) => (
              <ChoicePill
                key={value}
                on={fields.priority === value}
                aria-pressed={fields.priority === value}
                onClick={() => patch({ priority: value })}
              >
                <span className={`task-editor-prio-dot p-${value}`} />
                {t(label)}
              </ChoicePill>
            ))}
          </ChoiceGroup>
        </div>
        {fields.priority > 0 && (
          <div className="task-editor-tip">{t('中/高优先级在四象限中归入「重要」一侧，紧急侧由截止日期决定')}</div>
        )}

        <div className="task-editor-field">
          <span className="task-editor-label">{t('归属')}</span>
          <ListFolderPicker
            category={fields.category}
            folderId={fields.folderId}
            dayOnly={dayScope}
            onChange={(category, folderId) => patch({ category, folderId })}
          />
        </div>

        {linkMaterials.length > 0 && (
          <div className="task-editor-field">
            <span className="task-editor-label">{t('灵感')}</span>
            <label className="task-editor-check">
              <input type="checkbox" checked={copyLinks} onChange={(event) => setCopyLinks(event.target.checked)} />
              {t('复制本条灵感所有链接资料为任务附件')}
              {copyLinks && t('（{n} 条）', { n: linkMaterials.length })}
            </label>
          </div>
        )}

        <label className="task-editor-label" htmlFor="ed-note">
          {t('备注')}
        </label>
        <TextArea
          id="ed-note"
          ref={noteRef}
          className={`task-editor-note${dragOver ? ' drag-over' : ''}`}
          data-testid="editor-note"
          rows={3}
          maxLength={500}
          value={fields.note}
          placeholder={t('补充信息，支持粘贴链接或直接拖入文件…')}
          onChange={(event) => patch({ note: event.target.value })}
          onPaste={onPaste}
          data-note-drop=""
        />

        {showAttachments && (
          <TaskAttachmentManager
            taskId={mode === 'edit' ? state.task.id : undefined}
            saved={saved}
            setSaved={setSaved}
            pending={pending}
            setPending={setPending}
            readOnly={mode === 'occurrence'}
            dragOver={dragOver}
          />
        )}
        <div className="task-editor-tip">
          {t('拖入文件 / 粘贴截图自动附加为附件，＋ 链接添加网址，保存后点击即可打开')}
        </div>

        <div className="task-editor-footer">
          <span className="task-editor-footer-left">
            {mode !== 'new' && (
              <Button className={`task-editor-delete${armed && !dayScope ? ' armed' : ''}`} onClick={removeOrSkip}>
                {dayScope
                  ? t('跳过本次')
                  : mode === 'occurrence'
                    ? armed
                      ? t('确认删除整个循环？')
                      : t('删除循环')
                    : armed
                      ? t('确认删除？')
                      : t('删除任务')}
              </Button>
            )}
          </span>
          <Button onClick={onClose}>{t('取消')}</Button>
          <Button variant="primary" data-testid="editor-save" disabled={saving} onClick={save}>
            {t('保存')}
          </Button>
        </div>
        {dayScope && (
          <div className="task-editor-footnote">
            {t('修改仅影响 {d}（{w}）这一次，循环模板和其他次数不变', {
              d: fields.date ? shortDate(fields.date) : t('本次'),
              w: fields.date ? weekdayLabel(fields.date) : '',
            })}
          </div>
        )}
      </ModalDialog>
    </ModalMask>
  );
}
