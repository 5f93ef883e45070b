// The scene a canvas stores in `canvas_json`: the board's own elements plus
// the program's background and the image files still in use.

export type Background = 'white' | 'dot' | 'grid';

export interface BoardFile {
  dataURL: string;
  mimeType: string;
  created: number;
}

/** The element fields the page reads; the rest travel untouched. */
export interface SceneElement {
  id: string;
  type: string;
  isDeleted?: boolean;
  versionNonce: number;
  fileId?: string | null;
  [key: string]: unknown;
}

export interface StoredScene {
  elements: SceneElement[];
  files: Record<string, BoardFile>;
  background: Background;
  /** The stored text was not empty and could not be read: it must be set aside before anything overwrites it. */
  unreadable: boolean;
}

export interface GridSettings {
  gridSize: number | null | undefined;
  gridStep: number | null | undefined;
}

const EMPTY: StoredScene = { elements: [], files: {}, background: 'white', unreadable: false };

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isFile(value: unknown): value is BoardFile {
  return isObject(value) && typeof value.dataURL === 'string' && value.dataURL.startsWith('data:');
}

export function readScene(text: string | null | undefined): StoredScene {
  const trimmed = (text ?? '').trim();
  if (trimmed === '' || trimmed === '{}') return { ...EMPTY };
  let doc: unknown;
  try {
    doc = JSON.parse(trimmed);
  } catch {
    return { ...EMPTY, unreadable: true };
  }
  if (!isObject(doc)) return { ...EMPTY, unreadable: true };
  const board = isObject(doc.whiteboard) ? doc.whiteboard : {};
  const background: Background = board.background === 'dot' || board.background === 'grid' ? board.background : 'white';
  const files: Record<string, BoardFile> = {};
  if (isObject(board.files)) {
    for (const [id, file] of Object.entries(board.files)) {
      if (isFile(file)) {
        files[id] = {
          dataURL: file.dataURL,
          mimeType: typeof file.mimeType === 'string' ? file.mimeType : 'image/png',
          created: typeof file.created === 'number' ? file.created : Date.now(),
        };
      }
    }
  }
  const elements = Array.isArray(doc.elements)
    ? (doc.elements.filter(
        (e) => isObject(e) && typeof e.id === 'string' && typeof e.type === 'string',
      ) as SceneElement[])
    : [];
  return { elements, files, background, unreadable: false };
}

/** The board's element-version hash (djb2 over the version nonces), as unsigned decimal. */
export function elementsHash(elements: readonly SceneElement[]): string {
  let hash = 5381;
  for (const element of elements) {
    if (element.isDeleted) continue;
    hash = (Math.imul(hash, 33) + (element.versionNonce | 0)) >>> 0;
  }
  return String(hash >>> 0);
}

const gridText = (value: number | null | undefined) => (value === null || value === undefined ? '' : String(value));

export function sceneSignature(elements: readonly SceneElement[], grid: GridSettings, background: Background): string {
  return [elementsHash(elements), gridText(grid.gridSize), gridText(grid.gridStep), background].join('|');
}

export function buildSceneDocument(
  elements: readonly SceneElement[],
  grid: GridSettings,
  background: Background,
  files: Readonly<Record<string, { dataURL: string; mimeType: string; created: number }>>,
): string {
  const live = elements.filter((element) => !element.isDeleted);
  const usedFiles: Record<string, BoardFile> = {};
  for (const element of live) {
    const id = element.type === 'image' ? element.fileId : null;
    const file = id ? files[id] : undefined;
    if (id && file) usedFiles[id] = { dataURL: file.dataURL, mimeType: file.mimeType, created: file.created };
  }
  return JSON.stringify({
    type: 'excalidraw',
    version: 1,
    source: 'lumbrook',
    elements: live,
    appState: {
      viewBackgroundColor: 'transparent',
      gridSize: grid.gridSize ?? null,
      gridStep: grid.gridStep ?? 5,
    },
    whiteboard: { background, files: usedFiles },
  });
}
