import { afterEach, describe, expect, it, vi } from 'vitest';
import { startFileDragRelay } from './fileDragRelay';
import type { FileDragEvent } from './ownWindow';
import {
  onFileDragLeaveNotice,
  onFileDragNotice,
  onLocateTask,
  onNoteFiles,
  sendLocateTask,
} from './pageNotifications';

function relayHarness(scale: () => Promise<number>) {
  let emit!: (event: FileDragEvent) => void;
  const noteField = document.createElement('textarea');
  noteField.setAttribute('data-note-drop', '');
  const inner = document.createElement('span');
  noteField.appendChild(inner);
  const elsewhere = document.createElement('div');

  const notices: unknown[] = [];
  const stops = [
    onFileDragNotice((point) => notices.push(['drag', point])),
    onFileDragLeaveNotice(() => notices.push(['leave'])),
    onNoteFiles((detail) => notices.push(['note', detail])),
  ];
  const hint = vi.fn();
  const drop = vi.fn();
  const scaleFactor = vi.fn(scale);
  const stopRelay = startFileDragRelay({
    ownWindow: { onFileDrag: (callback) => ((emit = callback), () => undefined), scaleFactor },
    onHint: hint,
    onDrop: drop,
    // Over the note field left of x = 100, elsewhere beyond.
    elementAt: (x) => (x < 100 ? inner : elsewhere),
  });
  const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
  return {
    emit: (event: FileDragEvent) => emit(event),
    settle,
    notices,
    hint,
    drop,
    scaleFactor,
    stop: () => [stopRelay, ...stops].forEach((stop) => stop()),
  };
}

describe('file drag relay', () => {
  it('turns physical positions into CSS pixels with the window scale factor', async () => {
    const relay = relayHarness(() => Promise.resolve(2));
    relay.emit({ type: 'enter', paths: ['/a.txt'], position: { x: 400, y: 100 } });
    relay.emit({ type: 'over', position: { x: 300, y: 60 } });
    relay.emit({ type: 'leave' });
    await relay.settle();
    expect(relay.notices).toEqual([['drag', { x: 200, y: 50 }], ['drag', { x: 150, y: 30 }], ['leave']]);
    expect(relay.hint.mock.calls).toEqual([[true], [true], [false]]);
    expect(relay.scaleFactor).toHaveBeenCalledTimes(1);
    relay.stop();
  });

  it('sends a drop on the note field to the editor and any other drop to the page', async () => {
    const relay = relayHarness(() => Promise.resolve(1));
    relay.emit({ type: 'drop', paths: ['/n.pdf'], position: { x: 50, y: 10 } });
    relay.emit({ type: 'drop', paths: ['/p.png'], position: { x: 150, y: 10 } });
    relay.emit({ type: 'drop', paths: [], position: { x: 150, y: 10 } });
    await relay.settle();
    expect(relay.notices).toEqual([['leave'], ['note', { paths: ['/n.pdf'] }], ['leave'], ['leave']]);
    expect(relay.drop.mock.calls).toEqual([[['/p.png'], { x: 150, y: 10 }]]);
    relay.stop();
  });

  it('keeps the order of events while the scale factor is being read, and uses 1 when unknown', async () => {
    let answer!: (value: number) => void;
    const relay = relayHarness(() => new Promise((resolve) => (answer = resolve)));
    relay.emit({ type: 'enter', paths: ['/a'], position: { x: 10, y: 10 } });
    relay.emit({ type: 'leave' });
    await relay.settle();
    expect(relay.notices).toEqual([]);
    answer(1);
    await relay.settle();
    expect(relay.notices).toEqual([['drag', { x: 10, y: 10 }], ['leave']]);
    relay.stop();
  });
});

describe('locate request', () => {
  afterEach(() => vi.useRealTimers());

  it('is sent 200 ms later, giving the target page time to listen', () => {
    vi.useFakeTimers();
    const seen = vi.fn();
    const stop = onLocateTask(seen);
    sendLocateTask({ taskId: 't1', view: 'calendar', date: '2025-03-05' });
    vi.advanceTimersByTime(199);
    expect(seen).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(seen).toHaveBeenCalledWith({ taskId: 't1', view: 'calendar', date: '2025-03-05' });
    stop();
  });
});
