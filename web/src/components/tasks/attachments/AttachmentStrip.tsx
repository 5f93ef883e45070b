import type { MouseEvent } from 'react';
import { assetUrl } from '../../../bridge';
import { useTranslate } from '../../../i18n';
import { useShowToast, type TaskAttachment } from '../../../model';
import { FileIcon, LinkIcon } from '../../icons';
import { openAttachment } from './attachmentCommands';
import './AttachmentStrip.css';

const THUMBS = 3;

/** A row's attachments in little: a few image thumbnails, one chip for files, one for links. */
export function AttachmentStrip({ attachments }: { attachments: readonly TaskAttachment[] }) {
  const t = useTranslate();
  const showToast = useShowToast();
  if (attachments.length === 0) return null;
  const images = attachments.filter((item) => item.kind === 'image' && item.local_path);
  const files = attachments.filter((item) => item.kind === 'file' || (item.kind === 'image' && !item.local_path));
  const links = attachments.filter((item) => item.kind === 'link');
  const open = (item: TaskAttachment) => (event: MouseEvent) => {
    event.stopPropagation();
    openAttachment(item, showToast);
  };
  const label = (item: TaskAttachment) => t('{name}（点击打开）', { name: item.name });

  return (
    <span className="attachment-strip" data-testid="attachment-strip" onClick={(event) => event.stopPropagation()}>
      {images.slice(0, THUMBS).map((item) => (
        <button key={item.id} type="button" className="attachment-strip-thumb" title={label(item)} onClick={open(item)}>
          <img src={assetUrl('tasks', item.local_path) ?? ''} alt="" />
        </button>
      ))}
      {images.length > THUMBS && <span className="attachment-strip-more">{`+${images.length - THUMBS}`}</span>}
      {files.length > 0 && (
        <button
          type="button"
          className="attachment-strip-chip files"
          title={`${t('{n} 个文件', { n: files.length })} · ${label(files[0])}`}
          aria-label={t('{n} 个文件', { n: files.length })}
          onClick={open(files[0])}
        >
          <FileIcon size={12} />
          {files.length}
        </button>
      )}
      {links.length > 0 && (
        <button
          type="button"
          className="attachment-strip-chip links"
          title={`${t('{n} 个链接', { n: links.length })} · ${links[0].url ?? ''}`}
          aria-label={t('{n} 个链接', { n: links.length })}
          onClick={open(links[0])}
        >
          <LinkIcon size={12} />
          {links.length}
        </button>
      )}
    </span>
  );
}
