// Each "tasks:updated" carries every task afresh. The records equal to those
// already held are kept as they were, so what the pages worked out per record
// (memoised rows, derived lists keyed by identity) stays valid for all but the
// records that changed.

/** Equality of two values read from JSON: primitives, arrays and plain objects. Plain loops: it runs over every record of every event. */
export function sameJsonValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  const list = Array.isArray(a);
  if (list !== Array.isArray(b)) return false;
  if (list) {
    const left = a as unknown[];
    const right = b as unknown[];
    if (left.length !== right.length) return false;
    for (let index = 0; index < left.length; index++) if (!sameJsonValue(left[index], right[index])) return false;
    return true;
  }
  const left = a as Record<string, unknown>;
  const right = b as Record<string, unknown>;
  let keys = 0;
  for (const key in left) {
    if (!Object.hasOwn(right, key) || !sameJsonValue(left[key], right[key])) return false;
    keys++;
  }
  for (const key in right) if (Object.hasOwn(right, key)) keys--;
  return keys === 0;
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
