import { createPortal } from 'react-dom';
import { AssetImage } from './AssetImage';
import './ImageViewer.css';

/** An archived image over the whole window; a click closes it. */
export function ImageViewer({ path, onClose }: { path: string; onClose(): void }) {
  return createPortal(
    <div className="iv-viewer" data-testid="image-viewer" onClick={onClose}>
      <AssetImage path={path} className="iv-img" />
    </div>,
    document.body,
  );
}
