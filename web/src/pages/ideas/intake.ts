import type { Attachment, Idea, InspirationApi } from '../../bridge';
import { fileToBase64 } from '../../components/tasks/attachments';
import { translate } from '../../i18n';
import { isBlankTitle, trimTitle } from '../../model/titleText';
import {
  attachmentTitleFromPath,
  batchTitle,
  blobExtension,
  compositeTitle,
  isGenericImageName,
  screenshotTitle,
} from './naming';

// Filing of pasted and dropped material into the idea library; the host files
// the files handed over to the program itself.

export const BLOB_LIMIT_BYTES = 32 * 1024 * 1024;

type Api = Pick<
  InspirationApi,
  | 'pathIsDir'
  | 'attachmentAddFiles'
  | 'attachmentAddBlob'
  | 'attachmentAddLink'
  | 'attachmentUpdateName'
  | 'attachmentFetchLinkImage'
  | 'fetchLinkTitle'
  | 'ideaCreate'
  | 'ideaCreateComposite'
  | 'ideaGet'
  | 'ideaUpdate'
>;

export interface IntakeRequest {
  targetId: string | null;
  paths: string[];
  files: File[];
  url: string;
  title: string | null;
}

export type IntakeResult =
  | { kind: 'added'; count: number; link: boolean }
  | { kind: 'created'; idea: Idea }
  | { kind: 'none' }
  | { kind: 'folders' };

/** Uploads browser files in order; files sent before a failure stay attached. */
export async function uploadBlobs(api: Api, ideaId: string, files: readonly File[]): Promise<Attachment[]> {
  const added: Attachment[] = [];
  for (const file of files) {
    if (file.size > BLOB_LIMIT_BYTES)
      throw new Error(`${translate('文件超过 32MB，无法添加：')}${file.name || translate('剪贴板文件')}`);
    const data = await fileToBase64(file);
    const ext = blobExtension(file.name, file.type);
    const name = file.name || `${translate('剪贴板文件')}.${ext}`;
    added.push(await api.attachmentAddBlob(ideaId, name, ext, data));
  }
  return added;
}

/**
 * Gives a link idea (and its attachment) the page's title; silent on every
 * failure. The host sends no store event for a stored preview image, so
 * `onPreview` tells the caller to read the list again.
 */
export async function enrichLinkIdea(
  api: Api,
  ideaId: string,
  url: string,
  provisional: string,
  attachmentId?: string,
  onPreview?: () => void,
): Promise<void> {
  try {
    const fetched = (await api.fetchLinkTitle(url)).trim();
    const idea = await api.ideaGet(ideaId);
    if (idea.title === provisional && fetched !== '' && fetched !== provisional) {
      await api.ideaUpdate(ideaId, fetched, idea.content, idea.tags);
    }
    if (attachmentId !== undefined) {
      await api.attachmentUpdateName(attachmentId, fetched).catch(() => undefined);
      api.attachmentFetchLinkImage(attachmentId).then(
        () => onPreview?.(),
        () => undefined,
      );
    }
  } catch {
    // A page without a title keeps the provisional one.
  }
}

/** The title of a new idea made of browser files alone. */
export function titleForFiles(files: readonly File[]): string {
  if (files.length !== 1) return batchTitle();
  const [file] = files;
  if (file.type.startsWith('image/') && isGenericImageName(file.name)) return screenshotTitle();
  return attachmentTitleFromPath(file.name);
}

export async function intakeMaterials(api: Api, request: IntakeRequest): Promise<IntakeResult> {
  const paths: string[] = [];
  let folders = 0;
  for (const path of request.paths) {
    const isDir = await api.pathIsDir(path).catch(() => false);
    if (isDir) folders += 1;
    else paths.push(path);
  }
  if (paths.length === 0 && request.files.length === 0 && !request.url) {
    return folders > 0 ? { kind: 'folders' } : { kind: 'none' };
  }
  if (request.targetId !== null) {
    if (paths.length > 0) {
      await api.attachmentAddFiles(request.targetId, paths);
      return { kind: 'added', count: paths.length, link: false };
    }
    if (request.files.length > 0) {
      await uploadBlobs(api, request.targetId, request.files);
      return { kind: 'added', count: request.files.length, link: false };
    }
    await api.attachmentAddLink(request.targetId, request.url, request.title);
    return { kind: 'added', count: 1, link: true };
  }
  if (paths.length > 0) {
    return { kind: 'created', idea: await api.ideaCreateComposite(compositeTitle(paths), '', paths) };
  }
  if (request.files.length > 0) {
    const idea = await api.ideaCreate(titleForFiles(request.files), '');
    await uploadBlobs(api, idea.id, request.files);
    return { kind: 'created', idea };
  }
  const provisional = request.title || request.url;
  const idea = await api.ideaCreateComposite(provisional, '', [], [{ url: request.url, title: request.title }]);
  void enrichLinkIdea(api, idea.id, request.url, provisional);
  return { kind: 'created', idea };
}

const WEB_ADDRESS = /^https?:\/\//i;

/** The first http(s) line of a uri-list, else the plain text when it is one such address. */
export function urlFromTransfer(uriList: string, plain: string): string {
  const fromList = uriList
    .split(/\r?\n/)
    .map((line) => line.trim())
    .find((line) => WEB_ADDRESS.test(line));
  if (fromList) return fromList;
  const text = plain.trim();
  return WEB_ADDRESS.test(text) && !/\s/.test(text) ? text : '';
}

export interface PasteMaterial {
  files: File[];
  url: string;
  text: string;
}

/** Files (images first), link and text of a paste. */
export function pasteMaterial(data: DataTransfer): PasteMaterial {
  const files = Array.from(data.files ?? []);
  const images = files.filter((file) => file.type.startsWith('image/'));
  const others = files.filter((file) => !file.type.startsWith('image/'));
  const text = data.getData('text/plain') ?? '';
  return { files: [...images, ...others], url: urlFromTransfer(data.getData('text/uri-list') ?? '', text), text };
}

/** Files a paste into the selected idea; returns how many items were added. */
export async function pasteIntoIdea(
  api: Api,
  ideaId: string,
  paste: PasteMaterial,
  onPreview?: () => void,
): Promise<number> {
  let count = 0;
  if (paste.files.length > 0) count += (await uploadBlobs(api, ideaId, paste.files)).length;
  if (paste.url) {
    const link = await api.attachmentAddLink(ideaId, paste.url, null);
    count += 1;
    void enrichLinkIdea(api, ideaId, paste.url, paste.url, link.id, onPreview);
  } else if (!isBlankTitle(paste.text)) {
    const idea = await api.ideaGet(ideaId);
    const text = trimTitle(paste.text);
    await api.ideaUpdate(ideaId, idea.title, idea.content ? `${idea.content}\n${text}` : text, idea.tags);
    count += 1;
  }
  return count;
}

/** Makes a new idea of a paste; null when there was nothing to make it of. */
export async function pasteAsNewIdea(
  api: Api,
  paste: PasteMaterial,
  titleFromText: (text: string) => string,
): Promise<Idea | null> {
  if (paste.files.length > 0) {
    const title = !isBlankTitle(paste.text) ? titleFromText(paste.text) : titleForFiles(paste.files);
    const idea = await api.ideaCreate(title, paste.text);
    await uploadBlobs(api, idea.id, paste.files);
    return idea;
  }
  if (paste.url) {
    const idea = await api.ideaCreateComposite(paste.url, '', [], [{ url: paste.url }]);
    void enrichLinkIdea(api, idea.id, paste.url, paste.url);
    return idea;
  }
  // A text that draws nothing is no idea; what is kept stays as typed, as in quick capture.
  const text = trimTitle(paste.text);
  if (text === '') return null;
  return api.ideaCreate(titleFromText(text), text);
}
