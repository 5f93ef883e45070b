import { describe, expect, it } from 'vitest';
import { keepUnchanged } from './keepUnchanged';

interface Row {
  id: string;
  n: number;
}

const held: Row[] = [...Array(12).keys()].map((i) => ({ id: `r${i}`, n: i }));
const copy = (rows: Row[]) => rows.map((row) => ({ ...row }));

describe('keepUnchanged', () => {
  // Each case as the event brings it (fresh records); every record equal to a held one comes back as that one.
  it.each<[string, Row[]]>([
    ['one edited', copy(held).map((row) => (row.id === 'r5' ? { ...row, n: 50 } : row))],
    ['one added first', [{ id: 'new', n: -1 }, ...copy(held)]],
    ['one added last', [...copy(held), { id: 'new', n: 99 }]],
    ['one deleted', copy(held).filter((row) => row.id !== 'r3')],
    ['the first moved last, past the look ahead', [...copy(held.slice(1)), { ...held[0] }]],
    ['the last moved first', [{ ...held[11] }, ...copy(held.slice(0, 11))]],
    ['reversed', copy(held).reverse()],
    ['all gone', []],
  ])('%s', (_, next) => {
    const kept = keepUnchanged(held, next, (row) => row.id);
    expect(kept).toEqual(next);
    expect(kept).not.toBe(held);
    const byId = new Map(held.map((row) => [row.id, row]));
    kept.forEach((row) => {
      const old = byId.get(row.id);
      if (old && old.n === row.n) expect(row).toBe(old);
      else expect(row).not.toBe(old);
    });
  });

  it('gives the held list back when the event repeats it', () => {
    expect(keepUnchanged(held, copy(held), (row) => row.id)).toBe(held);
  });
});
