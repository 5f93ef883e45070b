// One shown board: the library's handle once ready, its background and its autosave.
import type { BinaryFileData, DataURL, ExcalidrawImperativeAPI } from '@excalidraw/excalidraw/types';
import type { FileId } from '@excalidraw/excalidraw/element/types';
import { inspirationApi } from '../../bridge';
import { translate } from '../../i18n';
import { canvasDisplayTitle } from '../ideas/libraryEntries';
import type { CanvasRecord } from './canvasOpener';
import {
  buildSceneDocument,
  sceneSignature,
  type Background,
  type SceneElement,
  type StoredScene,
} from './sceneDocument';
import { SceneAutosave, type SaveStatus } from './sceneAutosave';

export type StatusListener = (status: SaveStatus, lastWrite: Date | null) => void;

/** The stored files in the library's form, last used now. */
export function boardFiles(stored: StoredScene): Record<string, BinaryFileData> {
  const now = Date.now();
  return Object.fromEntries(
    Object.entries(stored.files).map(([id, file]) => [
      id,
      {
        id: id as FileId,
        dataURL: file.dataURL as DataURL,
        mimeType: file.mimeType as BinaryFileData['mimeType'],
        created: file.created,
        lastRetrieved: now,
      },
    ]),
  );
}

export class BoardSession {
  api: ExcalidrawImperativeAPI | null = null;
  container: HTMLElement | null = null;
  background: Background;
  readonly autosave: SceneAutosave;

  constructor(canvas: CanvasRecord, stored: StoredScene, onStatus: StatusListener) {
    this.background = stored.background;
    this.autosave = new SceneAutosave({
      signature: () => this.signature(),
      build: () => this.document(),
      write: (json) => inspirationApi.canvasSaveJson(canvas.id, json),
      // Unreadable stored text is kept as a canvas of its own before this one is overwritten.
      beforeFirstWrite: stored.unreadable
        ? async () => {
            const aside = (await inspirationApi.canvasCreate(
              translate('{title}（无法读取的原内容）', { title: canvasDisplayTitle(canvas.title) }),
            )) as { id?: unknown } | null;
            if (typeof aside?.id !== 'string') throw new Error('set-aside failed');
            await inspirationApi.canvasSaveJson(aside.id, canvas.canvas_json);
          }
        : undefined,
      onStatus,
    });
  }

  setBackground(background: Background): void {
    this.background = background;
    this.autosave.schedule();
  }

  setContainer(element: HTMLElement | null): void {
    this.container = element;
  }

  /** Takes the handle; 60 ms later, when still the same, the board as it is counts as stored. */
  ready(api: ExcalidrawImperativeAPI): void {
    this.api = api;
    setTimeout(() => {
      if (this.api === api) this.autosave.markReady();
    }, 60);
  }

  private elements(): SceneElement[] {
    return (this.api?.getSceneElements() ?? []) as unknown as SceneElement[];
  }

  signature(): string | null {
    if (!this.api) return null;
    const state = this.api.getAppState();
    return sceneSignature(this.elements(), { gridSize: state.gridSize, gridStep: state.gridStep }, this.background);
  }

  document(): string {
    if (!this.api) return '{}';
    const state = this.api.getAppState();
    return buildSceneDocument(
      this.elements(),
      { gridSize: state.gridSize, gridStep: state.gridStep },
      this.background,
      this.api.getFiles(),
    );
  }
}
