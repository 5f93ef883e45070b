import { translate } from '../../../i18n';

const MIME_EXTENSIONS: Record<string, string> = {
  'image/png': 'png',
  'image/jpeg': 'jpg',
  'image/webp': 'webp',
  'image/gif': 'gif',
  'image/bmp': 'bmp',
  'image/svg+xml': 'svg',
  'text/plain': 'txt',
  'text/html': 'html',
  'application/pdf': 'pdf',
};

const SHORT_ALNUM = /^[A-Za-z0-9]{1,8}$/;
const BASE64_CHUNK = 32768;

/** The file extension for a MIME type; "bin" when nothing better is known. */
export function extFromMime(mime: string): string {
  const known = MIME_EXTENSIONS[mime];
  if (known) return known;
  return SHORT_ALNUM.test(mime) ? mime.toLowerCase() : 'bin';
}

/** The extension of a file name (1 to 8 letters or digits after the last dot), lower-cased; null without one. */
export function extensionOfName(name: string): string | null {
  const dot = name.lastIndexOf('.');
  if (dot <= 0) return null;
  const ext = name.slice(dot + 1);
  return SHORT_ALNUM.test(ext) ? ext.toLowerCase() : null;
}

/**
 * The extension a pasted file is stored with: its own when its name has one,
 * so a pasted report.docx stays a .docx instead of becoming an opaque .bin.
 */
export function blobExtension(name: string, mime: string): string {
  return extensionOfName(name) ?? extFromMime(mime);
}

export interface PastedFile {
  name: string;
  mime: string;
  base64: string;
}

async function fileBytes(file: Blob): Promise<Uint8Array> {
  if (typeof file.arrayBuffer === 'function') return new Uint8Array(await file.arrayBuffer());
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(new Uint8Array(reader.result as ArrayBuffer));
    reader.onerror = () => reject(reader.error);
    reader.readAsArrayBuffer(file);
  });
}

/** Standard Base64 of a file, built in chunks so large files do not overflow the argument list. */
export async function fileToBase64(file: Blob): Promise<string> {
  const bytes = await fileBytes(file);
  let binary = '';
  for (let at = 0; at < bytes.length; at += BASE64_CHUNK) {
    binary += String.fromCharCode(...bytes.subarray(at, at + BASE64_CHUNK));
  }
  return btoa(binary);
}

/** A clipboard file with its name (a made-up one when it has none) and its data. */
export async function readPastedFile(file: File): Promise<PastedFile> {
  const mime = file.type || 'application/octet-stream';
  const name = file.name || `${translate('剪贴板文件')}.${extFromMime(mime)}`;
  return { name, mime, base64: await fileToBase64(file) };
}
