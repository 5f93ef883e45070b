import { applyLanguageSetting } from '../../i18n';
import { describe, expect, it } from 'vitest';
import {
  attachmentTitleFromPath,
  blobExtension,
  formatStamp,
  ideaTitleFromText,
  isGenericImageName,
  sanitizeTitle,
  taskTitleFromText,
  truncateChars,
} from './naming';

applyLanguageSetting('zh');

describe('idea naming', () => {
  it('cleans titles of path characters and controls, counting code points', () => {
    expect(sanitizeTitle('  a/b:c*?"<>|\\d\u0007  ')).toBe('abcd');
    expect(truncateChars('😀😀😀', 2)).toBe('😀😀…');
    expect(truncateChars('abc', 3)).toBe('abc');
  });

  it.each([
    ['/home/u/夏日海报.png', '夏日海报'],
    ['C:\\docs\\report.final.pdf', 'report.final'],
    ['/tmp/.bashrc', '.bashrc'],
    ['/tmp/a-very-long-file-name-that-goes-on-and-on.txt', 'a-very-long-file-name-tha…'],
    ['/tmp/???.txt', '未命名附件'],
  ])('titles %s as %s', (path, title) => {
    expect(attachmentTitleFromPath(path)).toBe(title);
  });

  it('titles text by its first non-blank line, at most 30 characters', () => {
    expect(ideaTitleFromText('\r\n   \r\n  first line  \r\nsecond')).toBe('first line');
    expect(ideaTitleFromText('x'.repeat(31))).toBe(`${'x'.repeat(30)}…`);
    expect(ideaTitleFromText('  \n ')).toBe('新建灵感');
  });

  it.each([
    ['image.png', true],
    ['blob', true],
    ['screenshot-2.jpg', true],
    ['Image12.WEBP', true],
    ['image.tiff', false],
    ['my image.png', false],
    ['imagery.png', false],
  ])('generic image name %s: %s', (name, generic) => {
    expect(isGenericImageName(name)).toBe(generic);
  });

  it.each([
    ['photo.JPG', 'image/jpeg', 'jpg'],
    ['notes', 'text/plain', 'txt'],
    ['report.final version', 'application/pdf', 'pdf'],
    ['archive.tar.gz', 'application/gzip', 'gz'],
    ['weird.ex-t', 'image/png', 'png'],
    ['trailing.', 'image/gif', 'gif'],
    ['clip', 'application/x-unknown', 'bin'],
  ])('extension of %s (%s) is %s', (name, type, ext) => {
    expect(blobExtension(name, type)).toBe(ext);
  });

  it('stamps local time padded and titles tasks from the first line', () => {
    expect(formatStamp(new Date(2024, 0, 5, 7, 3))).toBe('2024-01-05 07:03');
    expect(taskTitleFromText('\n  buy milk \nmore', '灵感任务')).toBe('buy milk');
    expect(taskTitleFromText(' \n', '灵感任务')).toBe('灵感任务');
  });
});
