import { useState } from 'react';
import type { Attachment, Idea } from '../../bridge';
import { usePointerDrag, type DragPoint } from '../../components';
import { isBlankTitle } from '../../model/titleText';
import { ideaDisplayTitle, truncateChars } from '../ideas';

/** What a press on the sidebar carries: an idea, or one of its attachments. */
export interface IdeaDragPayload {
  idea: Idea;
  attachment?: Attachment;
}

export interface IdeaGhost {
  x: number;
  y: number;
  badge: string;
  text: string;
}

export interface IdeaDropHandles {
  dropIdea(idea: Idea, x: number, y: number): void;
  dropAttachment(idea: Idea, attachment: Attachment, x: number, y: number): void;
}

const DRAG_THRESHOLD = 6;

function boardRect(): DOMRect | null {
  return document.querySelector('[data-testid="whiteboard-board"]')?.getBoundingClientRect() ?? null;
}

const inside = (rect: DOMRect | null, point: DragPoint) =>
  !!rect && point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;

export function ghostText(payload: IdeaDragPayload): string {
  if (payload.attachment) return payload.attachment.name;
  const source = !isBlankTitle(payload.idea.title) ? ideaDisplayTitle(payload.idea.title) : payload.idea.content;
  return truncateChars((source.split('\n')[0] ?? '').trim(), 30);
}

/**
 * Dragging an idea or an attachment from the sidebar onto the board: a ghost
 * follows the pointer, the board shows it takes the drop, and a release on the
 * board hands the item to the board at that point.
 */
export function useIdeaDrag(handles: () => IdeaDropHandles | null, badges: { idea: string; attachment: string }) {
  const [ghost, setGhost] = useState<IdeaGhost | null>(null);
  const [overBoard, setOverBoard] = useState(false);

  const follow = (payload: IdeaDragPayload, point: DragPoint) => {
    setGhost({
      x: point.x + 12,
      y: point.y + 10,
      badge: payload.attachment ? badges.attachment : badges.idea,
      text: ghostText(payload),
    });
    setOverBoard(inside(boardRect(), point));
  };
  const clear = () => {
    document.body.classList.remove('canvas-page-dragging');
    setGhost(null);
    setOverBoard(false);
  };

  const drag = usePointerDrag<IdeaDragPayload>(
    {
      onStart(payload, point) {
        document.body.classList.add('canvas-page-dragging');
        follow(payload, point);
      },
      onMove: follow,
      onDrop(payload, point) {
        clear();
        const target = handles();
        if (!target || !inside(boardRect(), point)) return;
        if (payload.attachment) target.dropAttachment(payload.idea, payload.attachment, point.x, point.y);
        else target.dropIdea(payload.idea, point.x, point.y);
      },
      onCancel: clear,
    },
    DRAG_THRESHOLD,
  );

  return { ghost, overBoard, begin: drag.begin };
}
