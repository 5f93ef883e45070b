import { type Channel, errorToText, NO_HOST_ERROR, type Transport } from './channel';
import { inflateStretches, readLengths } from './inflate';
import { workerInflater } from './inflateWorkers';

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

/** Reads a parcel's text from the host's origin; `deflated`: its body is raw deflate. */
export type FetchText = (url: string, deflated: boolean) => Promise<string>;

/** What the host sends in place of a message too large for its script call. */
interface ParcelNotice {
  of: 'reply' | 'event';
  id?: number;
  event?: string;
  url: string;
  deflated: boolean;
}

const PARCEL_HEAD = '{"kind":"parcel",';
const PARCEL_URL = /^velquist:\/\/app\/__parcel\/[0-9a-f]{64}$/;

function readNotice(message: unknown): ParcelNotice | null {
  if (typeof message !== 'string' || !message.startsWith(PARCEL_HEAD) || message.length > 512) return null;
  let notice: unknown;
  try {
    notice = JSON.parse(message);
  } catch {
    return null;
  }
  const n = notice as Partial<ParcelNotice>;
  if (typeof n.url !== 'string' || !PARCEL_URL.test(n.url)) return null;
  const deflated = n.deflated === true;
  if (n.of === 'reply' && typeof n.id === 'number') return { of: 'reply', id: n.id, url: n.url, deflated };
  if (n.of === 'event' && typeof n.event === 'string') return { of: 'event', event: n.event, url: n.url, deflated };
  return null;
}

async function fetchFromHost(url: string, deflated: boolean): Promise<string> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${response.status} ${url}`);
  if (!deflated) return response.text();
  if (!response.body) throw new Error(`no body: ${url}`);
  const lengths = readLengths(response.headers.get('Velquist-Stretches'));
  if (!lengths) throw new Error(`no stretches: ${url}`);
  return inflateStretches(response.body, lengths, workerInflater);
}

// A parcel the page will not read is still taken, so the host lets it go; its body is not read.
async function releaseOnHost(url: string): Promise<void> {
  const response = await fetch(url);
  await response.body?.cancel();
}

type Fetched = { ok: true; text: unknown } | { ok: false; error: unknown };

/**
 * A message the size of the store (a task list) comes as a notice with the
 * address of its text, which the page fetches once from the host's origin:
 * carrying it as the call's argument cost the host several copies of it. The
 * fetched text goes to the channel in the notice's place, and messages that
 * come meanwhile wait behind it, so the order stays the host's. A parcel that
 * cannot be read still answers its call, with an error, and an event lost so
 * is named in the log.
 */
export function parcelReceiver(
  channel: Channel,
  fetchText: FetchText = fetchFromHost,
  release: (url: string) => Promise<void> = releaseOnHost,
): HostReceiver {
  let queue: Promise<void> | null = null;
  let waiting = 0;

  function lost(notice: ParcelNotice, error: unknown): void {
    const detail = errorToText(error);
    if (notice.of === 'reply') {
      channel.deliver(
        JSON.stringify({ kind: 'reply', id: notice.id, ok: false, value: `${NO_HOST_ERROR}: ${detail}` }),
      );
    } else {
      console.error(`[bridge] the host's "${notice.event}" could not be read and is lost: ${detail}`);
    }
  }

  return {
    deliver(message: unknown) {
      const notice = readNotice(message);
      if (notice?.of === 'event' && !channel.heeds(notice.event!)) {
        release(notice.url).catch((error: unknown) => console.error('[bridge] a parcel was not let go:', error));
        return;
      }
      if (!notice && !queue) {
        channel.deliver(message);
        return;
      }
      waiting++;
      // The fetch starts at once; its text goes in turn.
      const next: Promise<Fetched> = notice
        ? fetchText(notice.url, notice.deflated).then(
            (text) => ({ ok: true, text }),
            (error: unknown) => ({ ok: false, error }),
          )
        : Promise.resolve({ ok: true, text: message });
      queue = (queue ?? Promise.resolve())
        .then(() => next)
        .then((got) => {
          if (got.ok) channel.deliver(got.text);
          else if (notice) lost(notice, got.error);
        })
        .catch((error: unknown) => console.error('[bridge] a host message failed:', error))
        .finally(() => {
          if (--waiting === 0) queue = null;
        });
    },
  };
}

/**
 * Gives the host its entry point; later scripts cannot replace it. The host
 * may have sent messages already (a load counts as finished before the
 * page's module scripts have run): they wait in `__velquistEarly` and are
 * taken first, in order.
 */
export function installHostReceiver(win: Window, channel: Channel, fetchText?: FetchText): void {
  if (Object.prototype.hasOwnProperty.call(win, '__velquistHost')) return;
  const receiver = parcelReceiver(channel, fetchText);
  Object.defineProperty(win, '__velquistHost', {
    value: Object.freeze({ deliver: (message: unknown) => receiver.deliver(message) }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
  const early = win.__velquistEarly;
  delete win.__velquistEarly;
  if (Array.isArray(early)) for (const message of early as unknown[]) receiver.deliver(message);
}
