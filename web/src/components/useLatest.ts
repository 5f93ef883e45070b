import { useCallback, useLayoutEffect, useRef } from 'react';

/**
 * A ref holding the value of the latest render, for handlers and effects that
 * must not start over when the value changes. Set after render, before any
 * handler can run.
 */
export function useLatest<T>(value: T): { readonly current: T } {
  const ref = useRef(value);
  useLayoutEffect(() => {
    ref.current = value;
  });
  return ref;
}

/**
 * A function that keeps its identity across renders and always calls the
 * latest `handler`: for props of memoised rows, which then redraw only when
 * their own data changes.
 */
export function useStableHandler<A extends unknown[], R>(handler: (...args: A) => R): (...args: A) => R {
  const latest = useLatest(handler);
  return useCallback((...args: A) => latest.current(...args), [latest]);
}
