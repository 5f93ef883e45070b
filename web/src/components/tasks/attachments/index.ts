export { TaskAttachmentManager, type TaskAttachmentManagerProps } from './TaskAttachmentManager';
export { AttachmentStrip } from './AttachmentStrip';
export { TaskNote } from './TaskNote';
export { splitNoteLinks, fileReferenceLine, type NoteSegment } from './noteLinks';
export {
  extFromMime,
  extensionOfName,
  blobExtension,
  fileToBase64,
  readPastedFile,
  type PastedFile,
} from './pastedFiles';
export {
  EMPTY_PENDING,
  IMAGE_EXTENSIONS,
  fileNameOf,
  hasImageExtension,
  hasPending,
  isPendingId,
  pendingCount,
  pendingPreviews,
  withoutPending,
  type PendingAttachments,
  type PendingBlob,
  type PendingLink,
} from './pendingAttachments';
export {
  addBlob,
  addFiles,
  addLink,
  attachPendingToTask,
  attachmentTarget,
  deleteAttachment,
  fetchLinkTitle,
  openAttachment,
  openTarget,
  type IdeaLink,
} from './attachmentCommands';
