// Each "tasks:updated" carries every task afresh. The records equal to those
// already held are kept as they were, so what the pages worked out per record
// (memoised rows, derived lists keyed by identity) stays valid for all but the
// records that changed.

/** Equality of two values read from JSON: primitives, arrays and plain objects. */
export function sameJsonValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  if (Array.isArray(a)) {
    const other = b as unknown[];
    return a.length === other.length && a.every((value, index) => sameJsonValue(value, other[index]));
  }
  const left = a as Record<string, unknown>;
  const right = b as Record<string, unknown>;
  const keys = Object.keys(left);
  if (keys.length !== Object.keys(right).length) return false;
  return keys.every((key) => Object.hasOwn(right, key) && sameJsonValue(left[key], right[key]));
}

/**
 * `next` with each record equal to the held one of the same key replaced by
 * the held one; `held` itself when nothing changed (same records, same order).
 */
export function keepUnchanged<T>(held: T[], next: T[], keyOf: (record: T) => string): T[] {
  const byKey = new Map<string, T>();
  for (const record of held) byKey.set(keyOf(record), record);
  let same = held.length === next.length;
  const kept = next.map((record, index) => {
    const old = byKey.get(keyOf(record));
    if (old === undefined || !sameJsonValue(old, record)) {
      same = false;
      return record;
    }
    if (held[index] !== old) same = false;
    return old;
  });
  return same ? held : kept;
}
