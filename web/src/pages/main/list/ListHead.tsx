import { useTranslate } from '../../../i18n';

export interface ListHeadProps {
  title: string;
  openCount: number;
  showDone: boolean;
  onShowDone(show: boolean): void;
  batch: boolean;
  onBatch(on: boolean): void;
  selectedCount: number;
  allSelected: boolean;
  onSelectAll(all: boolean): void;
  onDeleteSelected(): void;
}

/** The scope's title and count, the done switch, and the batch tools. */
export function ListHead(props: ListHeadProps) {
  const t = useTranslate();
  const { batch } = props;
  return (
    <div className="list-head">
      <span className="list-head-title">{props.title}</span>
      <span className="list-head-chip">{t('{n} 项未完成', { n: props.openCount })}</span>
      <span className="list-head-gap" />
      {batch ? (
        <>
          <span className="list-head-chip accent">{t('已选 {n} 条', { n: props.selectedCount })}</span>
          <button type="button" className="list-head-button" onClick={() => props.onSelectAll(!props.allSelected)}>
            {props.allSelected ? t('取消全选') : t('全选')}
          </button>
          <button
            type="button"
            className="list-head-button danger"
            disabled={props.selectedCount === 0}
            onClick={props.onDeleteSelected}
          >
            {t('删除所选')}
          </button>
          <button type="button" className="list-head-button" onClick={() => props.onBatch(false)}>
            {t('退出批量选择')}
          </button>
        </>
      ) : (
        <>
          <button
            type="button"
            className={props.showDone ? 'list-head-button lit' : 'list-head-button'}
            aria-pressed={props.showDone}
            onClick={() => props.onShowDone(!props.showDone)}
          >
            {props.showDone ? t('隐藏已完成') : t('显示已完成')}
          </button>
          <button type="button" className="list-head-button" onClick={() => props.onBatch(true)}>
            {t('批量选择')}
          </button>
        </>
      )}
    </div>
  );
}
