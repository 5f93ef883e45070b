// Small external stores. Each slice keeps one immutable value and tells its
// listeners when it is replaced; React reads them through useSyncExternalStore.

export type Listener = () => void;
export type Equal<T> = (a: T, b: T) => boolean;

export interface ReadableSlice<T> {
  get(): T;
  /** Returns the function that stops listening. */
  subscribe(listener: Listener): () => void;
}

export interface Slice<T> extends ReadableSlice<T> {
  /** Replaces the value; a value equal to the current one changes nothing and tells no one. */
  set(next: T): void;
}

/** Arrays with the same items in the same order (Object.is each). */
export const sameItems = (a: readonly unknown[], b: readonly unknown[]): boolean =>
  a.length === b.length && a.every((item, i) => Object.is(item, b[i]));

export const sameJson = (a: unknown, b: unknown): boolean => a === b || JSON.stringify(a) === JSON.stringify(b);

export function createSlice<T>(initial: T, same: Equal<T> = Object.is): Slice<T> {
  let value = initial;
  const listeners = new Set<Listener>();
  return {
    get: () => value,
    set(next) {
      if (same(value, next)) return;
      value = next;
      // A copy: a listener may stop listening while we tell the others.
      for (const listener of [...listeners]) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

export function constantSlice<T>(value: T): ReadableSlice<T> {
  return { get: () => value, subscribe: () => () => undefined };
}

/**
 * A value made from other slices, made again only when one of its inputs
 * changed (each compared with Object.is). Its listeners hear every change of
 * its sources; a reader gets the same value back while the inputs stay.
 * `derive` is handed the value it replaces, to take over what still holds.
 */
export function derivedSlice<I extends readonly unknown[], T>(
  sources: readonly ReadableSlice<unknown>[],
  inputs: () => I,
  derive: (inputs: I, previous: T | undefined) => T,
): ReadableSlice<T> {
  let last: { inputs: I; value: T } | null = null;
  return {
    get() {
      const next = inputs();
      if (!last || next.some((input, i) => !Object.is(input, last!.inputs[i]))) {
        last = { inputs: next, value: derive(next, last?.value) };
      }
      return last.value;
    },
    subscribe(listener) {
      const stops = sources.map((source) => source.subscribe(listener));
      return () => stops.forEach((stop) => stop());
    },
  };
}
