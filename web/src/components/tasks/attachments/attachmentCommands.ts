import { lumbrook, resolveAssetPath } from '../../../bridge';
import { translateError } from '../../../i18n';
import type { ShowToast, TaskAttachment } from '../../../model';
import { trimTitle } from '../../../model/titleText';
import { blobExtension } from './pastedFiles';
import type { PendingAttachments } from './pendingAttachments';

// The task-attachment commands as the pages use them. The host refreshes the
// task list itself ("tasks:updated") after each change.

export interface IdeaLink {
  title: string;
  url: string;
}

export const addFiles = (taskId: string, paths: string[]) => lumbrook.taskAttachmentAddFiles(taskId, paths);

export const addBlob = (taskId: string, name: string, mime: string, base64: string) =>
  lumbrook.taskAttachmentAddBlob(taskId, name, blobExtension(name, mime), base64);

export const addLink = (taskId: string, url: string, title: string | null) =>
  lumbrook.taskAttachmentAddLink(taskId, url, title);

export const deleteAttachment = (attachmentId: string) => lumbrook.taskAttachmentDelete(attachmentId);

/** Asks the host for the page title behind a link; failures stay silent. */
export function fetchLinkTitle(attachmentId: string, url: string, onTitle?: (title: string) => void): void {
  lumbrook.taskAttachmentFetchTitle(attachmentId, url).then(
    (title) => {
      if (typeof title === 'string' && title !== '') onTitle?.(title);
    },
    () => undefined,
  );
}

/** What pressing an attachment opens: the link, the archived copy, else the original file. */
export function attachmentTarget(attachment: TaskAttachment): string {
  if (attachment.kind === 'link') return attachment.url ?? '';
  if (attachment.local_path) {
    if (attachment.local_path.startsWith('data:')) return '';
    return resolveAssetPath('tasks', attachment.local_path);
  }
  return attachment.source_path ?? '';
}

export function openAttachment(attachment: TaskAttachment, showToast: ShowToast): void {
  const target = attachmentTarget(attachment);
  if (!target) return;
  lumbrook.openPath(target).catch((error) => showToast(translateError(error), 'error'));
}

export function openTarget(raw: string, showToast: ShowToast): void {
  lumbrook.openPath(raw).catch((error) => showToast(translateError(error), 'error'));
}

/**
 * Uploads what was gathered for a task that has just been created: files,
 * pasted data, links, then the idea's links. A failing step shows its toast
 * and the next one still runs; title fetches run in the background.
 */
export async function attachPendingToTask(
  taskId: string,
  pending: PendingAttachments,
  ideaLinks: readonly IdeaLink[],
  showToast: ShowToast,
): Promise<void> {
  const step = async (run: () => Promise<unknown>) => {
    try {
      await run();
    } catch (error) {
      showToast(translateError(error), 'error');
    }
  };
  if (pending.paths.length > 0) await step(() => addFiles(taskId, pending.paths));
  for (const blob of pending.blobs) await step(() => addBlob(taskId, blob.name, blob.ext, blob.base64));
  for (const link of pending.links) {
    await step(async () => {
      const added = await addLink(taskId, link.url, null);
      fetchLinkTitle(added.id, link.url);
    });
  }
  for (const link of ideaLinks) {
    const title = trimTitle(link.title);
    await step(async () => {
      const added = await addLink(taskId, link.url, title || null);
      if (!title) fetchLinkTitle(added.id, link.url);
    });
  }
}
