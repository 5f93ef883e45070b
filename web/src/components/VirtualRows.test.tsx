import { act, cleanup, render } from '@testing-library/react';
import { useRef } from 'react';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import { VirtualRows } from './VirtualRows';

// jsdom lays nothing out. The scroller here reports a new scroll offset at
// once but, as an engine can, lays its rows out at it only from the next
// frame on, and sends no scroll event when it does.
const HEIGHT = 300;
const ROW = 30;
const items = Array.from({ length: 1000 }, (_, i) => `row-${i}`);

let frames: FrameRequestCallback[] = [];
let reported = 0;
let laidOut = 0;

function nextFrame() {
  laidOut = reported;
  const due = frames;
  frames = [];
  act(() => due.forEach((callback) => callback(0)));
}

beforeEach(() => {
  reported = 0;
  laidOut = 0;
  frames = [];
  vi.spyOn(window, 'requestAnimationFrame').mockImplementation((callback) => frames.push(callback));
  vi.spyOn(window, 'cancelAnimationFrame').mockImplementation((id) => void (frames[id - 1] = () => undefined));
  const scroller = (element: Element) => element.classList.contains('scroller');
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return scroller(this) ? HEIGHT : 0;
  });
  vi.spyOn(Element.prototype, 'scrollHeight', 'get').mockImplementation(function (this: Element) {
    return scroller(this) ? items.length * ROW : 0;
  });
  vi.spyOn(Element.prototype, 'scrollTop', 'get').mockImplementation(function (this: Element) {
    return scroller(this) ? reported : 0;
  });
  vi.spyOn(Element.prototype, 'scrollTop', 'set').mockImplementation(function (this: Element, top: number) {
    if (scroller(this)) reported = Math.max(0, Math.min(top, items.length * ROW - HEIGHT));
  });
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
    const first = this.parentElement && scroller(this.parentElement) && this.parentElement.firstElementChild === this;
    return new DOMRect(0, first ? -laidOut : 0, 0, 0);
  });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function List({ reveal }: { reveal: { key: string } | null }) {
  const scroller = useRef<HTMLDivElement>(null);
  return (
    <div className="scroller" ref={scroller}>
      <VirtualRows
        items={items}
        itemKey={(item) => item}
        renderItem={(item) => <div data-row={item}>{item}</div>}
        scroller={scroller}
        estimate={ROW}
        reveal={reveal}
      />
    </div>
  );
}

const drawn = () => [...document.querySelectorAll<HTMLElement>('[data-row]')].map((row) => row.dataset.row);

test('the last row, requested, is drawn once the engine has laid the scroll out, though it sent no event', () => {
  const { rerender } = render(<List reveal={null} />);
  expect(drawn()).toContain('row-0');
  expect(drawn()).not.toContain('row-999');
  rerender(<List reveal={{ key: 'row-999' }} />);
  expect(reported).toBeGreaterThan(800 * ROW);
  for (let frame = 0; frame < 3; frame++) nextFrame();
  expect(drawn()).toContain('row-999');
  expect(drawn()).not.toContain('row-0');
  expect(drawn().length).toBeLessThan(100);
});
