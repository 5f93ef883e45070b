import { useState, useSyncExternalStore } from 'react';
import type { Equal, ReadableSlice } from './slice';

/**
 * One component's remembered selection: the same slice value and selector give
 * the same answer, and a new answer equal to the previous one keeps the previous
 * one, so a change elsewhere in the slice redraws nothing.
 */
function createSelection<T, S>() {
  let last: { value: T; select: (value: T) => S; selection: S } | null = null;
  return (value: T, select: (value: T) => S, equal: Equal<S>): S => {
    if (last && last.value === value && last.select === select) return last.selection;
    const next = select(value);
    const selection = last && equal(last.selection, next) ? last.selection : next;
    last = { value, select, selection };
    return selection;
  };
}

/** What `select` takes from the slice; the component redraws only when that changes. */
export function useSelect<T, S>(slice: ReadableSlice<T>, select: (value: T) => S, equal: Equal<S> = Object.is): S {
  const [selection] = useState(createSelection<T, S>);
  return useSyncExternalStore(slice.subscribe, () => selection(slice.get(), select, equal));
}
