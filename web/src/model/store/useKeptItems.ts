import { useState } from 'react';
import { sameItems } from './slice';

// Lists made afresh after every change of the data often hold the same items
// as before; handing out the earlier list then keeps memoised parts drawn from
// it (cells, rows) from redrawing.

/** `list`, or the list this component was handed last when it holds the same items. */
export function useKeptItems<T>(list: readonly T[]): readonly T[] {
  const [keep] = useState(() => {
    let last: readonly T[] | null = null;
    return (next: readonly T[]) => (last !== null && sameItems(last, next) ? last : (last = next));
  });
  return keep(list);
}

/** Lists by key with the same keeping: each key's list is the one handed out last time for that key when the items are the same. */
export function useKeptLists<K, T>(lists: ReadonlyMap<K, readonly T[]>): ReadonlyMap<K, readonly T[]> {
  const [keep] = useState(() => {
    let given: ReadonlyMap<K, readonly T[]> | null = null;
    let last: ReadonlyMap<K, readonly T[]> = new Map();
    return (next: ReadonlyMap<K, readonly T[]>) => {
      if (next === given) return last;
      const kept = new Map<K, readonly T[]>();
      for (const [key, list] of next) {
        const before = last.get(key);
        kept.set(key, before !== undefined && sameItems(before, list) ? before : list);
      }
      given = next;
      last = kept;
      return kept;
    };
  });
  return keep(lists);
}
