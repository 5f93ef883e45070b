import type { KeyboardEvent, MouseEvent } from 'react';
import { useTranslate } from '../../../i18n';
import { useShowToast } from '../../../model';
import { openTarget } from './attachmentCommands';
import { splitNoteLinks } from './noteLinks';
import './TaskNote.css';

const LEADING_CLIP = /^(?:📎|\s)+/u;

/** A note with its links and file references made openable. */
export function TaskNote({ note, prefix = '备注：' }: { note: string; prefix?: string }) {
  const t = useTranslate();
  const showToast = useShowToast();
  // No href: a stray navigation would change the page's route.
  const opener = (raw: string) => ({
    role: 'link',
    tabIndex: 0,
    onClick: (event: MouseEvent) => {
      event.preventDefault();
      event.stopPropagation();
      openTarget(raw, showToast);
    },
    onKeyDown: (event: KeyboardEvent) => {
      if (event.key !== 'Enter') return;
      event.stopPropagation();
      openTarget(raw, showToast);
    },
  });
  return (
    <span className="task-note" data-testid="task-note">
      {prefix && <span className="task-note-prefix">{t(prefix)}</span>}
      {splitNoteLinks(note).map((segment, index) => {
        if (segment.kind === 'text') return <span key={index}>{segment.text}</span>;
        if (segment.kind === 'link') {
          return (
            <a key={index} className="task-note-link" title={segment.text} {...opener(segment.text)}>
              {segment.text}
            </a>
          );
        }
        return (
          <a
            key={index}
            className="task-note-link file"
            title={t('{target}（点击打开）', { target: segment.target })}
            {...opener(segment.target)}
          >
            {`📎${segment.label.replace(LEADING_CLIP, '')}`}
          </a>
        );
      })}
    </span>
  );
}
