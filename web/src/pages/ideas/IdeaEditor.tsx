import { forwardRef, useEffect, useImperativeHandle, useRef, useState, type KeyboardEvent } from 'react';
import { createPortal } from 'react-dom';
import { inspirationApi } from '../../bridge';
import { classNames } from '../../components/classNames';
import { isImeComposing } from '../../components/keys';
import { ModalDialog, ModalMask, useLatest } from '../../components';
import { translateError, useTranslate } from '../../i18n';
import { AttachmentList } from './AttachmentList';
import { ImageViewer } from './ImageViewer';
import { ideaEditTitle, type Attachment, type Idea } from './libraryEntries';
import type { ShowToast } from './toast';
import './IdeaEditor.css';
import { trimTitle } from '../../model/titleText';

export interface IdeaEditorHandle {
  /** Saves unsaved edits; true when nothing is left unsaved. */
  flush(): Promise<boolean>;
}

export interface IdeaEditorProps {
  idea: Idea;
  onToast: ShowToast;
  onClose(): void;
  onUpdated(idea: Idea): void;
}

interface Draft {
  title: string;
  content: string;
  tags: string[];
}

const draftOf = (idea: Idea): Draft => ({ title: ideaEditTitle(idea.title), content: idea.content, tags: idea.tags });

/** The modal editor of one idea: title, content, tags and its attachments. */
export const IdeaEditor = forwardRef<IdeaEditorHandle, IdeaEditorProps>(function IdeaEditor(
  { idea, onToast, onClose, onUpdated },
  ref,
) {
  const t = useTranslate();
  const [draft, setDraft] = useState<Draft>(() => draftOf(idea));
  const [dirty, setDirty] = useState(false);
  const [attachments, setAttachments] = useState<Attachment[]>(idea.attachments);
  const [tagText, setTagText] = useState('');
  const [viewing, setViewing] = useState<string | null>(null);
  const state = useRef({ id: idea.id, draft, dirty });
  state.current = { id: idea.id, draft, dirty };
  const callbacks = useLatest({ onUpdated, onToast });
  const saving = useRef<Promise<boolean> | null>(null);

  // Another idea: the edits of the previous one are stored first, quietly.
  const shownId = useRef(idea.id);
  useEffect(() => {
    if (shownId.current === idea.id) {
      // The same idea reloaded: attachments always follow; the text only while nothing is unsaved,
      // so text appended from elsewhere is not overwritten by a stale copy.
      setAttachments(idea.attachments);
      if (!state.current.dirty) setDraft(draftOf(idea));
      return;
    }
    const previous = { ...state.current };
    shownId.current = idea.id;
    if (previous.dirty) {
      inspirationApi.ideaUpdate(previous.id, previous.draft.title, previous.draft.content, previous.draft.tags).then(
        (saved) => callbacks.current.onUpdated(saved),
        () => undefined,
      );
    }
    setDraft(draftOf(idea));
    setAttachments(idea.attachments);
    setDirty(false);
  }, [idea, callbacks]);

  useEffect(
    () => () => {
      const last = state.current;
      if (!last.dirty) return;
      inspirationApi.ideaUpdate(last.id, last.draft.title, last.draft.content, last.draft.tags).then(
        (saved) => callbacks.current.onUpdated(saved),
        () => undefined,
      );
      state.current = { ...last, dirty: false };
    },
    [callbacks],
  );

  const save = (): Promise<boolean> => {
    if (saving.current) return saving.current;
    const { id, draft: values, dirty: isDirty } = state.current;
    if (!isDirty) return Promise.resolve(true);
    const run = inspirationApi.ideaUpdate(id, values.title, values.content, values.tags).then(
      (saved) => {
        // Edits made while the save ran stay unsaved.
        if (state.current.draft === values) {
          state.current = { ...state.current, dirty: false };
          setDirty(false);
        }
        callbacks.current.onUpdated(saved);
        return true;
      },
      (error: unknown) => {
        callbacks.current.onToast(t('保存失败：{err}', { err: translateError(error) }), 'error');
        return false;
      },
    );
    saving.current = run.finally(() => {
      saving.current = null;
    });
    return saving.current;
  };

  useImperativeHandle(ref, () => ({ flush: save }));

  const close = () => {
    void save().then((ok) => ok && onClose());
  };

  const edit = (change: Partial<Draft>) => {
    setDraft((current) => {
      const next = { ...current, ...change };
      state.current = { ...state.current, draft: next, dirty: true };
      return next;
    });
    setDirty(true);
  };

  const takeTag = () => {
    const tag = trimTitle(tagText);
    if (tag === '') return;
    setTagText('');
    if (!draft.tags.includes(tag)) edit({ tags: [...draft.tags, tag] });
  };

  useEffect(() => {
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key !== 'Escape' || isImeComposing(event)) return;
      // A dialog or menu opened over the editor takes Escape itself.
      if (document.querySelector('[aria-modal="true"]:not([data-idea-editor]), .pm-backdrop')) return;
      event.preventDefault();
      if (viewing !== null) setViewing(null);
      else close();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  });

  const onEditorKey = (event: KeyboardEvent) => {
    if (isImeComposing(event)) return;
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      void save();
    }
  };

  return createPortal(
    <ModalMask data-testid="idea-editor" onMouseDown={(event) => event.target === event.currentTarget && close()}>
      <ModalDialog className="ie-dialog" data-idea-editor={idea.id} onKeyDown={onEditorKey}>
        <div className="ie-head">
          <input
            className="ie-title"
            value={draft.title}
            maxLength={100}
            placeholder={t('未命名灵感')}
            onChange={(event) => edit({ title: event.target.value })}
          />
          <button
            type="button"
            className={classNames('ie-save', dirty && 'dirty')}
            title={t('保存（Ctrl+Enter）')}
            onClick={() => void save()}
          >
            {dirty ? t('保存') : t('已保存')}
          </button>
          <button type="button" className="ie-close" title={t('关闭（Esc）')} onClick={close}>
            ×
          </button>
        </div>
        <textarea
          className="ie-content"
          value={draft.content}
          maxLength={2000}
          placeholder={t('记录一瞬灵感…')}
          onChange={(event) => edit({ content: event.target.value })}
        />
        <div className="ie-tags">
          {draft.tags.map((tag) => (
            <span key={tag} className="ie-tag">
              {tag}
              <button
                type="button"
                title={t('移除标签')}
                onClick={() => edit({ tags: draft.tags.filter((other) => other !== tag) })}
              >
                ×
              </button>
            </span>
          ))}
          <input
            className="ie-tag-input"
            value={tagText}
            maxLength={20}
            placeholder={draft.tags.length === 0 ? t('添加标签，回车确认') : t('加标签…')}
            onChange={(event) => setTagText(event.target.value)}
            onBlur={takeTag}
            onKeyDown={(event) => {
              if (isImeComposing(event)) return;
              if (event.key === 'Enter' && !event.ctrlKey && !event.metaKey) {
                event.preventDefault();
                takeTag();
              } else if (event.key === 'Backspace' && tagText === '' && draft.tags.length > 0) {
                edit({ tags: draft.tags.slice(0, -1) });
              }
            }}
          />
        </div>
        <AttachmentList
          ideaId={idea.id}
          attachments={[...attachments].sort((a, b) => a.position - b.position)}
          onChange={(next) => setAttachments(next.map((attachment, position) => ({ ...attachment, position })))}
          onToast={onToast}
          onView={setViewing}
        />
      </ModalDialog>
      {viewing !== null && <ImageViewer path={viewing} onClose={() => setViewing(null)} />}
    </ModalMask>,
    document.body,
  );
});
