import type { TaskAttachment } from '../../../model';

// Attachments gathered for a task that does not exist yet; uploaded once it is created.

export interface PendingBlob {
  name: string;
  /** The MIME type as the clipboard gave it. */
  ext: string;
  base64: string;
}

export interface PendingLink {
  url: string;
  title?: string;
}

export interface PendingAttachments {
  paths: string[];
  blobs: PendingBlob[];
  links: PendingLink[];
}

export const EMPTY_PENDING: PendingAttachments = Object.freeze({
  paths: [],
  blobs: [],
  links: [],
});

export const IMAGE_EXTENSIONS: readonly string[] = ['png', 'jpg', 'jpeg', 'gif', 'webp', 'bmp', 'avif', 'svg', 'ico'];

const PENDING_PREFIXES = ['path:', 'blob:', 'link:'] as const;
type PendingKind = 'paths' | 'blobs' | 'links';
const LIST_OF_PREFIX: Record<(typeof PENDING_PREFIXES)[number], PendingKind> = {
  'path:': 'paths',
  'blob:': 'blobs',
  'link:': 'links',
};

/** The text after the last "\" or "/", or the whole path. */
export function fileNameOf(path: string): string {
  const at = Math.max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
  return at >= 0 ? path.slice(at + 1) : path;
}

export function hasImageExtension(name: string): boolean {
  const dot = name.lastIndexOf('.');
  return dot >= 0 && IMAGE_EXTENSIONS.includes(name.slice(dot + 1).toLowerCase());
}

export const isPendingId = (id: string) => PENDING_PREFIXES.some((prefix) => id.startsWith(prefix));

export const hasPending = (pending: PendingAttachments) =>
  pending.paths.length + pending.blobs.length + pending.links.length > 0;

export const pendingCount = (pending: PendingAttachments) =>
  pending.paths.length + pending.blobs.length + pending.links.length;

function preview(id: string, fields: Partial<TaskAttachment> & Pick<TaskAttachment, 'kind' | 'name'>): TaskAttachment {
  return { id, task_id: '', source_path: null, local_path: null, url: null, position: 0, created_at: '', ...fields };
}

/** Pending items as attachment records, so the list can show them beside the saved ones. */
export function pendingPreviews(pending: PendingAttachments): TaskAttachment[] {
  return [
    ...pending.paths.map((path, index) => {
      const name = fileNameOf(path);
      return preview(`path:${index}`, { kind: hasImageExtension(name) ? 'image' : 'file', name, source_path: path });
    }),
    ...pending.blobs.map((blob, index) =>
      preview(`blob:${index}`, {
        kind: blob.ext.startsWith('image/') || hasImageExtension(blob.name) ? 'image' : 'file',
        name: blob.name,
        local_path: `data:${blob.ext};base64,${blob.base64}`,
      }),
    ),
    ...pending.links.map((link, index) =>
      preview(`link:${index}`, { kind: 'link', name: link.title || link.url, url: link.url }),
    ),
  ];
}

/** The pending lists without the item of that preview id. */
export function withoutPending(pending: PendingAttachments, id: string): PendingAttachments {
  const prefix = PENDING_PREFIXES.find((candidate) => id.startsWith(candidate));
  if (!prefix) return pending;
  const index = Number(id.slice(prefix.length));
  const list = LIST_OF_PREFIX[prefix];
  return { ...pending, [list]: (pending[list] as unknown[]).filter((_, at) => at !== index) };
}
