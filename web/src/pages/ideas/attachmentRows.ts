import { resolveAssetPath } from '../../bridge';
import type { Attachment } from './libraryEntries';

/** The archived copy when there is one, else the original path. */
export function openTarget(attachment: Attachment): string {
  return attachment.local_path
    ? resolveAssetPath('inspiration', attachment.local_path)
    : (attachment.source_path ?? '');
}

export function isOpenable(attachment: Attachment, lost: boolean): boolean {
  return openTarget(attachment) !== '' && (!lost || Boolean(attachment.local_path));
}

/** The ids in order after moving `dragged` to the index of `over`. */
export function moveBefore(ids: readonly string[], dragged: string, over: string): string[] {
  const from = ids.indexOf(dragged);
  const to = ids.indexOf(over);
  if (from < 0 || to < 0 || from === to) return [...ids];
  const next = ids.filter((id) => id !== dragged);
  next.splice(to, 0, dragged);
  return next;
}
