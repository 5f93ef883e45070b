// What the program places on a board besides free drawing: images, file,
// folder and link cards, sticky notes; and what a card does when opened.
import { convertToExcalidrawElements, viewportCoordsToSceneCoords } from '@excalidraw/excalidraw';
import type { ExcalidrawImperativeAPI, BinaryFileData, DataURL } from '@excalidraw/excalidraw/types';
import type { ExcalidrawElement, FileId } from '@excalidraw/excalidraw/element/types';
import type { InspirationApi } from '../../bridge';
import { extensionOf, fitLabel, looksLikeImageName, mimeFromName, stickyColours } from './cardModel';
import { base64Of, prepareImage, readBlobAsDataURL } from './boardImages';
import { fileIcon, folderIcon, linkIcon } from './cardIcons';
import { cardAt, type CardData } from './cardRules';

export type { CardData } from './cardRules';

export interface InsertItem {
  path?: string;
  file?: File;
}

export interface Point {
  x: number;
  y: number;
}

export interface InsertCounts {
  images: number;
  cards: number;
  links: number;
}

type Translate = (text: string, values?: Record<string, unknown>) => string;
type Skeleton = Parameters<typeof convertToExcalidrawElements>[0];
type Api = Pick<InspirationApi, 'readFileBase64' | 'canvasAssetSave' | 'pathIsDir' | 'pickFiles' | 'openTarget'>;

// Icon drawings are shared by every board of the page; a board that lost the file gets it again.
const iconFiles = new Map<string, string>();

const newId = () => crypto.randomUUID();

export function resultToast(counts: InsertCounts, t: Translate): string | null {
  const parts: string[] = [];
  if (counts.images) parts.push(t('{n} 张图片', { n: counts.images }));
  if (counts.cards) parts.push(t('{n} 个文件', { n: counts.cards }));
  if (counts.links) parts.push(t('1 个链接'));
  return parts.length ? t('已插入 {parts}', { parts: parts.join(t('、')) }) : null;
}

export class BoardCards {
  private stickyCount = 0;

  constructor(
    private readonly board: ExcalidrawImperativeAPI,
    private readonly container: () => HTMLElement | null,
    private readonly canvasId: string,
    private readonly api: Api,
    private readonly t: Translate,
    private readonly toast: (message: string, kind?: 'error') => void,
  ) {}

  /** A client position clamped into the board and turned into scene units. */
  scenePoint(clientX: number, clientY: number): Point {
    const rect = this.container()?.getBoundingClientRect();
    const x = rect ? Math.min(Math.max(clientX, rect.left), rect.right) : clientX;
    const y = rect ? Math.min(Math.max(clientY, rect.top), rect.bottom) : clientY;
    const { x: sceneX, y: sceneY } = viewportCoordsToSceneCoords({ clientX: x, clientY: y }, this.board.getAppState());
    return { x: sceneX, y: sceneY };
  }

  centre(): Point {
    const rect = this.container()?.getBoundingClientRect();
    return rect
      ? this.scenePoint(rect.left + rect.width / 2, rect.top + rect.height / 2)
      : this.scenePoint(window.innerWidth / 2, window.innerHeight / 2);
  }

  live(): ExcalidrawElement[] {
    return [...this.board.getSceneElements()];
  }

  append(added: ExcalidrawElement[], select: boolean): void {
    const selected = Object.fromEntries(added.map((element) => [element.id, true as const]));
    this.board.updateScene({
      elements: [...this.live(), ...added],
      ...(select ? { appState: { ...this.board.getAppState(), selectedElementIds: selected } } : {}),
    });
  }

  private addFile(dataURL: string, mimeType: string): FileId {
    const id = newId() as FileId;
    const now = Date.now();
    const file: BinaryFileData = {
      id,
      dataURL: dataURL as DataURL,
      mimeType: mimeType as BinaryFileData['mimeType'],
      created: now,
      lastRetrieved: now,
    };
    this.board.addFiles([file]);
    return id;
  }

  private iconFile(key: string, draw: () => string): FileId {
    const known = iconFiles.get(key);
    if (known && this.board.getFiles()[known]) return known as FileId;
    const id = this.addFile(draw(), 'image/png');
    iconFiles.set(key, id);
    return id;
  }

  /** An icon with its label below, grouped; the card data rides on the icon. */
  makeCard(iconKey: string, draw: () => string, name: string, origin: Point, data: CardData): ExcalidrawElement[] {
    const fileId = this.iconFile(iconKey, draw);
    const group = newId();
    const skeleton = [
      { type: 'image', fileId, x: origin.x + 34, y: origin.y, width: 64, height: 80 },
      { type: 'text', text: fitLabel(name), fontSize: 14, textAlign: 'center', x: origin.x, y: origin.y + 86 },
    ] as unknown as Skeleton;
    const [image, label] = convertToExcalidrawElements(skeleton);
    const centred = { ...label, x: origin.x + (132 - label.width) / 2 };
    return [{ ...image, customData: data }, centred].map((element) => ({ ...element, groupIds: [group] }));
  }

  async addImage(dataURL: string, mimeType: string, point: Point, offset: number, data: CardData) {
    const image = await prepareImage(dataURL, mimeType);
    const fileId = this.addFile(image.dataURL, image.mimeType);
    const scale = Math.min(1, 560 / Math.max(image.width, image.height));
    const width = Math.round(image.width * scale);
    const height = Math.round(image.height * scale);
    const skeleton = [
      {
        type: 'image',
        fileId,
        x: point.x + offset - width / 2,
        y: point.y + offset - height / 2,
        width,
        height,
      },
    ] as unknown as Skeleton;
    return convertToExcalidrawElements(skeleton).map((element) => ({ ...element, customData: data }));
  }

  async insertFiles(items: InsertItem[], point: Point): Promise<InsertCounts> {
    const added: ExcalidrawElement[] = [];
    const counts: InsertCounts = { images: 0, cards: 0, links: 0 };
    for (const [k, item] of items.entries()) {
      const fromPath = item.path ? (item.path.split(/[\\/]/).pop() ?? '') : '';
      const name = item.file?.name || fromPath || this.t('文件');
      const origin = { x: point.x - 66 + 28 * k, y: point.y - 60 + 28 * k };
      const imageCandidate = item.file
        ? item.file.type === '' || item.file.type.startsWith('image/')
        : looksLikeImageName(fromPath);
      if (imageCandidate) {
        try {
          let dataURL: string;
          let mime: string;
          if (item.file) {
            dataURL = await readBlobAsDataURL(item.file);
            mime = item.file.type || mimeFromName(name);
          } else {
            mime = mimeFromName(name);
            dataURL = `data:${mime};base64,${await this.api.readFileBase64(item.path ?? '')}`;
          }
          const data: CardData = item.path ? { kind: 'image', path: item.path, name } : { kind: 'image', name };
          added.push(...(await this.addImage(dataURL, mime, point, 28 * k, data)));
          counts.images++;
          continue;
        } catch {
          // Not an image after all: it becomes a file card.
        }
      }
      const isFolder =
        !!item.path && fromPath !== '' && (await this.api.pathIsDir(item.path).catch(() => false)) === true;
      const extension = isFolder || !name.includes('.') ? '' : extensionOf(name);
      let stored: string | undefined;
      if (!isFolder) {
        try {
          const data = item.file
            ? base64Of(await readBlobAsDataURL(item.file))
            : await this.api.readFileBase64(item.path ?? '');
          stored = await this.api.canvasAssetSave(this.canvasId, name, data);
        } catch {
          stored = undefined;
        }
      }
      const path = stored || item.path;
      const data: CardData = path ? { kind: 'file', path, name } : { kind: 'file', name };
      added.push(
        ...(isFolder
          ? this.makeCard('folder', folderIcon, name, origin, data)
          : this.makeCard(`file:${extension}`, () => fileIcon(extension), name, origin, data)),
      );
      counts.cards++;
    }
    if (added.length) {
      this.append(added, true);
      if (counts.cards && localStorage.getItem('wb.card.hint') === null) {
        localStorage.setItem('wb.card.hint', '1');
        this.toast(this.t('已生成文件卡片，双击即可用系统程序打开'));
      }
    }
    return counts;
  }

  /** Sets the board's elements, keeping the selection. */
  replace(elements: ExcalidrawElement[]): void {
    this.board.updateScene({ elements });
  }

  addLinkCard(url: string, name: string, origin: Point, extra: Partial<CardData> = {}): void {
    const data = { ...extra, kind: 'link', url, name } as CardData;
    this.append(this.makeCard('link', linkIcon, name, origin, data), false);
  }

  async pickFiles(): Promise<InsertCounts | null> {
    const paths = await this.api.pickFiles().catch(() => [] as string[]);
    if (!Array.isArray(paths) || paths.length === 0) return null;
    return this.insertFiles(
      paths.map((path) => ({ path })),
      this.centre(),
    );
  }

  insertSticky(index: number): void {
    const colour = stickyColours[index] ?? stickyColours[0];
    const point = this.centre();
    const u = (this.stickyCount % 6) * 28;
    this.stickyCount++;
    const skeleton = [
      {
        type: 'rectangle',
        x: point.x - 112 + u,
        y: point.y - 84 + u,
        width: 224,
        height: 168,
        backgroundColor: colour.fill,
        strokeColor: colour.stroke,
        fillStyle: 'solid',
        strokeWidth: 1,
        roughness: 1,
        roundness: { type: 3 },
        label: { text: ' ', fontSize: 20, textAlign: 'center', verticalAlign: 'middle' },
      },
    ] as unknown as Skeleton;
    const added = convertToExcalidrawElements(skeleton);
    this.board.updateScene({
      elements: [...this.live(), ...added],
      appState: { ...this.board.getAppState(), selectedElementIds: { [added[0].id]: true } },
    });
    if (localStorage.getItem('wb.sticky.hint') === null) {
      localStorage.setItem('wb.sticky.hint', '1');
      this.toast(this.t('已插入便签，双击即可输入文字'));
    }
  }

  /** The card under a scene point, as a double-click sees it (images are left to the board). */
  cardAt(point: Point): CardData | null {
    return cardAt(this.board.getSceneElements(), point);
  }
}
