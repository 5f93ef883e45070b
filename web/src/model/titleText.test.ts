// The shared table of titles that draw nothing (tests/data/blank_title_cases.json),
// which the host's tests run too (tests/program/blank_titles_test.cpp).
import { describe, expect, it } from 'vitest';
import tableFile from '../../../tests/data/blank_title_cases.json';
import { isBlankTitle, trimTitle } from './titleText';

describe('title rule', () => {
  it.each(tableFile.cases)('$why', (row: { text: string; title: string }) => {
    expect(trimTitle(row.text)).toBe(row.title);
    expect(isBlankTitle(row.text)).toBe(row.title === '');
  });

  it('takes a lone surrogate for a character that draws', () => {
    expect(trimTitle(' \ud83d ')).toBe('\ud83d');
  });
});
