import { useRef, useState, type Dispatch, type SetStateAction } from 'react';
import { assetUrl, lumbrook } from '../../../bridge';
import { translateError, useTranslate } from '../../../i18n';
import { useShowToast, type TaskAttachment } from '../../../model';
import { FileIcon, LinkIcon } from '../../icons';
import { isImeComposing } from '../../keys';
import { addFiles, addLink, deleteAttachment, fetchLinkTitle, openAttachment } from './attachmentCommands';
import './TaskAttachmentManager.css';
import {
  isPendingId,
  pendingCount,
  pendingPreviews,
  withoutPending,
  type PendingAttachments,
} from './pendingAttachments';

export interface TaskAttachmentManagerProps {
  /** Given only when a stored task is edited: changes go to the host at once. */
  taskId?: string;
  saved: TaskAttachment[];
  setSaved: Dispatch<SetStateAction<TaskAttachment[]>>;
  pending: PendingAttachments;
  setPending: Dispatch<SetStateAction<PendingAttachments>>;
  readOnly?: boolean;
  /** Files are being dragged over the note field. */
  dragOver?: boolean;
}

/** The editor's attachments: the saved ones, then those waiting for the task to exist. */
export function TaskAttachmentManager({
  taskId,
  saved,
  setSaved,
  pending,
  setPending,
  readOnly = false,
  dragOver = false,
}: TaskAttachmentManagerProps) {
  const t = useTranslate();
  const showToast = useShowToast();
  const [linkOpen, setLinkOpen] = useState(false);
  const [linkText, setLinkText] = useState('');
  const linkInput = useRef<HTMLInputElement>(null);
  const items = [...saved, ...pendingPreviews(pending)];
  const fail = (error: unknown) => showToast(translateError(error), 'error');

  const closeLinkInput = () => {
    setLinkOpen(false);
    setLinkText('');
  };

  const addTypedLink = async () => {
    const url = linkText.trim();
    if (!url) return;
    closeLinkInput();
    if (!taskId) {
      setPending((current) => ({ ...current, links: [...current.links, { url }] }));
      return;
    }
    try {
      const added = await addLink(taskId, url, null);
      setSaved((current) => [...current, added]);
      fetchLinkTitle(added.id, url, (title) =>
        setSaved((current) => current.map((item) => (item.id === added.id ? { ...item, name: title } : item))),
      );
    } catch (error) {
      fail(error);
    }
  };

  const pickFiles = async () => {
    try {
      const paths = await lumbrook.pickFiles();
      if (!Array.isArray(paths) || paths.length === 0) return;
      if (!taskId) {
        setPending((current) => ({ ...current, paths: [...current.paths, ...paths] }));
        return;
      }
      const added = await addFiles(taskId, paths);
      setSaved((current) => [...current, ...added]);
    } catch (error) {
      fail(error);
    }
  };

  const remove = async (item: TaskAttachment) => {
    if (isPendingId(item.id)) {
      setPending((current) => withoutPending(current, item.id));
      return;
    }
    try {
      await deleteAttachment(item.id);
      setSaved((current) => current.filter((candidate) => candidate.id !== item.id));
    } catch (error) {
      fail(error);
    }
  };

  return (
    <div className={`ta-section${dragOver ? ' drag-over' : ''}`} data-testid="attachments">
      <div className="ta-head">
        <span className="ta-count">{t('附件 {n}', { n: saved.length + pendingCount(pending) })}</span>
        {readOnly ? (
          <span className="ta-readonly">{t('（附件属于整个循环）')}</span>
        ) : (
          <span className="ta-buttons">
            <button
              type="button"
              className="ta-add-link"
              onClick={() => {
                if (linkOpen) void addTypedLink();
                else {
                  setLinkOpen(true);
                  setTimeout(() => linkInput.current?.focus(), 0);
                }
              }}
            >
              {linkOpen ? t('确定') : t('＋ 链接')}
            </button>
            <button type="button" className="ta-add-file" onClick={() => void pickFiles()}>
              {t('＋ 文件')}
            </button>
          </span>
        )}
      </div>
      {linkOpen && !readOnly && (
        <input
          ref={linkInput}
          className="ta-link-input"
          value={linkText}
          placeholder={t('粘贴 http(s) 链接后回车')}
          onChange={(event) => setLinkText(event.target.value)}
          onKeyDown={(event) => {
            if (isImeComposing(event)) return;
            if (event.key === 'Enter') {
              event.preventDefault();
              void addTypedLink();
            } else if (event.key === 'Escape') {
              // Closes the input only, not the dialog around it.
              event.preventDefault();
              event.stopPropagation();
              closeLinkInput();
            }
          }}
        />
      )}
      {items.length > 0 && (
        <div className="ta-list">
          {items.map((item) => (
            <AttachmentItem
              key={item.id}
              item={item}
              readOnly={readOnly}
              onOpen={() => openAttachment(item, showToast)}
              onRemove={() => void remove(item)}
            />
          ))}
        </div>
      )}
    </div>
  );
}

function AttachmentItem({
  item,
  readOnly,
  onOpen,
  onRemove,
}: {
  item: TaskAttachment;
  readOnly: boolean;
  onOpen(): void;
  onRemove(): void;
}) {
  const t = useTranslate();
  const pendingBlob = item.id.startsWith('blob:');
  const hover = item.kind === 'link' ? (item.url ?? '') : item.source_path || item.name;
  const openTitle = pendingBlob
    ? t('暂存附件，保存任务后可打开')
    : item.kind === 'link'
      ? t('在浏览器打开')
      : t('{name}（点击打开）', { name: item.source_path || item.name });
  const open = pendingBlob ? undefined : onOpen;
  const thumb = item.kind === 'image' && item.local_path ? assetUrl('tasks', item.local_path) : null;

  return (
    <span className={`ta-item ${item.kind}${pendingBlob ? ' pending' : ''}`} title={hover} data-attachment-id={item.id}>
      <button type="button" className="ta-open" title={openTitle} onClick={open} aria-disabled={pendingBlob}>
        {thumb ? (
          <img className="ta-thumb" src={thumb} alt="" />
        ) : item.kind === 'link' ? (
          <LinkIcon size={14} />
        ) : (
          <FileIcon size={14} />
        )}
        <span className="ta-name">{item.name}</span>
      </button>
      {!readOnly && (
        <button type="button" className="ta-remove" title={t('删除附件')} onClick={onRemove}>
          ×
        </button>
      )}
    </span>
  );
}
