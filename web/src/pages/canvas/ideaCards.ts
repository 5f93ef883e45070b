// Ideas and their attachments dragged from the sidebar onto a board, and
// idea cards kept in step when the library changes.
import { convertToExcalidrawElements, newElementWith } from '@excalidraw/excalidraw';
import type { ExcalidrawElement } from '@excalidraw/excalidraw/element/types';
import { errorToText, resolveAssetPath, type Attachment, type Idea, type InspirationApi } from '../../bridge';
import { translateError } from '../../i18n';
import type { BoardCards } from './boardCards';
import { extensionOf, mimeFromName } from './cardModel';
import { fileIcon, folderIcon } from './cardIcons';
import {
  fileCardNotice,
  ideaCardLabel,
  ideaCardName,
  refreshIdeaCards,
  referencedIdeaIds,
  type CardData,
  type CardElement,
} from './cardRules';

type Translate = (text: string, values?: Record<string, unknown>) => string;
type Skeleton = Parameters<typeof convertToExcalidrawElements>[0];
type Api = Pick<InspirationApi, 'readFileBase64' | 'canvasAssetSave' | 'ideaGet'>;
type Toast = (message: string, kind?: 'error') => void;

export class IdeaCards {
  constructor(
    private readonly cards: BoardCards,
    private readonly canvasId: string,
    private readonly api: Api,
    private readonly t: Translate,
    private readonly toast: Toast,
  ) {}

  /** A dashed reference card of an idea, centred at the client position. */
  dropIdea(idea: Idea, clientX: number, clientY: number): void {
    const point = this.cards.scenePoint(clientX, clientY);
    const name = ideaCardName(idea);
    const skeleton = [
      {
        type: 'rectangle',
        x: point.x - 120,
        y: point.y - 86,
        width: 240,
        height: 172,
        backgroundColor: '#F1EDFF',
        strokeColor: '#7A6BD8',
        fillStyle: 'solid',
        strokeWidth: 1.2,
        strokeStyle: 'dashed',
        roughness: 1,
        roundness: { type: 3 },
        label: { text: ideaCardLabel(name), fontSize: 15, textAlign: 'center', verticalAlign: 'middle' },
      },
    ] as unknown as Skeleton;
    const data: CardData = { kind: 'idea', ideaId: idea.id, text: idea.content, name };
    const added = convertToExcalidrawElements(skeleton).map((element) => ({ ...element, customData: data }));
    this.cards.append(added, true);
    if (localStorage.getItem('wb.idea.hint') === null) {
      localStorage.setItem('wb.idea.hint', '1');
      this.toast(this.t('已插入灵感引用卡片，双击卡片可在灵感库中定位原文'));
    } else {
      this.toast(this.t('已插入灵感引用卡片'));
    }
  }

  /** One attachment of an idea as a link card, an image, or a file card with a copy under the canvas. */
  async dropAttachment(idea: Idea, attachment: Attachment, clientX: number, clientY: number): Promise<void> {
    const point = this.cards.scenePoint(clientX, clientY);
    const origin = { x: point.x - 66, y: point.y - 60 };
    const from = { ideaId: idea.id, attachmentId: attachment.id };
    const name = attachment.name;
    if (attachment.kind === 'link' && attachment.url) {
      this.cards.addLinkCard(attachment.url, name, origin, from);
      this.toast(this.t('已插入链接卡片'));
      return;
    }
    const path = attachment.local_path
      ? resolveAssetPath('inspiration', attachment.local_path)
      : (attachment.source_path ?? '');
    if (path && attachment.kind === 'image') {
      try {
        const mime = mimeFromName(path);
        const dataURL = `data:${mime};base64,${await this.api.readFileBase64(path)}`;
        const image = await this.cards.addImage(dataURL, mime, point, 0, { kind: 'image', path, name, ...from });
        this.cards.append(image, false);
        this.toast(this.t('已插入图片'));
        return;
      } catch {
        // Not readable as an image: a file card below.
      }
    }
    if (!path) {
      this.toast(this.t('该附件没有可引用的文件路径'), 'error');
      return;
    }
    let stored = path;
    let readError: string | undefined;
    try {
      const bytes = await this.api.readFileBase64(path).catch((error: unknown) => {
        readError = errorToText(error);
        throw error;
      });
      stored = (await this.api.canvasAssetSave(this.canvasId, name, bytes)) || path;
    } catch {
      // The card points to the attachment itself.
    }
    const extension = name.includes('.') ? extensionOf(name) : '';
    const data: CardData = { kind: 'file', path: stored, name, ...from };
    const card = extension
      ? this.cards.makeCard(`file:${extension}`, () => fileIcon(extension), name, origin, data)
      : this.cards.makeCard('folder', folderIcon, name, origin, data);
    this.cards.append(card, false);
    this.toast(fileCardNotice(this.t, readError, translateError));
  }

  /** Reads the ideas the board's cards refer to and relabels the cards whose idea changed. */
  async refresh(): Promise<void> {
    const ids = referencedIdeaIds(this.cards.live());
    if (ids.length === 0) return;
    const ideas = new Map<string, Idea>();
    await Promise.all(
      ids.map((id) =>
        this.api.ideaGet(id).then(
          (idea) => {
            if (idea && typeof idea.id === 'string') ideas.set(id, idea);
          },
          () => undefined,
        ),
      ),
    );
    const live = this.cards.live();
    const next = refreshIdeaCards(live as unknown as CardElement[], ideas, (element, changes) =>
      newElementWith(element as unknown as ExcalidrawElement, changes as never),
    );
    if (next) this.cards.replace(next as unknown as ExcalidrawElement[]);
  }
}
