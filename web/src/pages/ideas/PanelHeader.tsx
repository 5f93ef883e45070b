import { useTranslate } from '../../i18n';
import { SearchField } from './SearchField';
import './PanelHeader.css';

/** The compact head of the library as the canvas window's sidebar. */
export function PanelHeader({ query, onQuery }: { query: string; onQuery(value: string): void }) {
  const t = useTranslate();
  return (
    <div className="ph-header">
      <div className="ph-row">
        <span className="ph-title">{t('素材库')}</span>
        <span className="ph-hint">{t('拖到白板生成引用卡片')}</span>
      </div>
      <SearchField value={query} placeholder={t('搜索素材…')} onChange={onQuery} />
    </div>
  );
}
