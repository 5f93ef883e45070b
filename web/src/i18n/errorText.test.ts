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
        'The file is larger than 32\u00a0MB and cannot be added：/home/a/big.iso',
      ],
      ['请求失败: Could not resolve host', 'Request failed: Could not resolve host'],
      ['系统无法打开该目标（no handler）', 'The system could not open this（no handler）'],
      ['No such file or directory (os error 2)', 'No such file or directory (os error 2)'],
      ['未知的文字: x', '未知的文字: x'],
    ];
    for (const [input, expected] of cases) expect(translateError(input)).toBe(expected);
  });

  it('leaves Chinese as it is', () => {
    setLanguage('zh');
    expect(translateError('请求失败: x')).toBe('请求失败: x');
  });
});
