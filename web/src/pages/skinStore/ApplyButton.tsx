import { classNames } from '../../components';
import { useTranslate } from '../../i18n';
import './ApplyButton.css';

/** Applies a skin; for the skin in use it is a disabled "✓ 使用中". */
export function ApplyButton({ inUse, onApply }: { inUse: boolean; onApply(): void }) {
  const t = useTranslate();
  return (
    <button
      type="button"
      className={classNames('apply-button', inUse && 'in-use')}
      disabled={inUse}
      data-testid="apply-skin"
      onClick={onApply}
    >
      {inUse ? `✓ ${t('使用中')}` : t('应用')}
    </button>
  );
}
