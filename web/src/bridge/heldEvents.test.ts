import { describe, expect, it } from 'vitest';
import { createChannel } from './channel';
import { installHostReceiver } from './hostTransport';

function channelWithoutHost() {
  return createChannel({ token: () => 't', post: () => undefined, label: () => 'inspiration-main' });
}

const event = (name: string, payload: unknown) => JSON.stringify({ kind: 'event', event: name, payload });

describe('events that arrive before the page listens', () => {
  it('hands a held request to the first listener, in order, and only once', async () => {
    const channel = channelWithoutHost();
    channel.deliver(event('inspiration:idea:locate', { id: 'a' }));
    channel.deliver(event('inspiration:idea:locate', { id: 'b' }));

    const first: unknown[] = [];
    const second: unknown[] = [];
    channel.onEvent('inspiration:idea:locate', (e) => first.push(e.payload));
    await Promise.resolve();
    channel.onEvent('inspiration:idea:locate', (e) => second.push(e.payload));
    await Promise.resolve();

    expect(first).toEqual([{ id: 'a' }, { id: 'b' }]);
    expect(second).toEqual([]);
  });

  it('does not keep state events, nor requests that already had a listener', async () => {
    const channel = channelWithoutHost();
    channel.deliver(event('tasks:updated', { tasks: [] }));
    const stop = channel.onEvent('inspiration:quick:show', () => undefined);
    channel.deliver(event('inspiration:quick:show', {}));
    stop();

    const heard: string[] = [];
    channel.onEvent('tasks:updated', (e) => heard.push(e.event));
    channel.onEvent('inspiration:quick:show', (e) => heard.push(e.event));
    await Promise.resolve();
    expect(heard).toEqual([]);
  });

  it('takes what the host sent before the bridge was installed, first and in order', async () => {
    const early = [event('inspiration:idea:locate', { id: 'a' }), event('inspiration:idea:locate', { id: 'b' })];
    const win = { __velquistEarly: early } as unknown as Window;
    const channel = channelWithoutHost();
    installHostReceiver(win, channel);
    win.__velquistHost!.deliver(event('inspiration:idea:locate', { id: 'c' }));

    const seen: unknown[] = [];
    channel.onEvent('inspiration:idea:locate', (e) => seen.push(e.payload));
    await Promise.resolve();
    expect(seen).toEqual([{ id: 'a' }, { id: 'b' }, { id: 'c' }]);
    expect(win.__velquistEarly).toBeUndefined();
  });
});
