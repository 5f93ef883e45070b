import { getDataFolderPath } from './dataFolder';

// Files are shown through the host's asset scheme; the host serves only files
// inside the attachment folders of the data folder.
export const ASSET_URL_PREFIX = 'velquist-asset://localhost/';

export type AssetKind = 'inspiration' | 'tasks';

export function convertFileSrc(absolutePath: string): string {
  return ASSET_URL_PREFIX + encodeURIComponent(absolutePath);
}

export function isAbsoluteStoredPath(path: string): boolean {
  return /^[A-Za-z]:[\\/]/.test(path) || path.startsWith('/') || path.startsWith('\\\\');
}

/** A stored attachment path as an absolute path, when the page knows its data folder. */
export function resolveAssetPath(
  kind: AssetKind,
  path: string | null | undefined,
  dataFolder: string | null = getDataFolderPath(),
): string {
  if (!path) return '';
  if (isAbsoluteStoredPath(path) || !dataFolder) return path;
  const separator = dataFolder.includes('\\') ? '\\' : '/';
  const folder = dataFolder.replace(/[\\/]+$/, '');
  return `${folder}${separator}${kind}${separator}${path}`;
}

export function assetUrl(
  kind: AssetKind,
  path: string | null | undefined,
  dataFolder: string | null = getDataFolderPath(),
): string | null {
  if (!path) return null;
  if (path.startsWith('data:')) return path;
  return convertFileSrc(resolveAssetPath(kind, path, dataFolder));
}
