import { useTranslate } from '../../../i18n';
import { HeadButton, HeadChip } from '../PlannerHead';
import './ListHead.css';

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
      <HeadChip>{t('{n} 项未完成', { n: props.openCount })}</HeadChip>
      <span className="list-head-gap" />
      {batch ? (
        <>
          <HeadChip accent>{t('已选 {n} 条', { n: props.selectedCount })}</HeadChip>
          <HeadButton onClick={() => props.onSelectAll(!props.allSelected)}>
            {props.allSelected ? t('取消全选') : t('全选')}
          </HeadButton>
          <HeadButton danger disabled={props.selectedCount === 0} onClick={props.onDeleteSelected}>
            {t('删除所选')}
          </HeadButton>
          <HeadButton onClick={() => props.onBatch(false)}>{t('退出批量选择')}</HeadButton>
        </>
      ) : (
        <>
          <HeadButton lit={props.showDone} onClick={() => props.onShowDone(!props.showDone)}>
            {props.showDone ? t('隐藏已完成') : t('显示已完成')}
          </HeadButton>
          <HeadButton onClick={() => props.onBatch(true)}>{t('批量选择')}</HeadButton>
        </>
      )}
    </div>
  );
}
