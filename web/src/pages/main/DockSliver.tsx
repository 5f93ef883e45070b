import { lumbrook } from '../../bridge';
import { useTranslate } from '../../i18n';
import { useSettings } from '../../model';
import './DockSliver.css';

const quietly = (promise: Promise<unknown>) => void promise.catch(() => undefined);

/** The parked widget: one button on its edge; hovering slides the widget out, a click undocks it. */
export function DockSliver({ petDrawn = false }: { petDrawn?: boolean }) {
  const t = useTranslate();
  const side = useSettings((settings) => (settings.parked_edge === 'left' ? 'left' : 'right'));
  return (
    <button
      type="button"
      className={`dock-sliver edge-${side}${petDrawn ? ' with-pet' : ''}`}
      data-testid="dock-sliver"
      title={t('悬停展开挂件')}
      aria-label={t('展开效率挂件')}
      onMouseEnter={() => quietly(lumbrook.hoverExpand())}
      onClick={() => quietly(lumbrook.undockWidget())}
    >
      {!petDrawn && <span className="dock-sliver-thumb" />}
      <span className="dock-sliver-glyph">{side === 'left' ? '›' : '‹'}</span>
    </button>
  );
}
