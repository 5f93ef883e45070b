import * as board_lib from '@excalidraw/excalidraw';
import type { ExcalidrawImperativeAPI } from '@excalidraw/excalidraw/types';
import { inspirationApi } from '../../bridge';
import { translateError } from '../../i18n';
import { base64Of, readBlobAsDataURL } from './boardImages';
import { canvasDisplayTitle } from '../ideas';

type Translate = (text: string, values?: Record<string, unknown>) => string;

const EXPORT_MARGIN = 28;

// The library's export types live in a package of its own that the typings cannot resolve.
type ExportToBlob = (options: {
  elements: unknown;
  appState: unknown;
  files: unknown;
  exportPadding: number;
  mimeType: string;
}) => Promise<Blob>;
const exportToBlob = (board_lib as unknown as { exportToBlob: ExportToBlob }).exportToBlob;

/** Exports the board's drawing as a PNG through the host's save dialog; answers the toast to show. */
export async function exportBoardPng(
  board: ExcalidrawImperativeAPI,
  title: string,
  t: Translate,
): Promise<{ text: string; kind?: 'error' }> {
  const elements = board.getSceneElements();
  if (elements.length === 0) return { text: t('白板为空，暂无可导出的内容'), kind: 'error' };
  try {
    const blob = await exportToBlob({
      elements,
      appState: {
        ...board.getAppState(),
        exportBackground: true,
        exportWithDarkMode: false,
        viewBackgroundColor: '#ffffff',
      },
      files: board.getFiles(),
      exportPadding: EXPORT_MARGIN,
      mimeType: 'image/png',
    });
    let data: string;
    try {
      data = base64Of(await readBlobAsDataURL(blob));
    } catch {
      throw new Error(t('图片编码失败'));
    }
    const fileName = canvasDisplayTitle(title) || t('白板');
    const saved = await inspirationApi.canvasExportPng(fileName, data);
    return saved ? { text: t('已导出 PNG') } : { text: t('已取消导出') };
  } catch (error) {
    return { text: t('导出失败：{err}', { err: translateError(error) }), kind: 'error' };
  }
}
