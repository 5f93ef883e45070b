import { useCallback, useEffect, useRef, useState } from 'react';
import { inspirationApi, ownWindow } from '../../bridge';
import { PageFrame } from '../../components';
import { classNames } from '../../components/classNames';
import { translateError, useTranslate } from '../../i18n';
import { IdeaLibraryView } from './IdeaLibraryView';
import { TOAST_MS, canvasDisplayTitle, type CanvasSummary, type Idea } from './libraryEntries';
import type { ToastKind } from './toast';
import { useIdeaDialogs } from './useIdeaDialogs';
import { useIdeaPageTheme } from './useIdeaPageTheme';
import './IdeaLibraryPage.css';

interface Toast {
  message: string;
  kind: ToastKind;
  key: number;
}

function useToast() {
  const [toast, setToast] = useState<Toast | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const show = useCallback((message: string, kind: ToastKind = 'info') => {
    setToast((current) => ({ message, kind, key: (current?.key ?? 0) + 1 }));
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = setTimeout(() => setToast(null), TOAST_MS);
  }, []);
  useEffect(() => () => void (timer.current !== null && clearTimeout(timer.current)), []);
  return { toast, show };
}

/** The idea library window: title bar, the library, its confirmations, the to-task dialog and the toast. */
export function IdeaLibraryPage({ label }: { label: string }) {
  const t = useTranslate();
  useIdeaPageTheme();
  const { toast, show } = useToast();
  const [pinned, setPinned] = useState(false);
  const { requestTask, requestDelete, setConfirm, deleteFailed, dialogs } = useIdeaDialogs(show);

  useEffect(() => {
    inspirationApi.pinState().then(
      (state) => setPinned(Boolean(state)),
      () => undefined,
    );
    return inspirationApi.onExternalAdded(({ count, error }) => {
      if (error !== undefined && error !== null) show(t('添加失败：{err}', { err: translateError(error) }), 'error');
      else show(t('已从资源管理器添加 {n} 个灵感碎片', { n: count }));
    });
  }, [show, t]);

  const togglePin = () => {
    setPinned((state) => !state);
    inspirationApi.togglePin().then(
      (state) => setPinned(Boolean(state)),
      () => undefined,
    );
  };

  const deleteAll = (ideas: Idea[], canvases: CanvasSummary[]) => {
    let reported = false;
    const once = (error: unknown) => {
      if (!reported) deleteFailed(error);
      reported = true;
    };
    for (const idea of ideas) inspirationApi.ideaDelete(idea.id).catch(once);
    for (const canvas of canvases) inspirationApi.canvasDelete(canvas.id).catch(once);
  };

  return (
    <PageFrame window="inspiration-main" label={label} className="ilp-page">
      <div
        className="ilp-titlebar"
        onMouseDown={(event) => {
          if (event.button === 0 && !(event.target as Element).closest('button')) void ownWindow.startDragging();
        }}
      >
        <span className="ilp-title">{t('灵感库')}</span>
        <button
          type="button"
          className={classNames('ilp-tb', pinned && 'on')}
          title={pinned ? t('窗口置顶：已开启（点击取消）') : t('窗口置顶：关闭（点击开启）')}
          onClick={togglePin}
        >
          📌
        </button>
        <button type="button" className="ilp-tb" title={t('最小化窗口')} onClick={() => void ownWindow.minimize()}>
          –
        </button>
        <button
          type="button"
          className="ilp-tb"
          title={t('关闭窗口（隐藏到托盘）')}
          onClick={() => void ownWindow.close()}
        >
          ×
        </button>
      </div>
      <IdeaLibraryView
        onToast={show}
        onTaskRequest={requestTask}
        onDeleteRequest={requestDelete}
        onDeleteCanvasRequest={(canvas) =>
          setConfirm({
            title: t('删除画布'),
            message: t('将删除画布「{title}」，且不可恢复。', { title: canvasDisplayTitle(canvas.title) }),
            onConfirm: () => void inspirationApi.canvasDelete(canvas.id).catch(deleteFailed),
          })
        }
        onDeleteBatchRequest={({ ideas, canvases }) => {
          if (ideas.length + canvases.length === 0) return;
          const [title, message] =
            canvases.length === 0
              ? [
                  t('批量删除灵感'),
                  t('将删除选中的 {n} 条灵感，且不可恢复。已转入的任务不受影响。', { n: ideas.length }),
                ]
              : ideas.length === 0
                ? [t('批量删除画布'), t('将删除选中的 {n} 个画布，且不可恢复。', { n: canvases.length })]
                : [
                    t('批量删除'),
                    t('将删除选中的 {n} 项（素材 {a} · 画布 {b}），且不可恢复。已转入的任务不受影响。', {
                      n: ideas.length + canvases.length,
                      a: ideas.length,
                      b: canvases.length,
                    }),
                  ];
          setConfirm({ title, message, onConfirm: () => deleteAll(ideas, canvases) });
        }}
      />
      {dialogs}
      {toast && (
        <div key={toast.key} className={classNames('ilp-toast', toast.kind)} role="status">
          {toast.message}
        </div>
      )}
    </PageFrame>
  );
}
