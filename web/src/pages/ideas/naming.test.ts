import { applyLanguageSetting } from '../../i18n';
import { describe, expect, it } from 'vitest';
import titleTable from '../../../../tests/data/file_name_title_cases.json';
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

  // The table the host's tests run too (tests/inspiration/file_name_title_cases_test.cpp).
  it.each(titleTable.cases)(
    'titles a file named "$name" as the table says',
    (row: { name: string; title: string; page?: string }) => {
      expect(attachmentTitleFromPath(`/home/u.v/${row.name}`)).toBe(row.page ?? row.title);
    },
  );

  it('takes the name after the last slash or backslash', () => {
    expect(attachmentTitleFromPath('C:\\docs.old\\report.final.pdf')).toBe('report.final');
    expect(attachmentTitleFromPath('report.pdf')).toBe('report');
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
