import { EyeIcon, classNames } from '../../components';
import { PetMiniFace } from '../../components/pets';
import { useTranslate } from '../../i18n';
import type { Skin } from '../../theme';
import { ApplyButton } from './ApplyButton';
import './SkinCard.css';

export interface SkinCardProps {
  skin: Skin;
  inUse: boolean;
  onPreview(): void;
  onApply(): void;
}

/** One skin in the store's grid: its swatch, name and description, preview and apply. */
export function SkinCard({ skin, inUse, onPreview, onApply }: SkinCardProps) {
  const t = useTranslate();
  return (
    <div className={classNames('skin-card', inUse && 'in-use')} data-skin-id={skin.id} data-testid="skin-card">
      <div className="skin-card-swatch" style={{ background: skin.preview }}>
        {skin.decor && <PetMiniFace decor={skin.decor} />}
      </div>
      <div className="skin-card-name">{t(skin.name)}</div>
      <div className="skin-card-desc">{t(skin.desc)}</div>
      <div className="skin-card-actions">
        <button
          type="button"
          className="skin-card-preview"
          title={t('预览挂件 / 规划态 / 收起效果')}
          onClick={onPreview}
        >
          <EyeIcon size={14} />
          {t('预览')}
        </button>
        <ApplyButton inUse={inUse} onApply={onApply} />
      </div>
    </div>
  );
}
