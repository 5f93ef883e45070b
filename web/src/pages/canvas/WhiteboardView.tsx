import { useCallback, useEffect, useMemo, useState, type MutableRefObject } from 'react';
import { Excalidraw, MainMenu, restore } from '@excalidraw/excalidraw';
import type { ExcalidrawImperativeAPI } from '@excalidraw/excalidraw/types';
import '@excalidraw/excalidraw/index.css';
import { inspirationApi, resolveAssetPath, type Attachment, type Idea } from '../../bridge';
import { translateError, useTranslate } from '../../i18n';
import { readScene, type Background } from './sceneDocument';
import type { SaveStatus } from './sceneAutosave';
import { BoardSession, boardFiles } from './boardSession';
import { BoardCards, resultToast } from './boardCards';
import { exportBoardPng } from './boardExport';
import { useBoardDrops } from './useBoardDrops';
import { WhiteboardHeader } from './WhiteboardHeader';
import { ToolMenuAdditions } from './ToolMenuAdditions';
import { isSafeEmbed } from './embeds';
import type { CanvasRecord } from './canvasOpener';
import { IdeaCards } from './ideaCards';
import { menuSubject, type CardElement } from './cardRules';
import { boardMenuItems } from './boardMenu';
import { PopupMenu, taskTitleFromText, type PopupItem, type TaskProposal } from '../ideas';
import { copyText } from './clipboardText';
import './WhiteboardView.css';

export interface WhiteboardViewProps {
  canvas: CanvasRecord;
  onToast: (message: string, kind?: 'error') => void;
  saveNowRef: MutableRefObject<(() => Promise<unknown>) | null>;
  onRenamed: (canvas: CanvasRecord) => void;
  onTaskRequest: (proposal: TaskProposal) => void;
  dropIdeaRef: MutableRefObject<((idea: Idea, clientX: number, clientY: number) => void) | null>;
  dropAttachmentRef: MutableRefObject<
    ((idea: Idea, attachment: Attachment, clientX: number, clientY: number) => void) | null
  >;
  sideOpen?: boolean;
  onToggleSide?: () => void;
}

const UI_OPTIONS = {
  canvasActions: {
    loadScene: false,
    saveToActiveFile: false,
    saveAsImage: false,
    export: false as const,
    toggleTheme: false,
    changeViewBackgroundColor: false,
    clearCanvas: true,
  },
  tools: { image: false },
};

/** The board of one canvas: the drawing editor, its autosave, header, cards and drops. */
export default function WhiteboardView(props: WhiteboardViewProps) {
  const { canvas, onToast, saveNowRef, onRenamed, onTaskRequest, dropIdeaRef, dropAttachmentRef } = props;
  const t = useTranslate();
  const [boardElement, setBoardElement] = useState<HTMLElement | null>(null);
  const [menu, setMenu] = useState<{ x: number; y: number; items: PopupItem[] } | null>(null);
  const stored = useMemo(() => readScene(canvas.canvas_json), [canvas.id]); // eslint-disable-line react-hooks/exhaustive-deps
  const [board, setBoard] = useState<ExcalidrawImperativeAPI | null>(null);
  const [background, setBackground] = useState<Background>(stored.background);
  const [status, setStatus] = useState<{ status: SaveStatus; lastWrite: Date | null }>({
    status: 'saved',
    lastWrite: null,
  });
  const [session] = useState(
    () =>
      new BoardSession(canvas, stored, (next, lastWrite) =>
        // The board reports a change on every redraw: an unchanged status must not redraw it again.
        setStatus((shown) =>
          shown.status === next && shown.lastWrite === lastWrite ? shown : { status: next, lastWrite },
        ),
      ),
  );
  const autosave = session.autosave;

  const initialData = useMemo(() => {
    const scene = restore(
      { elements: stored.elements as never, appState: { viewBackgroundColor: 'transparent' }, files: {} },
      null,
      null,
    );
    return { elements: scene.elements, appState: scene.appState, files: boardFiles(stored) };
  }, [stored]);

  useEffect(() => {
    if (stored.unreadable) onToast(t('画布内容无法读取，原内容将另存为副本'), 'error');
  }, [stored]); // eslint-disable-line react-hooks/exhaustive-deps

  useEffect(() => {
    saveNowRef.current = () => autosave.saveNow();
    const flushQuietly = () => {
      if (autosave.known) autosave.saveNow().catch(() => undefined);
    };
    const onVisibility = () => {
      if (document.visibilityState === 'hidden') flushQuietly();
    };
    window.addEventListener('beforeunload', flushQuietly);
    document.addEventListener('visibilitychange', onVisibility);
    return () => {
      window.removeEventListener('beforeunload', flushQuietly);
      document.removeEventListener('visibilitychange', onVisibility);
      if (saveNowRef.current) saveNowRef.current = null;
      autosave.remove();
    };
  }, [autosave, saveNowRef]);

  const onReady = useCallback(
    (api: ExcalidrawImperativeAPI) => {
      session.ready(api);
      setBoard(api);
    },
    [session],
  );

  const onChange = useCallback(() => {
    const api = session.api;
    if (!api) return;
    if (api.getAppState().viewBackgroundColor !== 'transparent') {
      api.updateScene({ appState: { viewBackgroundColor: 'transparent' } });
      return;
    }
    autosave.changed();
  }, [autosave, session]);

  const cards = useMemo(
    () => (board ? new BoardCards(board, () => session.container, canvas.id, inspirationApi, t, onToast) : null),
    [board, session, canvas.id, t, onToast],
  );

  const dropOver = useBoardDrops(cards, t, onToast);

  const ideaCards = useMemo(
    () => (cards ? new IdeaCards(cards, canvas.id, inspirationApi, t, onToast) : null),
    [cards, canvas.id, t, onToast],
  );
  useEffect(() => {
    if (!ideaCards) return undefined;
    dropIdeaRef.current = (idea, x, y) => ideaCards.dropIdea(idea, x, y);
    dropAttachmentRef.current = (idea, attachment, x, y) => void ideaCards.dropAttachment(idea, attachment, x, y);
    const stop = inspirationApi.onStoreChanged((kind) => {
      if (kind !== 'canvas') void ideaCards.refresh();
    });
    return () => {
      stop();
      dropIdeaRef.current = null;
      dropAttachmentRef.current = null;
    };
  }, [ideaCards, dropIdeaRef, dropAttachmentRef]);

  const chooseBackground = (next: Background) => {
    session.setBackground(next);
    setBackground(next);
  };

  const openTarget = (target: string) =>
    inspirationApi
      .openTarget(/^[a-z][a-z0-9+.-]*:\/\//i.test(target) ? target : resolveAssetPath('inspiration', target))
      .catch((error) => onToast(t('打开失败：{err}', { err: translateError(error) }), 'error'));

  const onDoubleClick = (event: React.MouseEvent) => {
    if (!cards) return;
    const data = cards.cardAt(cards.scenePoint(event.clientX, event.clientY));
    if (!data) return;
    event.stopPropagation();
    event.preventDefault();
    if (data.kind === 'idea') void locateIdea(data.ideaId);
    else if (data.kind === 'link') void openTarget(data.url);
    else if (data.kind === 'file' && data.path) void openTarget(data.path);
  };

  const locateIdea = (ideaId: string) =>
    inspirationApi
      .ideaOpenInMain(ideaId)
      .catch((error) => onToast(t('定位失败：{err}', { err: translateError(error) }), 'error'));

  const onContextMenu = (event: React.MouseEvent) => {
    if (!board) return;
    const elements = board.getSceneElements() as unknown as CardElement[];
    const subject = menuSubject(elements, board.getAppState().selectedElementIds);
    const items = subject
      ? boardMenuItems(subject, {
          t,
          locateIdea: (id) => void locateIdea(id),
          open: (target) => void openTarget(target),
          copy: (text, done) =>
            void copyText(text).then(
              () => onToast(done),
              (error) => onToast(translateError(error), 'error'),
            ),
          toTask: (text) =>
            onTaskRequest({ title: taskTitleFromText(text, t('白板任务')), note: text, source: 'whiteboard' }),
          resolve: (kind, path) => resolveAssetPath(kind, path),
        })
      : [];
    if (items.length === 0) return;
    event.preventDefault();
    event.stopPropagation();
    setMenu({ x: event.clientX, y: event.clientY, items });
  };

  const onExport = async () => {
    if (!board) return;
    const message = await exportBoardPng(board, canvas.title, t);
    onToast(message.text, message.kind);
  };

  const onPickFiles = () => {
    void cards?.pickFiles().then((counts) => {
      const text = counts ? resultToast(counts, t) : null;
      if (text) onToast(text);
    });
  };

  return (
    <div className="whiteboard-view">
      <WhiteboardHeader
        canvas={canvas}
        status={status}
        background={background}
        onBackground={chooseBackground}
        onRetry={() => void autosave.saveNow().catch(() => undefined)}
        onExport={onExport}
        onRenamed={onRenamed}
        onToast={onToast}
        sideOpen={props.sideOpen}
        onToggleSide={props.onToggleSide}
      />
      <div
        ref={(element) => {
          session.setContainer(element);
          // React hands a new ref null first on each render: keeping that would flip the
          // menu additions' root and rebuild them under a press, losing its click.
          if (element && element !== boardElement) setBoardElement(element);
        }}
        className={`whiteboard-view-board whiteboard-bg-${background}`}
        data-testid="whiteboard-board"
        onDoubleClickCapture={onDoubleClick}
        onContextMenuCapture={onContextMenu}
      >
        <Excalidraw
          excalidrawAPI={onReady}
          initialData={initialData}
          langCode="zh-CN"
          theme="light"
          handleKeyboardGlobally
          aiEnabled={false}
          validateEmbeddable={isSafeEmbed}
          onChange={onChange}
          UIOptions={UI_OPTIONS}
        >
          <MainMenu>
            <MainMenu.DefaultItems.SearchMenu />
            <MainMenu.Separator />
            <MainMenu.DefaultItems.ClearCanvas />
          </MainMenu>
        </Excalidraw>
        {dropOver && (
          <div className="whiteboard-view-drop" data-testid="whiteboard-drop">
            <span>{t('松开鼠标，插入图片 / 文件 / 链接')}</span>
          </div>
        )}
      </div>
      <ToolMenuAdditions
        root={boardElement}
        onSticky={(index) => cards?.insertSticky(index)}
        onPickFiles={onPickFiles}
      />
      {menu && <PopupMenu x={menu.x} y={menu.y} items={menu.items} onClose={() => setMenu(null)} />}
    </div>
  );
}
