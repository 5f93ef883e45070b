import { describe, expect, it } from 'vitest';
import { excalidrawAssetPath } from './excalidrawAssets';

describe('whiteboard asset base', () => {
  it('is an absolute URL on the page origin, also for our own scheme', () => {
    expect(excalidrawAssetPath('velquist://app/index.html#/inspiration/canvas')).toBe(
      'velquist://app/excalidraw-assets/',
    );
    expect(excalidrawAssetPath('http://127.0.0.1:4173/index.html')).toBe('http://127.0.0.1:4173/excalidraw-assets/');
  });

  it('is set as soon as the module loads', () => {
    expect(window.EXCALIDRAW_ASSET_PATH).toBe(new URL('/excalidraw-assets/', document.baseURI).href);
  });
});
