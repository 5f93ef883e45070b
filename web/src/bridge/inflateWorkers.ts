import { type Inflater, inflateBytes } from './inflate';
// Inlined: a worker made from the page's own memory starts without a
// request to the host, whose thread is busy sending the parcel itself.
import InflateWorker from './inflateWorker.ts?worker&inline';

/**
 * An inflater in a worker of its own, let go with `close`; null where the
 * page has no workers. A stretch whose worker cannot start is inflated on
 * the page's thread instead.
 */
export function workerInflater(): Inflater | null {
  if (typeof Worker === 'undefined') return null;
  let worker: Worker;
  try {
    worker = new InflateWorker();
  } catch {
    return null;
  }
  return {
    inflate: (stretch) =>
      new Promise<string>((resolve, reject) => {
        worker.onmessage = (event: MessageEvent<{ text: string } | { error: string }>) => {
          if ('text' in event.data) resolve(event.data.text);
          else reject(new Error(event.data.error));
        };
        worker.onerror = (event) => {
          event.preventDefault();
          inflateBytes(stretch).then(resolve, reject);
        };
        worker.postMessage(stretch);
      }),
    close: () => worker.terminate(),
  };
}
