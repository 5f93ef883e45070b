import { useRef, useState, type KeyboardEvent } from 'react';
import { inspirationApi } from '../../bridge';
import { translateError, useTranslate } from '../../i18n';
import type { Background } from './sceneDocument';
import type { SaveStatus } from './sceneAutosave';
import type { CanvasRecord } from './canvasOpener';
import { asCanvasRecord } from './canvasOpener';
import { canvasDisplayTitle, canvasEditTitle } from '../ideas';
import './WhiteboardHeader.css';
import { trimTitle } from '../../model/titleText';

export interface WhiteboardHeaderProps {
  canvas: CanvasRecord;
  status: { status: SaveStatus; lastWrite: Date | null };
  background: Background;
  onBackground: (background: Background) => void;
  onRetry: () => void;
  onExport: () => Promise<void>;
  onRenamed: (canvas: CanvasRecord) => void;
  onToast: (message: string, kind?: 'error') => void;
  sideOpen?: boolean;
  onToggleSide?: () => void;
}

const BACKGROUNDS: ReadonlyArray<[Background, string, string]> = [
  ['white', '纯白', '纯白背景'],
  ['dot', '点阵', '点阵草稿纸'],
  ['grid', '网格', '浅网格'],
];

const pad = (n: number) => String(n).padStart(2, '0');

/** The board's header: sidebar button, title with rename, save status, background and export. */
export function WhiteboardHeader(props: WhiteboardHeaderProps) {
  const { canvas, status, background } = props;
  const t = useTranslate();
  const [editing, setEditing] = useState<string | null>(null);
  const [exporting, setExporting] = useState(false);
  const leaving = useRef(false);

  const title = canvasDisplayTitle(canvas.title);
  const commit = (text: string) => {
    if (leaving.current) return;
    leaving.current = true;
    setEditing(null);
    const trimmed = trimTitle(text);
    if (trimmed === canvas.title) return;
    inspirationApi
      .canvasRename(canvas.id, trimmed)
      .then((reply) => props.onRenamed(asCanvasRecord(reply)))
      .catch((error) => props.onToast(t('重命名失败：{err}', { err: translateError(error) }), 'error'));
  };
  const onKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.nativeEvent.isComposing || event.keyCode === 229) return;
    if (event.key === 'Enter') commit(event.currentTarget.value);
    if (event.key === 'Escape') {
      leaving.current = true;
      setEditing(null);
    }
  };

  const statusText =
    status.status === 'saving'
      ? t('保存中…')
      : status.status === 'dirty'
        ? t('自动保存中')
        : status.status === 'error'
          ? t('保存失败 · 点击重试')
          : status.lastWrite
            ? t('已保存 {time}', { time: `${pad(status.lastWrite.getHours())}:${pad(status.lastWrite.getMinutes())}` })
            : t('已保存');

  const exportPng = () => {
    if (exporting) return;
    setExporting(true);
    void props.onExport().finally(() => setExporting(false));
  };

  return (
    <div className="wb-header">
      {props.onToggleSide && (
        <button
          type="button"
          className={`wb-header-button${props.sideOpen ? ' is-active' : ''}`}
          data-testid="whiteboard-side"
          title={props.sideOpen ? t('收起素材侧边栏（Alt+S）') : t('展开素材侧边栏（Alt+S），卡片可拖入白板')}
          onClick={props.onToggleSide}
        >
          {props.sideOpen ? t('收起素材') : t('素材面板')}
        </button>
      )}
      {editing === null ? (
        <span
          className="wb-header-title"
          title={`${title}\n${t('双击重命名画布')}`}
          data-testid="whiteboard-title"
          onDoubleClick={() => {
            leaving.current = false;
            setEditing(canvasEditTitle(canvas.title));
          }}
        >
          {title}
        </span>
      ) : (
        <input
          className="wb-header-title-field"
          maxLength={100}
          autoFocus
          defaultValue={editing}
          onFocus={(event) => event.currentTarget.select()}
          onKeyDown={onKey}
          onBlur={(event) => commit(event.currentTarget.value)}
        />
      )}
      <button
        type="button"
        className={`wb-header-status wb-status-${status.status}`}
        data-testid="whiteboard-status"
        data-status={status.status}
        title={
          status.status === 'error'
            ? t('点击重试保存')
            : t('停手约 1 秒内自动落库；持续绘制也会定期强制保存；关闭窗口 / 退出应用前会先自动保存')
        }
        onClick={() => status.status === 'error' && props.onRetry()}
      >
        {statusText}
      </button>
      <span className="wb-header-spacer" />
      <span className="wb-header-group" role="group" aria-label={t('白板背景')}>
        {BACKGROUNDS.map(([value, label, tip]) => (
          <button
            key={value}
            type="button"
            className={`wb-header-button${background === value ? ' is-active' : ''}`}
            aria-pressed={background === value}
            title={t(tip)}
            onClick={() => props.onBackground(value)}
          >
            {t(label)}
          </button>
        ))}
      </span>
      <button
        type="button"
        className="wb-header-button"
        data-testid="whiteboard-export"
        title={t('导出当前白板为 PNG 图片')}
        onClick={exportPng}
      >
        {t('导出 PNG')}
      </button>
    </div>
  );
}
