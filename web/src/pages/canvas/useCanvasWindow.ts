import { useCallback, useEffect, useRef, useState } from 'react';
import { inspirationApi, lumbrook } from '../../bridge';
import { translateError, useTranslate } from '../../i18n';
import { asCanvasRecord, createCanvasOpener, type CanvasRecord } from './canvasOpener';

export interface CanvasToast {
  text: string;
  kind: 'info' | 'error';
  serial: number;
}

const TOAST_MS = 2200;

/** The canvas window's state: the shown canvas, opening and switching, the exit handshake and the toast. */
export function useCanvasWindow() {
  const t = useTranslate();
  const [canvas, setCanvas] = useState<CanvasRecord | null>(null);
  const shownId = useRef<string | null>(null);
  const saveNowRef = useRef<(() => Promise<unknown>) | null>(null);
  const [toast, setToast] = useState<CanvasToast | null>(null);

  const showToast = useCallback((text: string, kind?: 'info' | 'error') => {
    setToast((previous) => ({ text, kind: kind ?? 'info', serial: (previous?.serial ?? 0) + 1 }));
  }, []);

  useEffect(() => {
    if (!toast) return undefined;
    const timer = setTimeout(() => setToast(null), TOAST_MS);
    return () => clearTimeout(timer);
  }, [toast]);

  useEffect(() => {
    const open = createCanvasOpener({
      shownId: () => shownId.current,
      saveShown: () => saveNowRef.current?.() ?? Promise.resolve(),
      read: async (id) => asCanvasRecord(await inspirationApi.canvasGet(id)),
      show: (next) => {
        shownId.current = next.id;
        setCanvas(next);
      },
      fail: (kind, error) =>
        showToast(
          kind === 'save'
            ? t('保存失败，未切换画布：{err}', { err: translateError(error) })
            : t('打开失败：{err}', { err: translateError(error) }),
          'error',
        ),
    });

    const openId = (id: unknown) => {
      if (typeof id === 'string' && id !== '') void open(id);
    };
    const stops = [
      inspirationApi.onCanvasOpen(openId),
      inspirationApi.onCanvasFlush(() => {
        const save = saveNowRef.current?.() ?? Promise.resolve();
        void save
          .catch(() => undefined)
          .then(() => lumbrook.canvasFlushAck())
          .catch(() => undefined);
      }),
      inspirationApi.onStoreChanged((kind) => {
        const id = shownId.current;
        if (kind !== 'canvas' || !id) return;
        inspirationApi
          .canvasGet(id)
          .then((reply) => {
            const fresh = asCanvasRecord(reply);
            if (shownId.current === fresh.id) setCanvas((shown) => (shown ? { ...shown, title: fresh.title } : shown));
          })
          .catch(() => undefined);
      }),
    ];
    inspirationApi
      .takePendingCanvas()
      .then(openId)
      .catch(() => undefined);
    return () => stops.forEach((stop) => stop());
  }, [showToast, t]);

  const onRenamed = useCallback((renamed: CanvasRecord) => {
    setCanvas((shown) => (shown && shown.id === renamed.id ? { ...shown, title: renamed.title } : shown));
  }, []);

  return { canvas, saveNowRef, toast, showToast, onRenamed };
}
