import { deflateRawSync } from 'node:zlib';
import { describe, expect, it, vi } from 'vitest';
import { type Channel, createChannel, NO_HOST_ERROR } from './channel';
import { installHostReceiver, parcelReceiver } from './hostTransport';
import { type Inflater, inflateBytes, inflateStretches, readLengths } from './inflate';

const url = (n: number) => `velquist://app/__parcel/${String(n).padStart(64, '0')}`;
const eventNotice = (name: string, n: number) =>
  JSON.stringify({ kind: 'parcel', of: 'event', event: name, url: url(n) });
const replyNotice = (id: number, n: number) => JSON.stringify({ kind: 'parcel', of: 'reply', id, url: url(n) });
const event = (name: string, payload: unknown) => JSON.stringify({ kind: 'event', event: name, payload });
const reply = (id: number, value: unknown) => JSON.stringify({ kind: 'reply', id, ok: true, value });

function recordingChannel() {
  const got: unknown[] = [];
  return { got, channel: { deliver: (m: unknown) => got.push(m), heeds: () => true } as unknown as Channel };
}

/** Fetches that the test settles, by address. */
function heldFetches() {
  const settle = new Map<string, { resolve(text: string): void; reject(error: Error): void }>();
  const fetchText = vi.fn(
    (address: string) => new Promise<string>((resolve, reject) => settle.set(address, { resolve, reject })),
  );
  return { fetchText, settle: (n: number) => settle.get(url(n))! };
}

describe('messages the host sends as parcels', () => {
  it('keeps the host’s order: what follows a parcel waits for it, and parcels go in turn', async () => {
    const { got, channel } = recordingChannel();
    const { fetchText, settle } = heldFetches();
    const receiver = parcelReceiver(channel, fetchText);

    receiver.deliver('before');
    receiver.deliver(eventNotice('tasks:updated', 1));
    receiver.deliver('small after the first');
    receiver.deliver(replyNotice(7, 2));
    receiver.deliver('small after the second');
    // Both fetches start at once.
    expect(fetchText.mock.calls.map(([a]) => a)).toEqual([url(1), url(2)]);
    expect(got).toEqual(['before']);

    settle(2).resolve('second');
    await new Promise((done) => setTimeout(done, 0));
    expect(got).toEqual(['before']);

    settle(1).resolve('first');
    await vi.waitFor(() => expect(got).toHaveLength(5));
    expect(got).toEqual(['before', 'first', 'small after the first', 'second', 'small after the second']);

    receiver.deliver('later');
    expect(got.at(-1)).toBe('later');
  });

  it('answers the call of a reply it could not fetch with an error, and names a lost event in the log', async () => {
    const channel = createChannel({ token: () => 't', post: () => undefined, label: () => 'main' });
    const { fetchText, settle } = heldFetches();
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const receiver = parcelReceiver(channel, fetchText);
    const heard: unknown[] = [];
    channel.onEvent('tasks:updated', (e) => heard.push(e.payload));

    const lostCall = channel.invoke('list_tasks');
    const nextCall = channel.invoke('list_folders');
    receiver.deliver(eventNotice('tasks:updated', 1));
    receiver.deliver(replyNotice(1, 2));
    receiver.deliver(reply(2, ['folder']));
    receiver.deliver(event('tasks:updated', { tasks: ['after'] }));
    settle(1).reject(new Error('404 not found'));
    settle(2).reject(new Error('404 not found'));

    await expect(lostCall).rejects.toBe(`${NO_HOST_ERROR}: 404 not found`);
    await expect(nextCall).resolves.toEqual(['folder']);
    await vi.waitFor(() => expect(heard).toEqual([{ tasks: ['after'] }]));
    expect(error).toHaveBeenCalledWith(expect.stringContaining('"tasks:updated"'));
    error.mockRestore();
  });

  it('lets a parcel of an event the page does not listen to go unread, holding nothing back', () => {
    const channel = createChannel({ token: () => 't', post: () => undefined, label: () => 'inspiration-quick' });
    const { fetchText } = heldFetches();
    const release = vi.fn(() => Promise.resolve());
    const receiver = parcelReceiver(channel, fetchText, release);
    const heard: unknown[] = [];
    channel.onEvent('settings:updated', (e) => heard.push(e.payload));

    receiver.deliver(eventNotice('tasks:updated', 1));
    receiver.deliver(event('settings:updated', 'after'));
    expect(fetchText).not.toHaveBeenCalled();
    expect(release).toHaveBeenCalledWith(url(1));
    expect(heard).toEqual(['after']);
  });

  it('passes on messages that only look like a notice, as they are', () => {
    const { got, channel } = recordingChannel();
    const fetchText = vi.fn(() => Promise.resolve('fetched'));
    const receiver = parcelReceiver(channel, fetchText);
    const lookalikes = [
      JSON.stringify({ kind: 'parcel', of: 'reply', id: 1, url: 'https://example.org/__parcel/' + '0'.repeat(64) }),
      JSON.stringify({ kind: 'parcel', of: 'reply', url: url(1) }),
      JSON.stringify({ kind: 'parcel', of: 'other', event: 'x', url: url(1) }),
      JSON.stringify({ kind: 'parcel', of: 'event', event: 'x', url: url(1).slice(0, -1) }),
      { kind: 'parcel', of: 'event', event: 'x', url: url(1) },
    ];
    for (const m of lookalikes) receiver.deliver(m);
    expect(fetchText).not.toHaveBeenCalled();
    expect(got).toEqual(lookalikes);
  });

  it('fetches a parcel the host sent before the bridge was installed, in its place', async () => {
    const { got, channel } = recordingChannel();
    const win = { __velquistEarly: ['first', eventNotice('tasks:updated', 1)] } as unknown as Window;
    installHostReceiver(win, channel, () => Promise.resolve('fetched'));
    win.__velquistHost!.deliver('last');
    await vi.waitFor(() => expect(got).toHaveLength(3));
    expect(got).toEqual(['first', 'fetched', 'last']);
  });
});

/** A body arriving in reads of `size` bytes. */
function bodyOf(bytes: Uint8Array<ArrayBuffer>, size: number): ReadableStream<Uint8Array<ArrayBuffer>> {
  let at = 0;
  return new ReadableStream({
    pull(controller) {
      if (at >= bytes.length) controller.close();
      else controller.enqueue(bytes.slice(at, (at += size)));
    },
  });
}

describe('parcels the host sends compressed', () => {
  it('fetches the body as the notice says: raw deflate, or as it is', () => {
    const { channel } = recordingChannel();
    const fetchText = vi.fn(() => new Promise<string>(() => undefined));
    const receiver = parcelReceiver(channel, fetchText);
    receiver.deliver(JSON.stringify({ kind: 'parcel', of: 'reply', id: 1, url: url(1), deflated: true }));
    receiver.deliver(replyNotice(2, 2));
    receiver.deliver(JSON.stringify({ kind: 'parcel', of: 'event', event: 'x', url: url(3), deflated: 'yes' }));
    expect(fetchText.mock.calls).toEqual([
      [url(1), true],
      [url(2), false],
      [url(3), false],
    ]);
  });

  const text = JSON.stringify({
    tasks: Array.from({ length: 3000 }, (_, i) => ({ id: `t${i}`, title: `task ${i}` })),
  });
  // Three stretches compressed apart, as the host sends them.
  const bytes = Buffer.from(text);
  const third = Math.floor(bytes.length / 3);
  const stretches = [bytes.subarray(0, third), bytes.subarray(third, 2 * third), bytes.subarray(2 * third)].map(
    (part) => deflateRawSync(part),
  );
  const body = new Uint8Array(Buffer.concat(stretches));
  const lengths = stretches.map((s) => s.length);

  // Stands in for a worker: inflates when the test says so, or fails to start.
  function fakeWorkers(starts = true) {
    const made: { handed: number; closed: boolean }[] = [];
    const make = (): Inflater => {
      const mine = { handed: 0, closed: false };
      made.push(mine);
      return {
        inflate: (stretch) => {
          mine.handed++;
          return starts ? inflateBytes(stretch) : Promise.reject(new Error('no worker'));
        },
        close: () => (mine.closed = true),
      };
    };
    return { made, make };
  }

  it('inflates each stretch by itself, on this thread or in a worker of its own, to the same text', async () => {
    for (const size of [body.length, 8192, 61]) {
      await expect(inflateStretches(bodyOf(body, size), lengths)).resolves.toBe(text);
      const workers = fakeWorkers();
      await expect(inflateStretches(bodyOf(body, size), lengths, workers.make)).resolves.toBe(text);
      expect(workers.made).toEqual(Array(3).fill({ handed: 1, closed: true }));
    }
  });

  it('hands a stretch over as soon as it is in', async () => {
    const workers = fakeWorkers();
    let pulled = 0;
    const slow = new ReadableStream<Uint8Array<ArrayBuffer>>({
      pull(controller) {
        if (pulled === 0) controller.enqueue(body.slice(0, lengths[0] + 1));
        else if (pulled === 1) return new Promise(() => undefined);
        pulled++;
      },
    });
    void inflateStretches(slow, lengths, workers.make);
    await vi.waitFor(() => expect(pulled).toBe(1));
    expect(workers.made.map((w) => w.handed)).toEqual([1]);
  });

  it('refuses a body that does not inflate or is not as long as its stretches, and lets the workers go', async () => {
    const cases: [string, Uint8Array<ArrayBuffer>, number[]][] = [
      ['not raw deflate', new TextEncoder().encode('{"tasks":[]}'), [12]],
      ['shorter', body.slice(0, body.length - 1), lengths],
      ['longer', body, lengths.slice(0, 2)],
    ];
    for (const [what, bytesOf, lengthsOf] of cases) {
      const workers = fakeWorkers();
      await expect(inflateStretches(bodyOf(bytesOf, 64), lengthsOf, workers.make), what).rejects.toBeDefined();
      expect(
        workers.made.every((w) => w.closed),
        what,
      ).toBe(true);
    }
    await expect(inflateStretches(bodyOf(body, 64), lengths, fakeWorkers(false).make)).rejects.toThrow('no worker');
  });

  it('reads the lengths only from a list of numbers', () => {
    expect(readLengths('120,7,3')).toEqual([120, 7, 3]);
    for (const header of [null, '', '1,,2', '-1', '1.5', '1, 2'])
      expect(readLengths(header), String(header)).toBeNull();
  });
});
