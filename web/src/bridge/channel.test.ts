import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { channel, invoke, listen, onEvent } from './index';
import { eventNameOf, NO_HOST_ERROR } from './channel';
import { installFakeHost, type FakeHost } from './fakeHost';

let host: FakeHost;

beforeEach(() => {
  host = installFakeHost(window, { label: 'inspiration-main', token: 'abc123' });
});

afterEach(() => {
  host.uninstall();
});

describe('calls', () => {
  it('matches each reply to its own call, whatever the order of the replies', async () => {
    let releaseSlow!: () => void;
    host.handle('slow', () => new Promise((resolve) => (releaseSlow = () => resolve('slow answer'))));
    host.handle('fast', (args) => ({ echoed: args.value }));

    const slow = invoke('slow');
    const fast = invoke('fast', { value: 7 });
    await expect(fast).resolves.toEqual({ echoed: 7 });
    releaseSlow();
    await expect(slow).resolves.toBe('slow answer');
  });

  it('sends the id, the command, the arguments and the token as one JSON text', async () => {
    const posted: unknown[] = [];
    const handler = window.webkit!.messageHandlers!.velquist!;
    const original = handler.postMessage;
    handler.postMessage = (message) => {
      posted.push(message);
      original(message);
    };
    host.handle('update_task', () => null);

    await invoke('update_task', { id: 't1', patch: { due_date: '2025-03-05' } });
    await invoke('update_task', { id: 't2', patch: {} });

    expect(posted.every((message) => typeof message === 'string')).toBe(true);
    expect(host.refused).toEqual([]);
    const [first, second] = host.calls;
    expect(first).toMatchObject({
      cmd: 'update_task',
      token: 'abc123',
      args: { id: 't1', patch: { due_date: '2025-03-05' } },
    });
    expect(first.id).toBeGreaterThan(0);
    expect(second.id).toBeGreaterThan(first.id);
  });

  it('rejects with the host error text itself', async () => {
    host.handle('delete_task', () => {
      throw '任务不存在';
    });
    await expect(invoke('delete_task', { id: 'x' })).rejects.toBe('任务不存在');
    await expect(invoke('no_such_command')).rejects.toBe('Command no_such_command not found');
  });

  it('fails at once without a host', async () => {
    host.uninstall();
    await expect(invoke('list_tasks')).rejects.toBe(NO_HOST_ERROR);
  });

  it('passes texts that look like markup or script through as data', async () => {
    const tricky = `"</script><img src=x onerror=alert(1)>\u2028'\\${'`'}`;
    host.handle('idea_get', (args) => ({ title: args.title }));
    await expect(invoke('idea_get', { title: tricky })).resolves.toEqual({ title: tricky });

    const seen: unknown[] = [];
    const stop = onEvent('inspiration:store:changed', ({ payload }) => seen.push(payload));
    host.emit('inspiration:store:changed', { kind: tricky });
    expect(seen).toEqual([{ kind: tricky }]);
    stop();
  });

  it('ignores host messages that are not well-formed text', () => {
    const deliver = window.__velquistHost!.deliver;
    const seen = vi.fn();
    const stop = onEvent('tasks:updated', seen);
    expect(() => deliver({ kind: 'event', event: 'tasks:updated', payload: 1 })).not.toThrow();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => deliver('{not json')).not.toThrow();
    expect(() => deliver(JSON.stringify({ kind: 'reply', id: 99999, ok: true, value: 1 }))).not.toThrow();
    expect(seen).not.toHaveBeenCalled();
    stop();
  });

  it('keeps the host entry point from being replaced', () => {
    const before = window.__velquistHost;
    expect(() => {
      (window as { __velquistHost?: unknown }).__velquistHost = { deliver: () => undefined };
    }).toThrow();
    expect(window.__velquistHost).toBe(before);
  });
});

describe('events', () => {
  it('reaches every listener of that event, in order, and no other', () => {
    const order: string[] = [];
    const stopA = onEvent('mode:changed', ({ payload }) => order.push(`a:${String(payload)}`));
    const stopB = onEvent('mode:changed', ({ payload }) => order.push(`b:${String(payload)}`));
    const stopOther = onEvent('win:dock', () => order.push('dock'));

    host.emit('mode:changed', 'expanded');
    expect(order).toEqual(['a:expanded', 'b:expanded']);
    [stopA, stopB, stopOther].forEach((stop) => stop());
  });

  it('stops a listener that asked to stop, even while the event is being handed out', async () => {
    const seen: string[] = [];
    const stopOnce = onEvent('command', () => {
      seen.push('once');
      stopOnce();
    });
    const stopLate = await listen('command', () => seen.push('late'));

    host.emit('command', { type: 'x' });
    stopLate();
    host.emit('command', { type: 'y' });
    expect(seen).toEqual(['once', 'late']);
  });

  it('keeps handing out an event after one listener throws', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const seen = vi.fn();
    const stopBad = onEvent('reminder:toast', () => {
      throw new Error('broken page code');
    });
    const stopGood = onEvent('reminder:toast', ({ payload }) => {
      seen(payload);
    });
    host.emit('reminder:toast', [1]);
    expect(seen).toHaveBeenCalledWith([1]);
    stopBad();
    stopGood();
  });

  it('removes only the registration it was returned for', () => {
    const handler = vi.fn();
    const first = onEvent('folders:updated', handler);
    const second = onEvent('folders:updated', handler);
    first();
    host.emit('folders:updated', {});
    expect(handler).toHaveBeenCalledTimes(1);
    second();
  });

  it('reads an event only when the page listens to it or holds it for a listener', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const deliver = window.__velquistHost!.deliver;
    // Broken after its name: a read of it would be logged as not JSON.
    const broken = (name: string) => `{"kind":"event","event":"${name}","payload":[{`;
    deliver(broken('tasks:updated'));
    expect(error).not.toHaveBeenCalled();

    const seen = vi.fn();
    const stop = onEvent('tasks:updated', seen);
    deliver(broken('tasks:updated'));
    expect(error).toHaveBeenCalledTimes(1);
    host.emit('tasks:updated', [1]);
    expect(seen).toHaveBeenCalledWith(expect.objectContaining({ payload: [1] }));
    stop();

    // An event held until heard is read though nobody listens yet.
    deliver(broken('inspiration:idea:locate'));
    expect(error).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['{"kind":"event","event":"tasks:updated","payload":[]}', 'tasks:updated'],
    ['{"kind":"event","event":"a\\"b","payload":1}', null],
    ['{"event":"tasks:updated","kind":"event","payload":[]}', null],
    ['{"kind":"reply","id":1,"ok":true,"value":null}', null],
  ])('reads the name of %s as the host writes it, or leaves it to the parse', (text, name) => {
    expect(eventNameOf(text)).toBe(name);
  });

  it('knows the label of its window', () => {
    expect(channel.label()).toBe('inspiration-main');
  });
});
