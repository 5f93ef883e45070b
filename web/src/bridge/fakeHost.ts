import { HOST_HANDLER_NAME, type HostIdentity } from './hostTransport';

// An in-memory host for tests: it takes the page's calls through the same
// message handler the real host registers and answers through __velquistHost.
// Only tests and the end-to-end harness install it; the page never does.

export interface FakeCall {
  id: number;
  cmd: string;
  args: Record<string, unknown>;
  token: string;
}

export interface FakeEmit {
  target: string;
  event: string;
  payload: unknown;
}

/** Returns the reply value; throwing (a string or an Error) makes the call fail with that text. */
export type FakeHandler = (args: Record<string, unknown>, call: FakeCall) => unknown;

export interface FakeHostOptions {
  label?: string;
  token?: string;
  handlers?: Record<string, FakeHandler>;
}

export interface FakeHost {
  readonly label: string;
  readonly token: string;
  /** Accepted calls, in the order they arrived. */
  readonly calls: FakeCall[];
  /** Raw messages the host refused (not text, not a call, wrong token). */
  readonly refused: unknown[];
  /** Events the page sent to other windows. */
  readonly emitted: FakeEmit[];
  handle(cmd: string, handler: FakeHandler): void;
  callsOf(cmd: string): FakeCall[];
  emit(event: string, payload?: unknown): void;
  /** Resolves once every reply to calls made so far has been delivered. */
  settle(): Promise<void>;
  uninstall(): void;
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function defaultHandlers(host: () => FakeHost): Record<string, FakeHandler> {
  return {
    'plugin:window|is_maximized': () => false,
    'plugin:window|scale_factor': () => 1,
    'plugin:window|start_dragging': () => null,
    'plugin:window|close': () => null,
    'plugin:window|minimize': () => null,
    'plugin:window|toggle_maximize': () => null,
    'plugin:window|set_title': () => null,
    'plugin:event|emit_to': (args) => {
      const emitted = { target: String(args.target), event: String(args.event), payload: args.payload ?? null };
      host().emitted.push(emitted);
      if (emitted.target === host().label) host().emit(emitted.event, emitted.payload);
      return null;
    },
  };
}

export function installFakeHost(win: Window = window, options: FakeHostOptions = {}): FakeHost {
  const identity: HostIdentity = {
    label: options.label ?? 'main',
    token: options.token ?? 'f4ce0ffe1c2b3a4d5e6f708192a3b4c5',
  };
  const inFlight = new Set<Promise<void>>();
  let installed = true;

  const deliver = (message: object) => {
    if (installed) win.__velquistHost?.deliver(JSON.stringify(message));
  };

  const host: FakeHost = {
    label: identity.label,
    token: identity.token,
    calls: [],
    refused: [],
    emitted: [],
    handle(cmd, handler) {
      handlers[cmd] = handler;
    },
    callsOf: (cmd) => host.calls.filter((call) => call.cmd === cmd),
    emit(event, payload = null) {
      deliver({ kind: 'event', event, payload });
    },
    async settle() {
      while (inFlight.size > 0) await Promise.all([...inFlight]);
    },
    uninstall() {
      installed = false;
      delete (win as Partial<Window>).webkit;
      delete (win as Partial<Window>).__VELQUIST__;
    },
  };
  const handlers: Record<string, FakeHandler> = { ...defaultHandlers(() => host), ...options.handlers };

  function receive(message: unknown): void {
    if (typeof message !== 'string') {
      host.refused.push(message);
      return;
    }
    let call: FakeCall;
    try {
      call = JSON.parse(message) as FakeCall;
    } catch {
      host.refused.push(message);
      return;
    }
    const wellFormed =
      Number.isInteger(call?.id) &&
      call.id > 0 &&
      typeof call.cmd === 'string' &&
      typeof call.args === 'object' &&
      call.args !== null &&
      !Array.isArray(call.args);
    // Like the real host: a call without the view's token is dropped unanswered.
    if (!wellFormed || call.token !== identity.token) {
      host.refused.push(message);
      return;
    }
    host.calls.push(call);
    const reply = Promise.resolve()
      .then(() => {
        const handler = handlers[call.cmd];
        if (!handler) throw `Command ${call.cmd} not found`;
        return handler(call.args, call);
      })
      .then(
        (value) => deliver({ kind: 'reply', id: call.id, ok: true, value: value === undefined ? null : value }),
        (error) => deliver({ kind: 'reply', id: call.id, ok: false, value: errorText(error) }),
      )
      .finally(() => inFlight.delete(reply));
    inFlight.add(reply);
  }

  Object.defineProperty(win, '__VELQUIST__', {
    value: Object.freeze({ ...identity }),
    configurable: true,
    writable: false,
  });
  win.webkit = { messageHandlers: { [HOST_HANDLER_NAME]: { postMessage: receive } } };
  return host;
}
