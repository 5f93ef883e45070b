// The whiteboard library loads its fonts from this base; it must be set before
// the library starts. The build copies the fonts there (see build-plugins/).
export const EXCALIDRAW_ASSET_BASE = '/excalidraw-assets/';

declare global {
  interface Window {
    EXCALIDRAW_ASSET_PATH?: string | string[];
  }
}

/** An absolute URL: the library resolves the base against location.origin, which a custom scheme may not have. */
export function excalidrawAssetPath(baseUri: string): string {
  return new URL(EXCALIDRAW_ASSET_BASE, baseUri).href;
}

window.EXCALIDRAW_ASSET_PATH = excalidrawAssetPath(document.baseURI);
