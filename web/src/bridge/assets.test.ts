import { describe, expect, it } from 'vitest';
import { assetUrl, resolveAssetPath } from './assets';

describe('resolveAssetPath', () => {
  it.each([
    ['a folder with a trailing backslash', 'D:\\Data\\', 'abc/1.png', 'D:\\Data\\tasks\\abc/1.png'],
    ['a Linux folder', '/home/u/data', 'abc/1.png', '/home/u/data/tasks/abc/1.png'],
    ['a folder with trailing slashes', '/home/u/data//', 'abc/1.png', '/home/u/data/tasks/abc/1.png'],
    ['a drive path', '/home/u/data', 'C:/x.png', 'C:/x.png'],
    ['a network path', '/home/u/data', '\\\\server\\share\\x.png', '\\\\server\\share\\x.png'],
    ['an absolute Linux path', '/home/u/data', '/x.png', '/x.png'],
    ['an empty path', '/home/u/data', '', ''],
    ['no data folder', null, 'abc/1.png', 'abc/1.png'],
  ])('%s', (_case, folder, stored, expected) => {
    expect(resolveAssetPath('tasks', stored, folder)).toBe(expected);
  });
});

describe('assetUrl', () => {
  it('encodes the resolved path as one component of the asset scheme', () => {
    expect(assetUrl('inspiration', 'id 1/#a?.png', '/home/u/data')).toBe(
      'velquist-asset://localhost/%2Fhome%2Fu%2Fdata%2Finspiration%2Fid%201%2F%23a%3F.png',
    );
  });

  it('keeps data URLs and gives nothing for no path', () => {
    expect(assetUrl('tasks', 'data:image/png;base64,AAA', '/d')).toBe('data:image/png;base64,AAA');
    expect(assetUrl('tasks', '', '/d')).toBeNull();
    expect(assetUrl('tasks', undefined, '/d')).toBeNull();
  });
});
