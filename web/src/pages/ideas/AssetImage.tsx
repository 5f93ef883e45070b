import { useEffect, useRef, useState } from 'react';
import { ASSET_URL_PREFIX, assetUrl } from '../../bridge';
import { useTranslate } from '../../i18n';
import './AssetImage.css';

/** How long a failed image waits before its one second try. */
export const ASSET_RETRY_MS = 1000;

/**
 * An archived image of the idea library, lazily loaded. A failed load is tried
 * once more (a busy web process can drop a load of a file that is there);
 * an image that fails twice becomes an icon.
 */
export function AssetImage({ path, title, className }: { path: string; title?: string; className?: string }) {
  const t = useTranslate();
  // Failures of the shown path; a new path starts again from none.
  const [failures, setFailures] = useState<{ path: string; count: number } | null>(null);
  const count = failures?.path === path ? failures.count : 0;
  const retry = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (retry.current !== null) clearTimeout(retry.current);
    },
    [],
  );
  if (count >= 2) {
    return (
      <span className="ai-broken" title={title || t('图片无法加载')}>
        🖼
      </span>
    );
  }
  const failed = () => {
    if (count === 0) {
      if (retry.current !== null) clearTimeout(retry.current);
      retry.current = setTimeout(() => {
        retry.current = null;
        setFailures({ path, count: 1 });
      }, ASSET_RETRY_MS);
    } else {
      setFailures({ path, count: 2 });
    }
  };
  const url = assetUrl('inspiration', path) ?? '';
  return (
    <img
      // A new element for the second try, so the view loads the file again.
      key={count}
      className={className ?? 'ai-img'}
      src={count === 0 || !url.startsWith(ASSET_URL_PREFIX) ? url : `${url}?retry`}
      title={title}
      alt=""
      loading="lazy"
      draggable={false}
      onError={failed}
    />
  );
}
