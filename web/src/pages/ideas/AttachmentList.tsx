import { useEffect, useRef, useState, type PointerEvent } from 'react';
import { inspirationApi } from '../../bridge';
import { useLatest } from '../../components';
import { classNames } from '../../components/classNames';
import { translateError, useTranslate } from '../../i18n';
import { AssetImage } from './AssetImage';
import { isOpenable, moveBefore, openTarget } from './attachmentRows';
import type { Attachment } from './libraryEntries';
import type { ToastKind } from './toast';
import './AttachmentList.css';

export interface AttachmentListProps {
  ideaId: string;
  attachments: Attachment[];
  onChange(next: Attachment[]): void;
  onToast(message: string, kind?: ToastKind): void;
  onView(path: string): void;
}

/** Which attachments' original files are gone; only the newest check counts. */
function useLostFiles(attachments: Attachment[]): Set<string> {
  const [answer, setAnswer] = useState<{ key: string; lost: Set<string> }>({ key: '', lost: new Set() });
  const check = useRef(0);
  const withSource = attachments.filter((attachment) => attachment.source_path);
  const key = withSource.map((attachment) => `${attachment.id}\t${attachment.source_path}`).join('\n');
  const latest = useLatest(withSource);
  useEffect(() => {
    const mine = ++check.current;
    const asked = latest.current;
    if (asked.length === 0) return;
    inspirationApi.checkPaths(asked.map((attachment) => attachment.source_path!)).then(
      (exists) => {
        if (mine !== check.current) return;
        setAnswer({
          key,
          lost: new Set(asked.filter((_, i) => exists[i] === false).map((attachment) => attachment.id)),
        });
      },
      () => undefined,
    );
  }, [key, latest]);
  // Until the check of these paths answers, the previous answer still holds for the rows it knew.
  return answer.lost;
}

/** The editor's attachments: open, reveal, relink, delete, add and reorder by dragging. */
export function AttachmentList({ ideaId, attachments, onChange, onToast, onView }: AttachmentListProps) {
  const t = useTranslate();
  const lost = useLostFiles(attachments);
  const drag = useRef<{ id: string; moved: boolean } | null>(null);
  const latest = useLatest(attachments);

  const open = (target: string) =>
    inspirationApi
      .openTarget(target)
      .catch((error) => onToast(t('打开失败：{err}', { err: translateError(error) }), 'error'));
  const reveal = (path: string) =>
    inspirationApi
      .revealInExplorer(path)
      .catch((error) => onToast(t('定位失败：{err}', { err: translateError(error) }), 'error'));

  const remove = (attachment: Attachment) => {
    onChange(attachments.filter((other) => other.id !== attachment.id));
    inspirationApi.attachmentDelete(attachment.id).catch((error) => {
      onToast(t('删除失败：{err}', { err: translateError(error) }), 'error');
      inspirationApi.ideaGet(ideaId).then(
        (idea) => onChange(idea.attachments),
        () => undefined,
      );
    });
  };

  const add = async () => {
    try {
      const paths = await inspirationApi.pickFiles();
      if (paths.length === 0) return;
      const added = await inspirationApi.attachmentAddFiles(ideaId, paths);
      onChange([...latest.current, ...added]);
      onToast(t('已添加 {n} 个附件', { n: added.length }));
    } catch (error) {
      onToast(t('添加失败：{err}', { err: translateError(error) }), 'error');
    }
  };

  const relink = async (attachment: Attachment) => {
    try {
      const paths = await inspirationApi.pickFiles();
      if (paths.length === 0) return;
      const updated = await inspirationApi.attachmentRelink(attachment.id, paths[0]);
      onChange(latest.current.map((other) => (other.id === attachment.id ? updated : other)));
      onToast(t('已重新关联文件'));
    } catch (error) {
      onToast(t('重新关联失败：{err}', { err: translateError(error) }), 'error');
    }
  };

  const onHandleDown = (event: PointerEvent<HTMLElement>, attachment: Attachment) => {
    if (event.button !== 0) return;
    event.currentTarget.setPointerCapture?.(event.pointerId);
    drag.current = { id: attachment.id, moved: false };
  };
  const onHandleMove = (event: PointerEvent<HTMLElement>) => {
    const current = drag.current;
    if (!current) return;
    const row = document.elementFromPoint(event.clientX, event.clientY)?.closest<HTMLElement>('[data-att-id]');
    const over = row?.dataset.attId;
    if (!over || over === current.id) return;
    const ids = moveBefore(
      latest.current.map((attachment) => attachment.id),
      current.id,
      over,
    );
    const byId = new Map(latest.current.map((attachment) => [attachment.id, attachment]));
    current.moved = true;
    onChange(ids.map((id) => byId.get(id)!));
  };
  const onHandleUp = () => {
    const current = drag.current;
    drag.current = null;
    if (!current?.moved) return;
    inspirationApi
      .attachmentReorder(
        ideaId,
        latest.current.map((attachment) => attachment.id),
      )
      .catch((error) => onToast(t('排序保存失败：{err}', { err: translateError(error) }), 'error'));
  };

  return (
    <div className="al-list">
      <div className="al-head">
        <span>{t('附件 {n}', { n: attachments.length })}</span>
        <button type="button" className="al-add" onClick={() => void add()}>
          {t('＋ 添加文件')}
        </button>
      </div>
      {attachments.length === 0 && <div className="al-empty">{t('还没有附件。拖拽 / 粘贴素材到选中卡片即可追加')}</div>}
      {attachments.map((attachment, index) => {
        const isLost = lost.has(attachment.id);
        const target = openTarget(attachment);
        const openable = isOpenable(attachment, isLost);
        const isLink = attachment.kind === 'link';
        const url = attachment.url ?? '';
        const sourceAlive = Boolean(attachment.source_path) && !isLost;
        return (
          <div key={attachment.id} className={classNames('al-row', isLost && 'lost')} data-att-id={attachment.id}>
            <span
              className="al-handle"
              title={t('拖拽排序')}
              onPointerDown={(event) => onHandleDown(event, attachment)}
              onPointerMove={onHandleMove}
              onPointerUp={onHandleUp}
              onPointerCancel={onHandleUp}
            >
              ⋮⋮
            </span>
            {attachment.kind === 'image' && attachment.local_path ? (
              <button
                type="button"
                className="al-thumb"
                title={t('点击放大预览')}
                onClick={() => onView(attachment.local_path!)}
              >
                <AssetImage path={attachment.local_path} className="al-thumb-img" />
              </button>
            ) : (
              <button
                type="button"
                className="al-icon"
                title={isLink ? t('在浏览器打开') : openable ? target : undefined}
                onClick={() => (isLink ? void open(url) : openable && void open(target))}
              >
                {isLink ? '🔗' : attachment.kind === 'image' ? '🖼' : '📄'}
              </button>
            )}
            <div className="al-text">
              {isLink ? (
                <button type="button" className="al-name link" title={t('在浏览器打开')} onClick={() => void open(url)}>
                  {attachment.name}
                </button>
              ) : openable ? (
                <button type="button" className="al-name link" title={target} onClick={() => void open(target)}>
                  {attachment.name}
                </button>
              ) : (
                <span className="al-name" title={attachment.source_path || attachment.name}>
                  {attachment.name}
                </span>
              )}
              <span className="al-sub">
                {isLink ? url : isLost ? t('原始文件丢失') : attachment.source_path || t('存档副本')}
              </span>
            </div>
            <div className="al-actions">
              {isLost && (
                <button type="button" className="al-act warn" onClick={() => void relink(attachment)}>
                  {t('重新关联')}
                </button>
              )}
              {openable && (
                <button
                  type="button"
                  className="al-act"
                  title={sourceAlive ? t('打开原文件') : t('打开存档副本')}
                  onClick={() => void open(target)}
                >
                  {t('打开')}
                </button>
              )}
              {sourceAlive && (
                <button
                  type="button"
                  className="al-act"
                  title={t('在资源管理器中定位')}
                  onClick={() => void reveal(attachment.source_path!)}
                >
                  {t('定位')}
                </button>
              )}
              <button type="button" className="al-act danger" title={t('删除附件')} onClick={() => remove(attachment)}>
                ×
              </button>
            </div>
            <span className="al-pos">{index + 1}</span>
          </div>
        );
      })}
    </div>
  );
}
