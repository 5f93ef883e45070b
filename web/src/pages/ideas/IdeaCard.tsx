import { memo, type MouseEvent } from 'react';
import { classNames } from '../../components/classNames';
import { keyStop } from '../../components/keyStop';
import { useTranslate } from '../../i18n';
import { isBlankTitle } from '../../model/titleText';
import { AssetImage } from './AssetImage';
import { cardTime } from './cardTime';
import { MAX_MARKERS, ideaDisplayTitle, type Attachment, type Idea } from './libraryEntries';
import { useIdeaCardMarks } from './libraryStore';
import './IdeaCard.css';

export interface IdeaCardProps {
  idea: Idea;
  onMouseDown(event: MouseEvent, idea: Idea): void;
  onClick(event: MouseEvent, idea: Idea): void;
  onContextMenu(event: MouseEvent, idea: Idea): void;
  /** A press on a marker; it does not reach the card when given. */
  onChipMouseDown?(event: MouseEvent, idea: Idea, attachment: Attachment): void;
  /** A click on a marker of an expanded card. */
  onChipClick?(event: MouseEvent, idea: Idea, attachment: Attachment): void;
}

interface ChipProps {
  attachment: Attachment;
  onMouseDown?(event: MouseEvent): void;
  onClick?(event: MouseEvent): void;
}

function AttachmentChip({ attachment, onMouseDown, onClick }: ChipProps) {
  const handlers = { onMouseDown, onClick };
  if (attachment.kind === 'image' && attachment.local_path) {
    return (
      <span className="ic-chip image" {...handlers}>
        <AssetImage path={attachment.local_path} title={attachment.name} className="ic-thumb" />
      </span>
    );
  }
  if (attachment.kind === 'link') {
    // The preview image the host stored for the link, else a link icon; the title is text only.
    return (
      <span className="ic-chip link" title={attachment.url || attachment.name} {...handlers}>
        {attachment.local_path ? <AssetImage path={attachment.local_path} className="ic-thumb" /> : '🔗'}
      </span>
    );
  }
  return (
    <span className="ic-chip" title={attachment.source_path || attachment.name} {...handlers}>
      📄
    </span>
  );
}

/** One idea of the library: title, time, content, attachment markers. */
export const IdeaCard = memo(function IdeaCard(props: IdeaCardProps) {
  // Redrawn on a change of language: an untitled idea's title follows it.
  useTranslate();
  const { idea, onChipMouseDown, onChipClick } = props;
  const marks = useIdeaCardMarks(idea.id);
  const expanded = marks.expanded;
  const attachments = [...idea.attachments].sort((a, b) => a.position - b.position);
  const shown = expanded ? attachments : attachments.slice(0, MAX_MARKERS);
  const more = attachments.length - shown.length;
  return (
    <div
      className={classNames(
        'ic-card',
        'key-stop',
        expanded && 'expanded',
        marks.flashing && 'flashing',
        marks.selected && 'selected',
        marks.mergeTarget && 'merge-target',
        marks.dropTarget && 'drop-target',
        marks.dragging && 'dragging',
        marks.tickable && 'tickable',
        marks.ticked && 'ticked',
      )}
      data-idea-id={idea.id}
      data-testid="idea-card"
      {...keyStop}
      onMouseDown={(event) => props.onMouseDown(event, idea)}
      onClick={(event) => props.onClick(event, idea)}
      onContextMenu={(event) => props.onContextMenu(event, idea)}
    >
      <div className="ic-head">
        {marks.tickable && <span className="ic-tick">{marks.ticked ? '☑' : '☐'}</span>}
        <span className="ic-title" title={!isBlankTitle(idea.title) ? ideaDisplayTitle(idea.title) : undefined}>
          {ideaDisplayTitle(idea.title)}
        </span>
        <span className="ic-time">{cardTime(idea.created_at)}</span>
      </div>
      {idea.content && <div className="ic-content">{idea.content}</div>}
      {attachments.length > 0 && (
        <div className="ic-chips">
          {shown.map((attachment) => (
            <AttachmentChip
              key={attachment.id}
              attachment={attachment}
              onMouseDown={
                onChipMouseDown &&
                ((event) => {
                  event.stopPropagation();
                  onChipMouseDown(event, idea, attachment);
                })
              }
              onClick={
                onChipClick && expanded
                  ? (event) => {
                      event.stopPropagation();
                      onChipClick(event, idea, attachment);
                    }
                  : undefined
              }
            />
          ))}
          {more > 0 && <span className="ic-more">+{more}</span>}
        </div>
      )}
    </div>
  );
});
