import { useEffect, useRef, useState } from 'react';
import { isImeComposing, ModalDialog, ModalMask, TextArea, TextInput } from '../../components';
import { EMPTY_PENDING, TaskAttachmentManager, type PendingAttachments } from '../../components/tasks';
import { useTranslate } from '../../i18n';
import {
  findTask,
  isSeries,
  parseOccurrenceId,
  useTaskStore,
  useToday,
  type Task,
  type TaskAttachment,
} from '../../model';
import type { TaskEditorState } from './editorRequest';
import {
  PRIORITIES,
  readLinkMaterials,
  seriesWhen,
  startFields,
  type EditorFields,
  type OccurrenceScope,
  type SeriesWhen,
} from './editorModel';
import { EditorFooter } from './EditorFooter';
import { EditorScopeBanner } from './EditorScopeBanner';
import { EditorWhenRow } from './EditorWhenRow';
import { ListFolderPicker } from './ListFolderPicker';
import { useEditorSave } from './useEditorSave';
import { useEditorWhen } from './useEditorWhen';
import { useNoteFiles } from './useNoteFiles';
import { ChoiceGroup, ChoicePill } from './ChoicePill';
import './TaskEditor.css';
import { isBlankTitle } from '../../model/titleText';

export interface TaskEditorProps {
  state: TaskEditorState;
  onClose(): void;
  onSaved(task: Task): void;
}

const FOCUS_DELAY_MS = 60;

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
  const titleRef = useRef<HTMLInputElement>(null);
  const noteRef = useRef<HTMLTextAreaElement>(null);
  const repeatRef = useRef<HTMLDivElement>(null);

  const dayScope = mode === 'occurrence' && scope === 'instance';
  const seriesScope = mode === 'occurrence' && scope === 'series';
  const patch = (change: Partial<EditorFields>) => setFields((current) => ({ ...current, ...change }));
  const schedule = useEditorWhen({
    fields,
    setFields,
    when,
    setWhen,
    seriesScope,
    repeatOpenAtStart: mode === 'occurrence' || (mode === 'edit' && isSeries(state.task)),
    repeatRef,
  });
  const { armed, saving, save, removeOrSkip } = useEditorSave({
    state,
    occurrence,
    template,
    scope,
    fields,
    start,
    when,
    startWhen,
    pending,
    ideaLinks: copyLinks ? linkMaterials : [],
    actions,
    showToast,
    t,
    onTitleMissing: () => {
      setTitleMissing(true);
      titleRef.current?.focus();
    },
    onSaved,
    onClose,
  });

  const { dragOver, onPaste } = useNoteFiles({
    mode,
    taskId: mode === 'edit' ? state.task.id : undefined,
    noteRef,
    setSaved,
    setPending,
    setNote: (update) => setFields((f) => ({ ...f, note: update(f.note) })),
    showToast,
  });

  // The title takes the focus once the dialog is up, unless a field of it has
  // been chosen meanwhile: on a busy machine the timer comes late, and taking
  // the focus then (and selecting) would send the typing to the title.
  useEffect(() => {
    const timer = setTimeout(() => {
      const title = titleRef.current;
      if (!title || title.closest('.task-editor')?.contains(document.activeElement)) return;
      title.focus();
      title.select();
    }, FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);

  const showAttachments = mode !== 'occurrence' || saved.length > 0;
  const heading = mode === 'new' ? t('新建任务') : mode === 'occurrence' ? t('编辑循环任务') : t('编辑任务');

  return (
    <ModalMask
      className="task-editor-mask"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
      onContextMenu={(event) => event.stopPropagation()}
    >
      <ModalDialog className="task-editor" aria-label={heading} data-testid="task-editor" ownFocus>
        <div className="task-editor-head">
          <h3>{heading}</h3>
          <button type="button" className="task-editor-close" title={t('关闭')} onClick={onClose}>
            ×
          </button>
        </div>

        {mode === 'occurrence' && (
          <EditorScopeBanner
            repeatType={start.repeatType}
            scope={scope}
            onScope={(value) => {
              setScope(value);
              schedule.closeTime();
            }}
          />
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
            if (!isBlankTitle(event.target.value)) setTitleMissing(false);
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

        <EditorWhenRow
          fields={fields}
          patch={patch}
          setFields={setFields}
          when={schedule}
          repeatRef={repeatRef}
          dayScope={dayScope}
          today={today}
        />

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

        <EditorFooter
          mode={mode}
          dayScope={dayScope}
          armed={armed}
          saving={saving}
          date={fields.date}
          onRemoveOrSkip={removeOrSkip}
          onClose={onClose}
          onSave={save}
        />
      </ModalDialog>
    </ModalMask>
  );
}
