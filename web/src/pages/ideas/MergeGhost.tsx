import { useTranslate } from '../../i18n';
import { useMergeDrag } from './libraryStore';
import { ideaLabel } from './naming';
import './MergeGhost.css';

/** The ghost that follows a merge drag, 12 px right of and 10 px below the pointer. */
export function MergeGhost() {
  const t = useTranslate();
  const drag = useMergeDrag((value) => value);
  if (!drag) return null;
  const count = drag.source.attachments.length;
  return (
    <div className="mg-ghost" style={{ left: drag.x + 12, top: drag.y + 10 }}>
      <span className="mg-kind">{t('灵感')}</span>
      <span className="mg-title">{ideaLabel(drag.source) || t('未命名灵感')}</span>
      {count > 0 && <span>{t('{n} 附件', { n: count })}</span>}
    </div>
  );
}
