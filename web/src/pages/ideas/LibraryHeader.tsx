import { useEffect, useRef } from 'react';
import { classNames } from '../../components/classNames';
import { useTranslate } from '../../i18n';
import { SORT_LABELS, TYPE_LABELS, type Layout, type SortOrder, type TypeFilter } from './libraryEntries';
import { SearchField } from './SearchField';
import './LibraryHeader.css';

export type Popover = 'filter' | 'new' | null;

export interface LibraryHeaderProps {
  query: string;
  sort: SortOrder;
  filter: TypeFilter;
  layout: Layout;
  selecting: boolean;
  popover: Popover;
  onQuery(value: string): void;
  onSort(value: SortOrder): void;
  onFilter(value: TypeFilter): void;
  onLayout(value: Layout): void;
  onSelecting(on: boolean): void;
  onPopover(value: Popover): void;
  onNewIdea(): void;
  onNewCanvas(): void;
}

/** The library's header: search, layout, filter and sort, batch selection, new. */
export function LibraryHeader(props: LibraryHeaderProps) {
  const t = useTranslate();
  const { popover, onPopover } = props;
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (popover === null) return undefined;
    const press = (event: MouseEvent) => {
      const target = event.target as Element | null;
      if (target?.closest('.lh-popover, .lh-toggle')) return;
      onPopover(null);
    };
    const key = (event: KeyboardEvent) => event.key === 'Escape' && onPopover(null);
    window.addEventListener('mousedown', press);
    window.addEventListener('keydown', key);
    return () => {
      window.removeEventListener('mousedown', press);
      window.removeEventListener('keydown', key);
    };
  }, [popover, onPopover]);

  const filterActive = props.filter !== 'all' || props.sort !== 'created_desc';
  return (
    <div className="lh-header" ref={root}>
      <div className="lh-row">
        <span className="lh-dot" />
        <span className="lh-title">{t('灵感库')}</span>
        <button
          type="button"
          className="lh-button"
          aria-label={t('切换排布')}
          title={props.layout === 'grid' ? t('切换为列表视图') : t('切换为卡片网格')}
          onClick={() => props.onLayout(props.layout === 'grid' ? 'list' : 'grid')}
        >
          {props.layout === 'grid' ? '☰' : '▦'}
        </button>
        <button
          type="button"
          className={classNames('lh-button lh-toggle', filterActive && 'active')}
          aria-label={t('筛选与排序')}
          title={`${t(TYPE_LABELS[props.filter])} · ${t(SORT_LABELS[props.sort])}`}
          onClick={() => onPopover(popover === 'filter' ? null : 'filter')}
        >
          ⚲
        </button>
        <button
          type="button"
          className={classNames('lh-button', props.selecting && 'active')}
          onClick={() => props.onSelecting(!props.selecting)}
        >
          {props.selecting ? t('退出批量选择') : t('批量选择')}
        </button>
        <button
          type="button"
          className="lh-button lh-toggle"
          title={t('新建素材或画布')}
          aria-label={t('新建素材或画布')}
          onClick={() => onPopover(popover === 'new' ? null : 'new')}
        >
          ＋
        </button>
      </div>
      <div className="lh-search">
        <SearchField value={props.query} placeholder={t('搜索素材 / 画布…')} onChange={props.onQuery} />
      </div>
      {popover === 'filter' && (
        <div className="lh-popover" role="menu">
          <div className="lh-group">{t('类型')}</div>
          {(Object.keys(TYPE_LABELS) as TypeFilter[]).map((key) => (
            <button key={key} type="button" className="lh-option" onClick={() => props.onFilter(key)}>
              <span className="lh-check">{key === props.filter ? '✓' : ''}</span>
              {t(TYPE_LABELS[key])}
            </button>
          ))}
          <div className="lh-group">{t('排序')}</div>
          {(Object.keys(SORT_LABELS) as SortOrder[]).map((key) => (
            <button key={key} type="button" className="lh-option" onClick={() => props.onSort(key)}>
              <span className="lh-check">{key === props.sort ? '✓' : ''}</span>
              {t(SORT_LABELS[key])}
            </button>
          ))}
        </div>
      )}
      {popover === 'new' && (
        <div className="lh-popover right" role="menu">
          <button type="button" className="lh-option two" onClick={props.onNewIdea}>
            <span>{t('新建素材')}</span>
            <small>{t('记录一瞬灵感')}</small>
          </button>
          <button type="button" className="lh-option two" onClick={props.onNewCanvas}>
            <span>{t('新建画布')}</span>
            <small>{t('白板手绘')}</small>
          </button>
        </div>
      )}
    </div>
  );
}
