// Payloads the host versions (a task list the size of the store): the page
// keeps the last one and the host sends only what changed after it. Parsing
// the whole list on every change cost each page tens of milliseconds at a
// few thousand tasks, on the one thread every window's page shares.
//
// Message forms (host: src/tasks/tasks_payload_cache.hpp):
//   event, whole:    {"kind":"event","event":E,"payload":P,"version":V}
//   event, changes:  {"kind":"event","event":E,"payload":C,"version":V,"base":B}
//   reply holding E: {"kind":"reply","id":N,"ok":true,"value":P,"event":E,"version":V}
// where C is {"lists":{K:{"put":[[index,item],...],"drop":[id,...]}},"set":{K:value}}:
// items of list K that changed, at their place in the new list, and ids gone.
// A payload of version V may already hold some of the changes of V+1:
// applying them again gives the same list.

import type { JsonObject } from './channel';

interface Kept {
  version: number;
  payload: JsonObject;
}

export type Taken = { payload: JsonObject } | { stale: true } | { lacking: true };

function isObject(value: unknown): value is JsonObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

const idOf = (item: unknown): unknown => (isObject(item) ? item.id : undefined);

/** The list with `edit` applied, or null where the edit does not read as one. */
function editList(value: unknown, edit: unknown): unknown[] | null {
  if (!Array.isArray(value) || !isObject(edit)) return null;
  const list = value as unknown[];
  const put = edit.put ?? [];
  const drop = edit.drop ?? [];
  if (!Array.isArray(put) || !Array.isArray(drop)) return null;
  const gone = new Set<unknown>(drop);
  for (const entry of put) {
    if (!Array.isArray(entry) || typeof entry[0] !== 'number' || idOf(entry[1]) === undefined) return null;
    gone.add(idOf(entry[1]));
  }
  if (gone.size === 0) return list;
  const out: unknown[] = [];
  let from = 0;
  const keepUntil = (length: number) => {
    while (out.length < length && from < list.length) {
      const item = list[from++];
      if (!gone.has(idOf(item))) out.push(item);
    }
  };
  for (const [index, item] of put as [number, unknown][]) {
    keepUntil(index);
    out.push(item);
  }
  keepUntil(Infinity);
  return out;
}

function applyChanges(base: JsonObject, changes: unknown): JsonObject | null {
  if (!isObject(changes)) return null;
  const next: JsonObject = { ...base };
  const lists = changes.lists ?? {};
  const set = changes.set ?? {};
  if (!isObject(lists) || !isObject(set)) return null;
  for (const [key, edit] of Object.entries(lists)) {
    const list = editList(base[key], edit);
    if (!list) return null;
    next[key] = list;
  }
  for (const [key, value] of Object.entries(set)) next[key] = value;
  return next;
}

// Listeners get their own arrays: one sorted in place must not change what is kept.
function handedOut(payload: JsonObject): JsonObject {
  const out: JsonObject = {};
  for (const [key, value] of Object.entries(payload)) out[key] = Array.isArray(value) ? value.slice() : value;
  return out;
}

export interface KeptPayloads {
  /** An event of a versioned kind: what to hand the listeners, or why nothing. */
  take(event: string, payload: unknown, version: number, base: number | undefined): Taken;
  /** A reply that holds the payload of `event` at `version`. */
  hold(event: string, payload: unknown, version: number): JsonObject | null;
  /** Drops what is kept of `event` (nobody listens, or it came without a version). */
  forget(event: string): void;
}

export function createKeptPayloads(): KeptPayloads {
  const kept = new Map<string, Kept>();

  function take(event: string, payload: unknown, version: number, base: number | undefined): Taken {
    const held = kept.get(event);
    if (held && version <= held.version) return { stale: true };
    let next: JsonObject | null;
    if (base === undefined) next = isObject(payload) ? payload : null;
    else next = held && held.version === base ? applyChanges(held.payload, payload) : null;
    if (!next) {
      kept.delete(event);
      return { lacking: true };
    }
    kept.set(event, { version, payload: next });
    return { payload: handedOut(next) };
  }

  function hold(event: string, payload: unknown, version: number): JsonObject | null {
    const held = kept.get(event);
    if (!isObject(payload) || (held && held.version >= version)) return null;
    const own = handedOut(payload);
    kept.set(event, { version, payload: own });
    return handedOut(own);
  }

  return { take, hold, forget: (event) => void kept.delete(event) };
}
