// The page side of the host channel: numbered calls answered exactly once,
// and named events fanned out to the page's own listeners.

import { createKeptPayloads } from './keptPayloads';

export type JsonObject = Record<string, unknown>;
export type CommandArgs = JsonObject;

export interface HostEvent<T = unknown> {
  event: string;
  payload: T;
}

export type EventHandler<T = unknown> = (event: HostEvent<T>) => void;
export type Unlisten = () => void;

/** Carries one serialised call to the host. */
export interface Transport {
  /** Throws when there is no host to take the message. */
  post(message: string): void;
  token(): string | null;
  label(): string | null;
}

export interface Channel {
  invoke<T = unknown>(cmd: string, args?: CommandArgs): Promise<T>;
  /** Registers at once; resolves with the function that stops listening. */
  listen<T = unknown>(event: string, handler: EventHandler<T>): Promise<Unlisten>;
  /** Same as listen, for callers that need the stop function synchronously. */
  onEvent<T = unknown>(event: string, handler: EventHandler<T>): Unlisten;
  /** Entry point for the host: one reply or event as JSON text. */
  deliver(message: unknown): void;
  /** Whether an event of this name would reach the page now (a listener, or it is held for one). */
  heeds(event: string): boolean;
  /** The label of the window this page runs in ("" when no host told us). */
  label(): string;
}

// Shown (translated) when a page runs without the program around it.
export const NO_HOST_ERROR = '无法连接到 Velquist 主程序';

interface Pending {
  resolve(value: unknown): void;
  reject(reason: string): void;
  /** The versioned event this call reads afresh for the page (see keptPayloads.ts). */
  rereadOf?: string;
}

interface Registration {
  handler: EventHandler<unknown>;
}

export function errorToText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  try {
    return JSON.stringify(error) ?? String(error);
  } catch {
    return String(error);
  }
}

// How the host begins every event (page_channel.cpp); the name follows up to its closing quote.
const EVENT_HEAD = '{"kind":"event","event":"';

/** The event's name read from its first bytes, or null where the text does not begin as the host writes it. */
export function eventNameOf(message: string): string | null {
  if (!message.startsWith(EVENT_HEAD)) return null;
  const end = message.indexOf('"', EVENT_HEAD.length);
  if (end < 0 || end > EVENT_HEAD.length + 128) return null;
  const name = message.slice(EVENT_HEAD.length, end);
  return name.includes('\\') ? null : name;
}

function isObject(value: unknown): value is JsonObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/**
 * Events the host sends to one window to ask something of its page (show
 * yourself, locate this idea, open that canvas). One that arrives before the
 * page listens is kept and handed to its first listener; other events are
 * state the page reads afresh when it starts.
 */
export const HELD_UNTIL_HEARD: ReadonlySet<string> = new Set([
  'inspiration:quick:show',
  'inspiration:idea:locate',
  'inspiration:canvas:open',
]);
const MAX_HELD = 32;

/**
 * For each event the host versions, the call whose reply holds its whole
 * payload: asked when a change comes that the page cannot apply.
 */
export const REREAD_BY: Readonly<Record<string, string>> = { 'tasks:updated': 'list_tasks' };

export function createChannel(transport: Transport): Channel {
  let nextId = 1;
  const pending = new Map<number, Pending>();
  const listeners = new Map<string, Registration[]>();
  const held: { event: string; payload: unknown }[] = [];
  const kept = createKeptPayloads();
  const rereading = new Set<string>();

  function invoke<T>(cmd: string, args: CommandArgs = {}, rereadOf?: string): Promise<T> {
    const token = transport.token();
    if (!token) return Promise.reject(NO_HOST_ERROR);
    const id = nextId++;
    let text: string;
    try {
      text = JSON.stringify({ id, cmd, args, token });
    } catch (error) {
      return Promise.reject(errorToText(error));
    }
    return new Promise<T>((resolve, reject) => {
      pending.set(id, { resolve: resolve, reject, rereadOf });
      try {
        transport.post(text);
      } catch {
        pending.delete(id);
        reject(NO_HOST_ERROR);
      }
    });
  }

  function onEvent<T>(event: string, handler: EventHandler<T>): Unlisten {
    const registration: Registration = { handler: handler as EventHandler<unknown> };
    const list = listeners.get(event) ?? [];
    list.push(registration);
    listeners.set(event, list);
    if (held.some((h) => h.event === event)) {
      const mine = held.filter((h) => h.event === event);
      held.splice(0, held.length, ...held.filter((h) => h.event !== event));
      // After the caller has its unlisten handle, as a live event would be.
      queueMicrotask(() => {
        for (const { payload } of mine) dispatchEvent(event, payload);
      });
    }
    return () => {
      const current = listeners.get(event);
      if (!current) return;
      const index = current.indexOf(registration);
      if (index >= 0) current.splice(index, 1);
      if (current.length === 0) listeners.delete(event);
    };
  }

  function listen<T>(event: string, handler: EventHandler<T>): Promise<Unlisten> {
    return Promise.resolve(onEvent(event, handler));
  }

  function dispatchEvent(event: string, payload: unknown): void {
    const current = listeners.get(event);
    if (!current && HELD_UNTIL_HEARD.has(event)) {
      if (held.length >= MAX_HELD) held.shift();
      held.push({ event, payload });
      return;
    }
    // A copy: a handler may stop listening (or start) while we fan out.
    for (const { handler } of [...(current ?? [])]) {
      try {
        handler({ event, payload });
      } catch (error) {
        console.error(`[bridge] listener of "${event}" failed:`, error);
      }
    }
  }

  function heeds(event: string): boolean {
    return listeners.has(event) || HELD_UNTIL_HEARD.has(event);
  }

  // A change the page holds no base for: the whole payload is read again, once at a time.
  function reread(event: string): void {
    const cmd = REREAD_BY[event];
    if (!cmd || rereading.has(event)) return;
    rereading.add(event);
    invoke(cmd, {}, event)
      .catch((error: unknown) => console.error(`[bridge] "${event}" could not be read again:`, error))
      .finally(() => rereading.delete(event));
  }

  function deliverEvent(parsed: JsonObject & { event: string }): void {
    const { event } = parsed;
    const payload = parsed.payload === undefined ? null : parsed.payload;
    if (typeof parsed.version !== 'number') {
      // Sent whole without a version: what is kept may be behind it.
      kept.forget(event);
      dispatchEvent(event, payload);
      return;
    }
    const base = typeof parsed.base === 'number' ? parsed.base : undefined;
    const taken = kept.take(event, payload, parsed.version, base);
    if ('payload' in taken) dispatchEvent(event, taken.payload);
    else if ('lacking' in taken) reread(event);
  }

  function deliverReply(parsed: JsonObject & { id: number }): void {
    const call = pending.get(parsed.id);
    if (!call) return;
    pending.delete(parsed.id);
    const value = parsed.value === undefined ? null : parsed.value;
    if (parsed.ok !== true) {
      call.reject(typeof value === 'string' ? value : errorToText(value));
      return;
    }
    const event = parsed.event;
    if (typeof event === 'string' && typeof parsed.version === 'number' && heeds(event)) {
      const fresh = kept.hold(event, value, parsed.version);
      if (fresh && call.rereadOf === event) dispatchEvent(event, fresh);
    }
    call.resolve(value);
  }

  function deliver(message: unknown): void {
    if (typeof message !== 'string') return;
    // Every window is sent every event; one this page does not listen to
    // (a task list in the idea pages) is not worth parsing.
    const name = eventNameOf(message);
    if (name !== null && !heeds(name)) {
      kept.forget(name);
      return;
    }
    let parsed: unknown;
    try {
      parsed = JSON.parse(message);
    } catch {
      console.error('[bridge] host sent a message that is not JSON');
      return;
    }
    if (!isObject(parsed)) return;
    if (parsed.kind === 'reply' && typeof parsed.id === 'number') {
      deliverReply(parsed as JsonObject & { id: number });
    } else if (parsed.kind === 'event' && typeof parsed.event === 'string') {
      deliverEvent(parsed as JsonObject & { event: string });
    }
  }

  return {
    invoke: (cmd, args) => invoke(cmd, args),
    listen,
    onEvent,
    deliver,
    heeds,
    label: () => transport.label() ?? '',
  };
}
