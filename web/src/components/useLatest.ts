import { useLayoutEffect, useRef } from 'react';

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
