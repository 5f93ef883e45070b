import { describe, expect, it } from 'vitest';
import { createChannel, type Transport } from './channel';
import { createKeptPayloads } from './keptPayloads';

const task = (id: string, title = id) => ({ id, title });
const base = { tasks: [task('a'), task('b'), task('c'), task('d')], exceptions: [{ task_id: 'a' }] };
const ids = (payload: unknown) => (payload as { tasks: { id: string }[] }).tasks.map((t) => t.id).join('');

describe('changes applied to the kept payload', () => {
  it.each([
    ['nothing', {}, 'abcd'],
    ['one changed in place', { lists: { tasks: { put: [[1, task('b', 'B')]] } } }, 'abcd'],
    [
      'added first, between and last',
      {
        lists: {
          tasks: {
            put: [
              [0, task('0')],
              [3, task('x')],
              [6, task('z')],
            ],
          },
        },
      },
      '0abxcdz',
    ],
    ['dropped', { lists: { tasks: { drop: ['a', 'c', 'gone'] } } }, 'bd'],
    ['moved from the end to the front', { lists: { tasks: { put: [[0, task('d')]] } } }, 'dabc'],
    ['moved forward, one dropped', { lists: { tasks: { put: [[2, task('a')]], drop: ['d'] } } }, 'bca'],
  ])('%s', (_, changes, order) => {
    const kept = createKeptPayloads();
    kept.hold('tasks:updated', base, 1);
    const taken = kept.take('tasks:updated', changes, 2, 1);
    expect('payload' in taken && ids(taken.payload)).toBe(order);
  });

  it('keeps the records that did not change as the same objects, and the exceptions unless set', () => {
    const kept = createKeptPayloads();
    kept.hold('tasks:updated', base, 1);
    const first = kept.take('tasks:updated', { lists: { tasks: { put: [[1, task('b', 'B')]] } } }, 2, 1);
    if (!('payload' in first)) throw new Error('not applied');
    const tasks = first.payload.tasks as { id: string; title: string }[];
    expect(tasks[0]).toBe(base.tasks[0]);
    expect(tasks[1]).toEqual(task('b', 'B'));
    expect(first.payload.exceptions).toEqual(base.exceptions);
    // A listener sorting its list in place does not change what is kept.
    tasks.reverse();
    const second = kept.take('tasks:updated', { set: { exceptions: [] } }, 3, 2);
    expect('payload' in second && ids(second.payload)).toBe('abcd');
    expect('payload' in second && second.payload.exceptions).toEqual([]);
  });

  it('applies changes a reply already held to the same end', () => {
    const kept = createKeptPayloads();
    // Read after b changed and e came, before the event that brings both.
    kept.hold('tasks:updated', { tasks: [task('a'), task('b', 'B'), task('e'), task('c'), task('d')] }, 1);
    const taken = kept.take(
      'tasks:updated',
      {
        lists: {
          tasks: {
            put: [
              [1, task('b', 'B')],
              [2, task('e')],
            ],
          },
        },
      },
      2,
      1,
    );
    expect('payload' in taken && ids(taken.payload)).toBe('abecd');
  });

  it.each([
    ['without a base', undefined, 7, { lacking: true }],
    ['on another base', 5, 7, { lacking: true }],
    ['older than the kept one', 1, 2, { stale: true }],
    ['as old as the kept one', 2, 3, { stale: true }],
  ])('a change %s is not applied', (_, changesBase, version, expected) => {
    const kept = createKeptPayloads();
    kept.hold('tasks:updated', base, 3);
    expect(kept.take('tasks:updated', {}, version, changesBase ?? 99)).toEqual(expected);
  });

  it('does not apply changes it cannot read, and keeps nothing after them', () => {
    const kept = createKeptPayloads();
    kept.hold('tasks:updated', base, 1);
    expect(kept.take('tasks:updated', { lists: { tasks: { put: [['1', task('x')]] } } }, 2, 1)).toEqual({
      lacking: true,
    });
    expect(kept.take('tasks:updated', {}, 3, 2)).toEqual({ lacking: true });
  });
});

describe('versioned events through the channel', () => {
  function setup() {
    const posted: { id: number; cmd: string }[] = [];
    const transport: Transport = {
      post: (message) => void posted.push(JSON.parse(message) as { id: number; cmd: string }),
      token: () => 't',
      label: () => 'main',
    };
    const channel = createChannel(transport);
    const seen: unknown[] = [];
    const stop = channel.onEvent('tasks:updated', ({ payload }) => seen.push(payload));
    const event = (fields: object) =>
      channel.deliver(JSON.stringify({ kind: 'event', event: 'tasks:updated', ...fields }));
    const reply = (id: number, value: unknown, version: number) =>
      channel.deliver(JSON.stringify({ kind: 'reply', id, ok: true, value, event: 'tasks:updated', version }));
    return { channel, posted, seen, event, reply, stop };
  }

  it('builds each change on the list the page read, and reads it again when it cannot', async () => {
    const { channel, posted, seen, event, reply } = setup();
    const listed = channel.invoke('list_tasks');
    reply(posted[0].id, base, 4);
    await expect(listed).resolves.toEqual(base);

    event({ payload: { lists: { tasks: { drop: ['a'] } } }, version: 5, base: 4 });
    expect(ids(seen.at(-1))).toBe('bcd');
    // One change went missing: the list is read again, once, and handed out as the event.
    event({ payload: { lists: { tasks: { drop: ['b'] } } }, version: 7, base: 6 });
    event({ payload: { lists: { tasks: { drop: ['c'] } } }, version: 8, base: 7 });
    expect(seen).toHaveLength(1);
    expect(posted.map((p) => p.cmd)).toEqual(['list_tasks', 'list_tasks']);
    reply(posted[1].id, { tasks: [task('d')], exceptions: [] }, 8);
    await Promise.resolve();
    expect(ids(seen.at(-1))).toBe('d');
    event({ payload: { lists: { tasks: { put: [[0, task('e')]] } } }, version: 9, base: 8 });
    expect(ids(seen.at(-1))).toBe('ed');
  });

  it.each([
    ['nobody listened to the last change', false],
    ['a list came without a version', true],
  ])('reads the list again after %s', (_, unversioned) => {
    const { channel, posted, event, stop } = setup();
    event({ payload: base, version: 1 });
    if (unversioned) {
      event({ payload: base });
    } else {
      stop();
      event({ payload: { lists: {} }, version: 2, base: 1 });
      channel.onEvent('tasks:updated', () => undefined);
    }
    event({ payload: { lists: {} }, version: 3, base: 2 });
    expect(posted.map((p) => p.cmd)).toEqual(['list_tasks']);
  });
});
