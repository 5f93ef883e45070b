import { memo, useEffect, useRef, type MouseEvent } from 'react';
import { classNames } from '../../components/classNames';
import { isImeComposing } from '../../components/keys';
import { keyStop } from '../../components/keyStop';
import { useTranslate } from '../../i18n';
import { cardTime } from './cardTime';
import { canvasDisplayTitle, canvasEditTitle, type CanvasSummary } from './libraryEntries';
import { useCanvasCardMarks } from './libraryStore';
import './CanvasCard.css';

export interface CanvasCardProps {
  canvas: CanvasSummary;
  onClick(canvas: CanvasSummary): void;
  onContextMenu(event: MouseEvent, canvas: CanvasSummary): void;
  onRename(canvas: CanvasSummary, value: string | null): void;
}

/** One whiteboard canvas of the library; renamed in place. */
export const CanvasCard = memo(function CanvasCard({ canvas, onClick, onContextMenu, onRename }: CanvasCardProps) {
  const t = useTranslate();
  const { tickable, ticked, renaming } = useCanvasCardMarks(canvas.id);
  const field = useRef<HTMLInputElement>(null);
  const done = useRef(false);
  useEffect(() => {
    if (!renaming) return;
    done.current = false;
    field.current?.focus();
    field.current?.select();
  }, [renaming]);
  const finish = (value: string | null) => {
    if (done.current) return;
    done.current = true;
    onRename(canvas, value);
  };
  const title = canvasDisplayTitle(canvas.title);
  return (
    <div
      className={classNames('cc-card', 'key-stop', tickable && 'tickable', ticked && 'ticked')}
      data-canvas-id={canvas.id}
      data-testid="canvas-card"
      {...keyStop}
      onClick={() => !renaming && onClick(canvas)}
      onContextMenu={(event) => onContextMenu(event, canvas)}
    >
      <div className="cc-head">
        {tickable && <span className="cc-tick">{ticked ? '☑' : '☐'}</span>}
        <span className="cc-icon">✏️</span>
        {renaming ? (
          <input
            ref={field}
            className="cc-rename"
            maxLength={100}
            defaultValue={canvasEditTitle(canvas.title)}
            onClick={(event) => event.stopPropagation()}
            onBlur={(event) => finish(event.target.value)}
            onKeyDown={(event) => {
              if (isImeComposing(event)) return;
              if (event.key === 'Enter') finish(event.currentTarget.value);
              else if (event.key === 'Escape') {
                event.stopPropagation();
                finish(null);
              }
            }}
          />
        ) : (
          <span className="cc-title" title={title}>
            {title}
          </span>
        )}
        <span className="cc-tag">{t('画布')}</span>
      </div>
      <div className="cc-times">
        <span title={t('创建于 {time}', { time: canvas.created_at })}>
          {t('创建')} {cardTime(canvas.created_at)}
        </span>
        {' · '}
        <span title={t('修改于 {time}', { time: canvas.updated_at })}>
          {t('修改')} {cardTime(canvas.updated_at)}
        </span>
      </div>
    </div>
  );
});
