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

// How far ahead of the expected place a record is looked for before it is left to the lookup by key.
const LOOK_AHEAD = 4;

/**
 * `next` with each record equal to the held one of the same key replaced by
 * the held one; `held` itself when nothing changed (same records, same order).
 * Records mostly come in the held order: each is looked for where the last
 * match leaves off, and only those not found there by key among the held
 * records passed over.
 */
export function keepUnchanged<T>(held: T[], next: T[], keyOf: (record: T) => string): T[] {
  let same = held.length === next.length;
  const kept = next.slice();
  const passed: T[] = [];
  const missed: number[] = [];
  let cursor = 0;
  for (let index = 0; index < next.length; index++) {
    const record = next[index];
    // The same object where it was: the page channel hands unchanged records on as they are.
    if (held[cursor] === record) {
      if (cursor !== index) same = false;
      cursor++;
      continue;
    }
    const key = keyOf(record);
    let at = -1;
    for (let j = cursor; j < held.length && j <= cursor + LOOK_AHEAD; j++) {
      if (keyOf(held[j]) === key) {
        at = j;
        break;
      }
    }
    if (at < 0) {
      missed.push(index);
      continue;
    }
    for (let j = cursor; j < at; j++) passed.push(held[j]);
    cursor = at + 1;
    const old = held[at];
    if (at !== index) same = false;
    if (sameJsonValue(old, record)) kept[index] = old;
    else same = false;
  }
  for (let j = cursor; j < held.length; j++) passed.push(held[j]);
  if (missed.length > 0) {
    same = false;
    const byKey = new Map<string, T>();
    for (const record of passed) byKey.set(keyOf(record), record);
    for (const index of missed) {
      const old = byKey.get(keyOf(next[index]));
      if (old !== undefined && sameJsonValue(old, next[index])) kept[index] = old;
    }
  }
  return same ? held : kept;
}
