// Pure rules of the board's cards: label fitting, MIME types and colours.

export const IMAGE_MIME_BY_EXTENSION: Readonly<Record<string, string>> = {
  png: 'image/png',
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  gif: 'image/gif',
  webp: 'image/webp',
  bmp: 'image/bmp',
  svg: 'image/svg+xml',
  avif: 'image/avif',
  ico: 'image/x-icon',
  cur: 'image/x-icon',
};

export function extensionOf(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
}

export function mimeFromName(name: string): string {
  return IMAGE_MIME_BY_EXTENSION[extensionOf(name)] ?? 'image/png';
}

/** Worth trying as an image: no extension, or one of the image extensions. */
export function looksLikeImageName(name: string): boolean {
  const extension = name.includes('.') ? extensionOf(name) : '';
  return extension === '' || extension in IMAGE_MIME_BY_EXTENSION;
}

const FILE_COLOURS: ReadonlyArray<[string, string]> = [
  ['pdf', '#E5484D'],
  ['doc docx odt rtf wps', '#2B7CD3'],
  ['xls xlsx csv ods et', '#217346'],
  ['ppt pptx odp dps', '#D24726'],
  ['png jpg jpeg gif webp bmp svg avif ico psd ai', '#0E92B3'],
  ['zip rar 7z tar gz bz2', '#F0A232'],
  ['mp4 mkv avi mov wmv flv webm', '#7C5CD9'],
  ['mp3 wav flac aac ogg m4a wma', '#EC4899'],
  ['html htm css js mjs ts tsx jsx vue json xml', '#0E9F6E'],
  ['py ipynb', '#3572A5'],
  ['java jar kt scala', '#E76F00'],
  ['c h cpp hpp cc cs go rs rb php swift', '#615CED'],
  ['txt md log ini conf', '#64748B'],
  ['exe msi bat cmd ps1 sh apk dll', '#5C6670'],
  ['dwg dxf', '#C2410C'],
];
const COLOUR_BY_EXTENSION = new Map(
  FILE_COLOURS.flatMap(([extensions, colour]) => extensions.split(' ').map((e) => [e, colour] as const)),
);

export function fileCardColour(extension: string): string {
  return COLOUR_BY_EXTENSION.get(extension.toLowerCase()) ?? '#64748B';
}

export interface StickyColour {
  name: string;
  fill: string;
  stroke: string;
}

export const stickyColours: readonly StickyColour[] = [
  { name: '柠檬黄', fill: '#FFEC8C', stroke: '#D9A514' },
  { name: '落日橙', fill: '#FFD9A8', stroke: '#D98A2B' },
  { name: '樱花粉', fill: '#FFC9DC', stroke: '#D9648F' },
  { name: '薄荷绿', fill: '#CDEFB9', stroke: '#5FA543' },
  { name: '天空蓝', fill: '#BDE3FF', stroke: '#3E96D9' },
  { name: '丁香紫', fill: '#DCCFFF', stroke: '#8464D9' },
];

const charWidth = (ch: string) => (ch.charCodeAt(0) > 11903 ? 1 : 0.55);

/** Breaks a name into at most `lines` lines of about `budget` wide characters, ending in "…" when cut. */
export function fitLabel(text: string, budget = 9, lines = 2): string {
  let rest = [...text];
  const out: string[][] = [];
  while (rest.length > 0 && out.length < lines) {
    const line: string[] = [];
    let width = 0;
    for (const ch of rest) {
      if (line.length > 0 && width + charWidth(ch) > budget) break;
      line.push(ch);
      width += charWidth(ch);
    }
    out.push(line);
    rest = rest.slice(line.length);
  }
  if (rest.length > 0 && out.length > 0) {
    const last = out[out.length - 1];
    let width = last.reduce((sum, ch) => sum + charWidth(ch), 0);
    while (last.length > 0 && width + 1 > budget) width -= charWidth(last.pop() as string);
    last.push('…');
  }
  return out.map((line) => line.join('')).join('\n');
}

export interface ShrinkPlan {
  width: number;
  height: number;
}

export const SHRINK_LIMIT_PX = 2048;
export const SHRINK_LIMIT_CHARS = 1_500_000;

/** The size to redraw an image at, or null when it stays as it is. */
export function shrinkPlan(width: number, height: number, dataUrlLength: number): ShrinkPlan | null {
  const longer = Math.max(width, height);
  if (longer <= SHRINK_LIMIT_PX && dataUrlLength <= SHRINK_LIMIT_CHARS) return null;
  const factor = Math.min(1, SHRINK_LIMIT_PX / longer);
  return { width: Math.max(1, Math.round(width * factor)), height: Math.max(1, Math.round(height * factor)) };
}

/**
 * The encoder output to keep: the canvas may hand back another type than asked
 * (WebKitGTK has no WebP encoder and answers PNG), so the type is read from the
 * address itself; a PNG fallback of an opaque image is retried as JPEG.
 */
export function encodedMime(dataUrl: string): string {
  const match = /^data:([^;,]+)[;,]/.exec(dataUrl);
  return match ? match[1].toLowerCase() : '';
}
