import { useState } from 'react';
import { assetUrl } from '../../bridge';
import { useTranslate } from '../../i18n';
import './AssetImage.css';

/** An archived image of the idea library, lazily loaded; a broken one becomes an icon. */
export function AssetImage({ path, title, className }: { path: string; title?: string; className?: string }) {
  const t = useTranslate();
  // A new path clears the broken mark by itself.
  const [brokenPath, setBrokenPath] = useState<string | null>(null);
  if (brokenPath === path) {
    return (
      <span className="ai-broken" title={title || t('图片无法加载')}>
        🖼
      </span>
    );
  }
  return (
    <img
      className={className ?? 'ai-img'}
      src={assetUrl('inspiration', path) ?? ''}
      title={title}
      alt=""
      loading="lazy"
      draggable={false}
      onError={() => setBrokenPath(path)}
    />
  );
}
