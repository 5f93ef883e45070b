import { describe, expect, it } from 'vitest';
import { stripFades } from './SeriesTabs';

describe('the series strip', () => {
  it.each([
    ['at its start only the right end fades', 0, { left: false, right: true }],
    ['4 px in still counts as the start', 4, { left: false, right: true }],
    ['in the middle both fade', 100, { left: true, right: true }],
    ['at its end only the left end fades', 300, { left: true, right: false }],
    ['4 px before the end counts as the end', 296, { left: true, right: false }],
  ])('%s', (_, scrollLeft, fades) => {
    expect(stripFades(scrollLeft, 200, 500)).toEqual(fades);
  });

  it('does not fade a strip that fits', () => {
    expect(stripFades(0, 500, 500)).toEqual({ left: false, right: false });
  });
});
