/**
 * Inflating the parcels the host compresses. The body is raw deflate
 * streams one after another, one for each stretch of the text, their
 * lengths in a header; each stretch is inflated as soon as it is in, side by
 * side in workers where the page has them: inflating a 60 MB task list took
 * the page's one thread over a second. The host writes the text in ASCII, so
 * decoding it is a copy.
 */

/** Inflates one stretch; `close` lets its resources go. */
export interface Inflater {
  inflate(stretch: Uint8Array<ArrayBuffer>): Promise<string>;
  close(): void;
}

/** The text of one raw deflate stream. */
export async function inflateBytes(stretch: Uint8Array<ArrayBuffer>): Promise<string> {
  const body = new ReadableStream<Uint8Array<ArrayBuffer>>({
    start(controller) {
      controller.enqueue(stretch);
      controller.close();
    },
  });
  const inflated = body.pipeThrough(new DecompressionStream('deflate-raw'));
  return new TextDecoder().decode(await new Response(inflated).arrayBuffer());
}

/** Inflates on the page's own thread. */
const onThisThread: Inflater = { inflate: inflateBytes, close: () => undefined };

/** The stretches' lengths as the host's header lists them; null when it is not such a list. */
export function readLengths(header: string | null): number[] | null {
  if (!header || !/^\d+(,\d+)*$/.test(header)) return null;
  return header.split(',').map(Number);
}

/**
 * Reads `body`, whose streams are `lengths` bytes long, and hands each one
 * to an inflater of its own (`makeInflater`, `onThisThread` when it has none)
 * as soon as it is in; the texts joined in order. Rejects when the body is
 * not as long as the lengths say, or a stretch does not inflate.
 */
export async function inflateStretches(
  body: ReadableStream<Uint8Array<ArrayBuffer>>,
  lengths: readonly number[],
  makeInflater: () => Inflater | null = () => null,
): Promise<string> {
  const total = lengths.reduce((sum, n) => sum + n, 0);
  const bytes = new Uint8Array(total);
  const inflaters: Inflater[] = [];
  const texts: Promise<string>[] = [];
  let at = 0;
  let ends = lengths[0] ?? 0;
  const handOver = () => {
    while (texts.length < lengths.length && at >= ends) {
      const start = ends - lengths[texts.length];
      const inflater = makeInflater() ?? onThisThread;
      inflaters.push(inflater);
      const text = inflater.inflate(bytes.slice(start, ends));
      // Seen as handled at once: a stretch that fails is reported through Promise.all.
      text.catch(() => undefined);
      texts.push(text);
      ends += lengths[texts.length] ?? 0;
    }
  };
  try {
    const reader = body.getReader();
    handOver();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (at + value.length > total) throw new Error('a parcel longer than its stretches');
      bytes.set(value, at);
      at += value.length;
      handOver();
    }
    if (at < total) throw new Error('a parcel shorter than its stretches');
    return (await Promise.all(texts)).join('');
  } finally {
    for (const inflater of inflaters) inflater.close();
  }
}
