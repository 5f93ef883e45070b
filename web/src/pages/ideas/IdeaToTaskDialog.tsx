import { useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { inspirationApi } from '../../bridge';
import type { Folder } from '../../bridge';
import { ModalDialog, ModalMask, useEscapeFirst } from '../../components';
import { classNames } from '../../components/classNames';
import { isImeComposing } from '../../components/keys';
import { childFolders, firstLevelFolders, folderTrail, listLabelKey } from '../../components/tasks/folderTree';
import { translateError, useTranslate } from '../../i18n';
import type { ShowToast } from './toast';
import './IdeaToTaskDialog.css';
import { isBlankTitle } from '../../model/titleText';

export interface TaskProposal {
  title: string;
  note: string;
  source: 'idea' | 'whiteboard';
  ideaId?: string;
  attachmentCount?: number;
}

type List = 'work' | 'personal' | 'other';
const LISTS: List[] = ['work', 'personal', 'other'];

export interface IdeaToTaskDialogProps {
  proposal: TaskProposal;
  onDone: ShowToast;
  onCancel(): void;
}

/** Turns an idea, or a piece of whiteboard text, into a task in a chosen list or folder. */
export function IdeaToTaskDialog({ proposal, onDone, onCancel }: IdeaToTaskDialogProps) {
  const t = useTranslate();
  const [title, setTitle] = useState(proposal.title);
  const [list, setList] = useState<List>('work');
  const [folderId, setFolderId] = useState<number | null>(null);
  const [folders, setFolders] = useState<Folder[]>([]);
  const [error, setError] = useState('');
  const [saving, setSaving] = useState(false);
  const titleField = useRef<HTMLInputElement>(null);
  useEscapeFirst(true, onCancel);

  useEffect(() => {
    const load = () =>
      void inspirationApi.taskFolderList().then(
        (list) => setFolders(list as unknown as Folder[]),
        () => undefined,
      );
    load();
    const stop = inspirationApi.onTaskFoldersChanged(load);
    const focus = setTimeout(() => {
      titleField.current?.focus();
      titleField.current?.select();
    }, 30);
    return () => {
      stop();
      clearTimeout(focus);
    };
  }, []);

  // A folder that went away or moved to another list returns the choice to the list's root.
  const found = folderId === null ? undefined : folders.find((candidate) => candidate.id === folderId);
  const folder = found && found.category === list ? found : undefined;
  const chosenId = folder?.id ?? null;

  const label = t(listLabelKey(list));
  const target = folder ? [label, ...folderTrail(folder, folders)].join('/') : t('{label}（清单根）', { label });

  const submit = async () => {
    if (saving) return;
    if (isBlankTitle(title)) {
      setError(t('标题不能为空，请填写任务标题'));
      return;
    }
    setSaving(true);
    const folderArg = chosenId;
    try {
      if (proposal.ideaId) await inspirationApi.ideaToTaskFull(title, proposal.note, list, folderArg, proposal.ideaId);
      else await inspirationApi.textToTask(title, proposal.note, list, folderArg);
      onDone(t('已转为任务 → {target}', { target }), 'info');
    } catch (failure) {
      setSaving(false);
      setError(translateError(failure));
    }
  };

  const folderButton = (entry: Folder, child: boolean) => (
    <button
      key={entry.id}
      type="button"
      className={classNames('tt-folder', child && 'child', entry.id === chosenId && 'on')}
      onClick={() => {
        setList(entry.category as List);
        setFolderId(entry.id);
      }}
    >
      📁 {entry.name}
    </button>
  );

  return createPortal(
    <ModalMask data-testid="to-task-dialog" onMouseDown={(event) => event.target === event.currentTarget && onCancel()}>
      <ModalDialog className="tt-dialog" ownFocus>
        <div className="tt-head">
          <h3>{proposal.source === 'idea' ? t('灵感转为任务') : t('白板文本转为任务')}</h3>
          <button type="button" className="tt-close" title={t('关闭')} onClick={onCancel}>
            ×
          </button>
        </div>
        <label className="tt-label">
          {t('任务标题')} <span className="tt-required">*</span>
        </label>
        <input
          ref={titleField}
          className="tt-title"
          value={title}
          maxLength={100}
          placeholder={t('要做什么？')}
          onChange={(event) => {
            setTitle(event.target.value);
            setError('');
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && !isImeComposing(event)) {
              event.preventDefault();
              void submit();
            }
          }}
        />
        <label className="tt-label">{t('存入清单')}</label>
        <div className="tt-lists" role="radiogroup" aria-label={t('任务清单')}>
          {LISTS.map((key) => (
            <button
              key={key}
              type="button"
              role="radio"
              aria-checked={key === list}
              className={classNames('tt-pill', key === list && 'on')}
              onClick={() => {
                setList(key);
                setFolderId(null);
              }}
            >
              {t(listLabelKey(key))}
            </button>
          ))}
        </div>
        <div className="tt-folders">
          <button
            type="button"
            className={classNames('tt-folder', chosenId === null && 'on')}
            onClick={() => setFolderId(null)}
          >
            {t('{label}（清单根）', { label })}
          </button>
          {firstLevelFolders(folders, list).flatMap((top) => [
            folderButton(top, false),
            ...childFolders(folders, top.id).map((child) => folderButton(child, true)),
          ])}
        </div>
        <label className="tt-label">
          {t('任务备注')} <span className="tt-hint">{t('全文 {n} 字，自动带入', { n: proposal.note.length })}</span>
        </label>
        <div className="tt-note">{proposal.note}</div>
        {(proposal.attachmentCount ?? 0) > 0 && (
          <div className="tt-attachments">📎 {t('附件 {n} 个将一并带入任务', { n: proposal.attachmentCount })}</div>
        )}
        {error && (
          <div className="tt-error" role="alert">
            ⚠ {error}
          </div>
        )}
        <div className="tt-foot">
          <span className="tt-target" title={t('任务将存入该位置')}>
            {target}
          </span>
          <button type="button" className="tt-cancel" disabled={saving} onClick={onCancel}>
            {t('取消')}
          </button>
          <button type="button" className="tt-submit" disabled={saving} onClick={() => void submit()}>
            {saving ? t('保存中…') : t('创建任务')}
          </button>
        </div>
      </ModalDialog>
    </ModalMask>,
    document.body,
  );
}
