import type { MouseEvent } from 'react';
import { ChevronDownIcon, CloseIcon, FilterIcon } from '../../components';
import { useTranslate } from '../../i18n';

export interface NoteHeadProps {
  hovered: boolean;
  dateLabel: string;
  /** Left out of the quiet head for every date. */
  showDate: boolean;
  scopeLabel: string;
  /** Left out of the quiet head for every task. */
  showScope: boolean;
  onDrag(): void;
  onDateButton(): void;
  onScopeButton(): void;
  onClose(): void;
}

/** The note's handle: a press that is not on a button moves the window. */
export function NoteHead(props: NoteHeadProps) {
  const t = useTranslate();
  const onMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    if ((event.target as Element).closest('button, input, .note-menu')) return;
    event.preventDefault();
    props.onDrag();
  };
  return (
    <div className="note-head" data-testid="note-head" onMouseDown={onMouseDown}>
      {props.hovered ? (
        <>
          <button
            type="button"
            className="note-head-button"
            title={t('选择日期：今天 / 全部日期 / 指定日期')}
            data-testid="note-date-button"
            onClick={props.onDateButton}
          >
            {props.dateLabel}
            <ChevronDownIcon size={10} />
          </button>
          <button
            type="button"
            className="note-head-button"
            title={t('筛选范围（不改变任务本身）')}
            data-testid="note-scope-button"
            onClick={props.onScopeButton}
          >
            <FilterIcon size={11} />
            {props.scopeLabel}
          </button>
        </>
      ) : (
        <>
          {props.showDate && <span className="note-head-label">{props.dateLabel}</span>}
          {props.showScope && <span className="note-head-label">{props.scopeLabel}</span>}
        </>
      )}
      <span className="note-head-space" />
      <button
        type="button"
        className="note-head-close"
        title={t('关闭便签')}
        data-testid="note-close"
        onClick={props.onClose}
      >
        <CloseIcon size={11} />
      </button>
    </div>
  );
}
