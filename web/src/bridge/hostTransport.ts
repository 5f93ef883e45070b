import type { Channel, Transport } from './channel';

export interface HostIdentity {
  label: string;
  token: string;
}

export interface HostReceiver {
  deliver(message: unknown): void;
}

declare global {
  interface Window {
    /** Injected by the host into the top frame before any page script runs. */
    __VELQUIST__?: Readonly<HostIdentity>;
    /** Installed by the bridge; the host calls deliver() with JSON text. */
    __velquistHost?: HostReceiver;
    /** Messages the host sent before the bridge was installed, oldest first. */
    __velquistEarly?: unknown;
    webkit?: { messageHandlers?: Record<string, { postMessage(message: string): void } | undefined> };
  }
}

export const HOST_HANDLER_NAME = 'velquist';

export function windowTransport(win: Window): Transport {
  return {
    post(message) {
      const handler = win.webkit?.messageHandlers?.[HOST_HANDLER_NAME];
      if (!handler) throw new Error('no host message handler');
      handler.postMessage(message);
    },
    token: () => win.__VELQUIST__?.token ?? null,
    label: () => win.__VELQUIST__?.label ?? null,
  };
}

/**
 * Gives the host its entry point; later scripts cannot replace it. The host
 * may have sent messages already (a load counts as finished before the
 * page's module scripts have run): they wait in `__velquistEarly` and are
 * taken first, in order.
 */
export function installHostReceiver(win: Window, channel: Channel): void {
  if (Object.prototype.hasOwnProperty.call(win, '__velquistHost')) return;
  Object.defineProperty(win, '__velquistHost', {
    value: Object.freeze({ deliver: (message: unknown) => channel.deliver(message) }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
  const early = win.__velquistEarly;
  delete win.__velquistEarly;
  if (Array.isArray(early)) for (const message of early as unknown[]) channel.deliver(message);
}
