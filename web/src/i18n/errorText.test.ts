import { afterEach, describe, expect, it } from 'vitest';
import { translateError } from './errorText';
import { setLanguage } from './translate';

describe('translateError', () => {
  afterEach(() => setLanguage('zh'));

  it('translates whole texts and the known head of texts that carry a detail', () => {
    setLanguage('en');
    const cases: Array<[string, string]> = [
      ['任务不存在', 'Task not found'],
      [
        '文件超过 32MB，无法添加：/home/a/big.iso',
        'The file is larger than 32\u00a0MB and cannot be added: /home/a/big.iso',
      ],
      ['请求失败: Could not resolve host', 'Request failed: Could not resolve host'],
      ['系统无法打开该目标（no handler）', 'The system could not open this（no handler）'],
      ['No such file or directory (os error 2)', 'No such file or directory (os error 2)'],
      ['未知的文字: x', '未知的文字: x'],
      // The data-folder move and the backup export refuse before writing anything.
      [
        '目标文件夹不能位于当前数据文件夹之内，也不能包含当前数据文件夹',
        'The new folder cannot lie inside the current data folder, nor hold it; choose another folder',
      ],
      ['目标文件夹不是空文件夹，请另选空文件夹', 'That folder is not empty; choose an empty folder'],
      [
        '灵感库读取失败，未导出: expected value at line 1',
        'The board store could not be read; no backup was written: expected value at line 1',
      ],
      // Host texts that had no row, and a format with its detail inside.
      ['无权读取该文件', 'You do not have permission to read this file'],
      ['复制附件失败: a.png: Permission denied', 'Could not copy the attachment: a.png: Permission denied'],
      [
        '任务已导入，但灵感库恢复失败：bad json（可重新导入一次）',
        'The tasks were imported, but the idea library could not be restored: bad json (import once more to retry)',
      ],
    ];
    for (const [input, expected] of cases) expect(translateError(input)).toBe(expected);
  });

  it.each([
    ['fr', 'Impossible de créer le dossier\u202f: Permission denied (os error 13)'],
    ['ja', 'フォルダーを作成できませんでした：Permission denied (os error 13)'],
    ['en', 'Could not create the folder: Permission denied (os error 13)'],
  ] as const)('puts the system reason of a refused data-folder move after the colon of %s', (language, expected) => {
    setLanguage(language);
    expect(translateError('创建目录失败: Permission denied (os error 13)')).toBe(expected);
  });

  it('leaves Chinese as it is', () => {
    setLanguage('zh');
    expect(translateError('请求失败: x')).toBe('请求失败: x');
  });
});
