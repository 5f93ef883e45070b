import { lazy, Suspense, useEffect, useRef, useState, type MouseEvent } from 'react';
import { ownWindow } from '../../bridge';
import { PageFrame, isImeComposing } from '../../components';
import { CloseIcon, MaximizeIcon, MinimizeIcon, RestoreIcon } from '../../components/icons';
import { useTranslate } from '../../i18n';
import { IdeaLibraryView, canvasDisplayTitle, useIdeaDialogs, useIdeaPageTheme } from '../ideas';
import { useCanvasWindow } from './useCanvasWindow';
import { useIdeaDrag, type IdeaDropHandles } from './useIdeaDrag';
import './CanvasPage.css';

// The drawing editor is large: its chunk loads only in this window.
const WhiteboardView = lazy(() => import('./WhiteboardView'));

/** The page of the canvas window: its title bar and the whiteboard of the shown canvas. */
export function CanvasPage({ label }: { label: string }) {
  const t = useTranslate();
  const { canvas, saveNowRef, toast, showToast, onRenamed } = useCanvasWindow();
  const [maximized, setMaximized] = useState(false);
  const [sideOpen, setSideOpen] = useState(false);
  const { requestTask, requestDelete, setProposal, dialogs } = useIdeaDialogs(showToast);
  const dropIdeaRef = useRef<IdeaDropHandles['dropIdea'] | null>(null);
  const dropAttachmentRef = useRef<IdeaDropHandles['dropAttachment'] | null>(null);
  const drag = useIdeaDrag(
    () =>
      dropIdeaRef.current && dropAttachmentRef.current
        ? { dropIdea: dropIdeaRef.current, dropAttachment: dropAttachmentRef.current }
        : null,
    { idea: t('灵感'), attachment: t('附件') },
  );
  useIdeaPageTheme();

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!event.altKey || event.ctrlKey || event.metaKey || event.repeat || isImeComposing(event)) return;
      if (event.key !== 's' && event.key !== 'S') return;
      event.preventDefault();
      setSideOpen((open) => !open);
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  useEffect(() => {
    const read = () => void ownWindow.isMaximized().then(setMaximized, () => undefined);
    read();
    return ownWindow.onResized(read);
  }, []);

  const windowTitle = canvas ? `${canvasDisplayTitle(canvas.title)} · ${t('灵感画布')}` : t('灵感画布');
  useEffect(() => {
    void ownWindow.setTitle(windowTitle);
  }, [windowTitle]);

  const onBarDown = (event: MouseEvent) => {
    if (event.button !== 0 || (event.target as HTMLElement).closest('button')) return;
    if (event.detail >= 2) void ownWindow.toggleMaximize();
    else void ownWindow.startDragging();
  };

  return (
    <PageFrame window="inspiration-canvas" label={label} className="canvas-page">
      <div className="canvas-page-bar" onMouseDown={onBarDown}>
        <span className="canvas-page-bar-title">{t('灵感画布')}</span>
        <span className="canvas-page-bar-buttons">
          <button
            type="button"
            title={t('最小化窗口')}
            aria-label={t('最小化窗口')}
            onClick={() => void ownWindow.minimize()}
          >
            <MinimizeIcon />
          </button>
          <button
            type="button"
            title={maximized ? t('还原窗口大小') : t('最大化窗口')}
            aria-label={maximized ? t('还原窗口大小') : t('最大化窗口')}
            onClick={() => void ownWindow.toggleMaximize()}
          >
            {maximized ? <RestoreIcon /> : <MaximizeIcon />}
          </button>
          <button
            type="button"
            title={t('关闭窗口（隐藏到托盘）')}
            aria-label={t('关闭窗口（隐藏到托盘）')}
            onClick={() => void ownWindow.close()}
          >
            <CloseIcon />
          </button>
        </span>
      </div>
      <div className="canvas-page-body">
        {sideOpen && (
          <aside className="canvas-page-side" data-testid="canvas-sidebar">
            <IdeaLibraryView
              variant="panel"
              onToast={showToast}
              onDeleteRequest={requestDelete}
              onTaskRequest={requestTask}
              onIdeaDragStart={(event, idea) => canvas && drag.begin(event, { idea })}
              onAttachmentDragStart={(event, idea, attachment) => canvas && drag.begin(event, { idea, attachment })}
            />
          </aside>
        )}
        <div
          className={`canvas-page-stage${drag.overBoard ? ' is-drop-target' : ''}`}
          data-canvas-id={canvas?.id ?? ''}
        >
          {canvas ? (
            <Suspense fallback={<div className="canvas-page-wait">{t('白板加载中…')}</div>}>
              <WhiteboardView
                key={canvas.id}
                canvas={canvas}
                onToast={showToast}
                saveNowRef={saveNowRef}
                onRenamed={onRenamed}
                onTaskRequest={setProposal}
                dropIdeaRef={dropIdeaRef}
                dropAttachmentRef={dropAttachmentRef}
                sideOpen={sideOpen}
                onToggleSide={() => setSideOpen((open) => !open)}
              />
            </Suspense>
          ) : (
            <div className="canvas-page-wait">{t('正在打开画布…')}</div>
          )}
        </div>
      </div>
      {drag.ghost && (
        <div className="canvas-page-ghost" style={{ left: drag.ghost.x, top: drag.ghost.y }}>
          <span className="canvas-page-ghost-badge">{drag.ghost.badge}</span>
          {drag.ghost.text}
        </div>
      )}
      {dialogs}
      {toast && (
        <div key={toast.serial} className={`canvas-page-toast ${toast.kind}`} role="status" data-testid="toast">
          {toast.text}
        </div>
      )}
    </PageFrame>
  );
}
