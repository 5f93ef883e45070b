// A worker that inflates one stretch of a parcel (inflate.ts).
import { inflateBytes } from './inflate';

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<Uint8Array<ArrayBuffer>>) => void) | null;
  postMessage(message: { text: string } | { error: string }): void;
};

scope.onmessage = (event) => {
  inflateBytes(event.data).then(
    (text) => scope.postMessage({ text }),
    (error: unknown) => scope.postMessage({ error: String(error) }),
  );
};
