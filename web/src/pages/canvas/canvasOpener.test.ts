import { describe, expect, it } from 'vitest';
import { createCanvasOpener, type CanvasRecord } from './canvasOpener';

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function fixture() {
  const log: string[] = [];
  const reads = new Map<string, ReturnType<typeof deferred<CanvasRecord>>>();
  let shown: string | null = null;
  let save: () => Promise<unknown> = () => Promise.resolve();
  const open = createCanvasOpener({
    shownId: () => shown,
    saveShown: () => {
      log.push(`save ${shown ?? '-'}`);
      return save();
    },
    read: (id) => {
      log.push(`read ${id}`);
      const d = deferred<CanvasRecord>();
      reads.set(id, d);
      return d.promise;
    },
    show: (canvas) => {
      shown = canvas.id;
      log.push(`show ${canvas.id}`);
    },
    fail: (kind) => log.push(`fail ${kind}`),
  });
  const answer = async (id: string) => {
    reads.get(id)?.resolve({ id, title: id, canvas_json: '{}' });
    await Promise.resolve();
    await Promise.resolve();
  };
  return { open, log, answer, reads, setSave: (s: typeof save) => (save = s) };
}

const tick = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('canvas switching', () => {
  it('saves the shown board before reading the next, and does nothing for the shown one', async () => {
    const { open, log, answer } = fixture();
    void open('A');
    await tick();
    await answer('A');
    void open('A');
    await tick();
    void open('B');
    await tick();
    await answer('B');
    expect(log).toEqual(['save -', 'read A', 'show A', 'save A', 'read B', 'show B']);
  });

  it('A, then B, then A again before B arrives keeps A and never shows B', async () => {
    const { open, log, answer } = fixture();
    void open('A');
    await tick();
    await answer('A');
    void open('B');
    await tick();
    void open('A');
    await tick();
    await answer('B');
    expect(log.filter((line) => line.startsWith('show'))).toEqual(['show A']);
  });

  it('keeps the current board when its save fails', async () => {
    const { open, log, answer, setSave } = fixture();
    void open('A');
    await tick();
    await answer('A');
    setSave(() => Promise.reject(new Error('disk full')));
    void open('B');
    await tick();
    expect(log.slice(-2)).toEqual(['save A', 'fail save']);
    expect(log).not.toContain('read B');
  });

  it('reports only the newest failed read', async () => {
    const { open, log, reads } = fixture();
    void open('A');
    await tick();
    void open('B');
    await tick();
    reads.get('A')?.reject(new Error('gone'));
    reads.get('B')?.reject(new Error('gone'));
    await tick();
    expect(log.filter((line) => line.startsWith('fail'))).toEqual(['fail open']);
  });
});
