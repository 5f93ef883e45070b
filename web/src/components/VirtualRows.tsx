import { Fragment, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode, type RefObject } from 'react';

/** Rows drawn beyond each edge of the visible part, so a quick scroll shows no gap. */
const OVERSCAN_PX = 400;
/** Drawings a requested row is aimed at before giving up. */
const REVEAL_TRIES = 12;
/** Frames a requested row's scroll is read again for, when the engine has not placed it yet. */
const SETTLE_FRAMES = 120;
/** The viewport assumed while the scroller has no size yet (not laid out, or a test without layout). */
const FALLBACK_VIEWPORT_PX = 900;

export interface VirtualRowsProps<T> {
  items: readonly T[];
  itemKey(item: T): string;
  /** Draws one item as exactly one element, measured as it is drawn. */
  renderItem(item: T): ReactNode;
  /** The scrolling element these rows sit in, maybe below other content. */
  scroller: RefObject<HTMLElement | null>;
  /** Height assumed for a row not drawn yet, until some rows are measured. */
  estimate: number;
  /** An item to bring on screen: each new request scrolls to it once. */
  reveal?: { key: string } | null;
  /** Whether an item holds a requested key (a row of several cards); by default, whether it is its own key. */
  holds?(item: T, key: string): boolean;
}

interface Viewport {
  /** Scroll offset of the scroller, less the rows' own offset inside it. */
  top: number;
  height: number;
  /** The scroller's own offset this was read at. */
  scroll: number;
}

/** Index of the first item whose bottom lies below `offset`, by the running heights. */
function indexAt(ends: readonly number[], offset: number): number {
  let low = 0;
  let high = ends.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (ends[middle] <= offset) low = middle + 1;
    else high = middle;
  }
  return low;
}

/** Each item's bottom, running: measured heights where known, else their mean, else the estimate. */
function runningEnds<T>(
  items: readonly T[],
  itemKey: (item: T) => string,
  heights: ReadonlyMap<string, number>,
  estimate: number,
) {
  let sum = 0;
  for (const height of heights.values()) sum += height;
  const fallback = heights.size > 0 ? sum / heights.size : estimate;
  const ends: number[] = [];
  let total = 0;
  for (const item of items) {
    total += heights.get(itemKey(item)) ?? fallback;
    ends.push(total);
  }
  return ends;
}

const startIn = (ends: readonly number[], index: number) => (index > 0 ? ends[index - 1] : 0);

/** Where the top of `start` lies in the scroll content of `scroller`. */
const offsetIn = (scroller: HTMLElement, start: HTMLElement) =>
  start.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop;

const viewportOf = (scroller: HTMLElement, start: HTMLElement): Viewport => ({
  top: scroller.scrollTop - offsetIn(scroller, start),
  height: scroller.clientHeight,
  scroll: scroller.scrollTop,
});
/** Layout gives fractions of a pixel that move a little between readings: closer than this counts as the same. */
const SAME_PX = 0.5;
const near = (a: number, b: number) => Math.abs(a - b) < SAME_PX;
const sameViewport = (a: Viewport, b: Viewport) =>
  near(a.top, b.top) && near(a.height, b.height) && near(a.scroll, b.scroll);

function keepOwnAnchor(scroller: HTMLElement) {
  scroller.style.overflowAnchor = 'none';
}

function scrollTo(scroller: HTMLElement, top: number) {
  scroller.scrollTop = top;
}

/**
 * A long run of rows that draws only what is on screen (plus a margin), with
 * spacers for the rest, so its cost does not grow with the number of rows.
 * Heights are measured once drawn and kept by key; rows never drawn count at
 * the mean of those measured. Several runs may share one scroller.
 */
export function VirtualRows<T>({
  items,
  itemKey,
  renderItem,
  scroller,
  estimate,
  reveal = null,
  holds,
}: VirtualRowsProps<T>) {
  const before = useRef<HTMLDivElement>(null);
  const after = useRef<HTMLDivElement>(null);
  const [heights, setHeights] = useState<ReadonlyMap<string, number>>(() => new Map());
  const [viewport, setViewport] = useState<Viewport>({ top: 0, height: 0, scroll: 0 });

  const ends = useMemo(() => runningEnds(items, itemKey, heights, estimate), [items, itemKey, heights, estimate]);
  const total = ends.length > 0 ? ends[ends.length - 1] : 0;
  const shownHeight = viewport.height > 0 ? viewport.height : FALLBACK_VIEWPORT_PX;
  const bottomEdge = viewport.top + shownHeight + OVERSCAN_PX;
  const first = indexAt(ends, viewport.top - OVERSCAN_PX);
  const last = bottomEdge <= 0 ? 0 : Math.max(first, Math.min(indexAt(ends, bottomEdge) + 1, items.length));

  // Where the rows sit in the scroller, and how much of them shows.
  useEffect(() => {
    // After the commit: the scroller's ref, an ancestor's, is set after this component's layout effects.
    const element = scroller.current;
    if (!element) return undefined;
    const read = () => {
      const start = before.current;
      if (!start) return;
      const next = viewportOf(element, start);
      setViewport((current) => (sameViewport(current, next) ? current : next));
    };
    // The rows keep their place themselves (below); an engine's own scroll
    // anchoring would move the scroll a second time for the same change.
    keepOwnAnchor(element);
    element.addEventListener('scroll', read, { passive: true });
    const resize = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(read);
    resize?.observe(element);
    read();
    return () => {
      element.removeEventListener('scroll', read);
      resize?.disconnect();
    };
  }, [scroller]);

  // The first row on screen, and where it started in the last drawing: when
  // heights measured above it move it, the scroll moves as much, so what
  // shows stays put.
  const anchor = useRef<{ key: string; start: number } | null>(null);
  useLayoutEffect(() => {
    const element = scroller.current;
    const kept = anchor.current;
    if (element && kept) {
      const index = items.findIndex((item) => itemKey(item) === kept.key);
      const shift = index < 0 ? 0 : startIn(ends, index) - kept.start;
      // Spacers that shrank may have pulled the scroll back already (to the end): start from where it was.
      const pulledBack =
        element.scrollTop < viewport.scroll && element.scrollTop >= element.scrollHeight - element.clientHeight - 1;
      if (shift !== 0) scrollTo(element, (pulledBack ? viewport.scroll : element.scrollTop) + shift);
    }
    const anchorIndex = Math.max(first, indexAt(ends, viewport.top));
    anchor.current =
      anchorIndex < last ? { key: itemKey(items[anchorIndex]), start: startIn(ends, anchorIndex) } : null;

    // A drawn row's height is the distance to the next element's top (its margins included).
    const found: [string, number][] = [];
    let node = before.current?.nextElementSibling ?? null;
    for (let index = first; index < last && node && node !== after.current; index++) {
      const next: Element | null = node.nextElementSibling;
      const height = next ? next.getBoundingClientRect().top - node.getBoundingClientRect().top : 0;
      const key = itemKey(items[index]);
      const known = heights.get(key);
      if (height > 0 && (known === undefined || !near(known, height))) found.push([key, height]);
      node = next;
    }
    // Drawn again, before the paint, with the spacers these heights give.
    // eslint-disable-next-line react-hooks/set-state-in-effect -- a measurement of the layout just made
    if (found.length > 0) setHeights((current) => new Map([...current, ...found]));
    // Spacers that shrank pull the scroll back without always telling: read it again.
    const start = before.current;
    const now = element && start ? viewportOf(element, start) : viewport;
    if (!sameViewport(now, viewport)) setViewport(now);
  }, [scroller, items, itemKey, ends, heights, first, last, viewport]);

  // Bring a requested row to the middle of the screen. Rows measured on the
  // way move it, so it is aimed at again after each drawing until it stands
  // where it should (a few drawings at most).
  const revealing = useRef<{ request: { key: string }; tries: number } | null>(null);
  useLayoutEffect(() => {
    if (reveal !== null && reveal !== revealing.current?.request) revealing.current = { request: reveal, tries: 0 };
    const pending = revealing.current;
    const element = scroller.current;
    const start = before.current;
    if (!pending || !element || !start) return;
    const { key } = pending.request;
    const index = items.findIndex((item) => (holds ? holds(item, key) : itemKey(item) === key));
    if (index < 0 || ++pending.tries > REVEAL_TRIES) {
      revealing.current = null;
      return;
    }
    const rowTop = offsetIn(element, start) + startIn(ends, index);
    const target = Math.min(
      Math.max(0, rowTop - element.clientHeight / 2),
      element.scrollHeight - element.clientHeight,
    );
    if (Math.abs(element.scrollTop - target) >= 1) {
      scrollTo(element, target);
    } else if (index >= first && index < last && heights.has(itemKey(items[index]))) {
      revealing.current = null;
      return undefined;
    }
    // The scroll is read from the next frame on, not in this drawing: each aim
    // then draws in a frame of its own instead of nesting updates inside this
    // one (React gives up after fifty). The engine may also have laid the rows
    // out at the old scroll, report the new one and tell nothing once it moves
    // them: read again each frame until it has.
    let frame = 0;
    let frames = 0;
    const again = () => {
      const next = viewportOf(element, start);
      if (!sameViewport(next, viewport)) setViewport(next);
      else if (++frames < SETTLE_FRAMES) frame = requestAnimationFrame(again);
    };
    frame = requestAnimationFrame(again);
    return () => cancelAnimationFrame(frame);
  });

  return (
    <>
      <div ref={before} aria-hidden style={{ height: startIn(ends, first) }} />
      {items.slice(first, last).map((item) => (
        <Fragment key={itemKey(item)}>{renderItem(item)}</Fragment>
      ))}
      <div ref={after} aria-hidden style={{ height: total - startIn(ends, last) }} />
    </>
  );
}
