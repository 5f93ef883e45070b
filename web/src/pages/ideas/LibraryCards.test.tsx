import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import type { Idea } from '../../bridge';
import { installFakeHost, type FakeHost } from '../../bridge/fakeHost';
import { applyLanguageSetting } from '../../i18n';
import { IdeaLibraryView } from './IdeaLibraryView';
import { CARD_ROW_ESTIMATE_PX } from './LibraryCards';

// jsdom lays nothing out: the list gets a size and a scroll offset, the
// spacer above the drawn rows sits where that offset puts it, and each drawn
// row counts at the height the list assumes for rows not measured.
const WIDTH = 630; // three columns of 190 px and more
const HEIGHT = 600;
const ROW = CARD_ROW_ESTIMATE_PX;

const COUNT = 1000;
const ideas: Idea[] = Array.from({ length: COUNT }, (_, i) => ({
  id: `idea-${i}`,
  title: `灵感 ${i}`,
  content: '',
  tags: [],
  // Newest first: idea-0 heads the list, idea-999 ends it.
  created_at: new Date(Date.UTC(2025, 0, 1) - i * 60_000).toISOString(),
  updated_at: '2025-01-01T00:00:00Z',
  attachments: [],
}));

let host: FakeHost;
const scrolled = new WeakMap<Element, number>();

beforeEach(() => {
  applyLanguageSetting('zh');
  localStorage.setItem('insp.layout', 'grid');
  localStorage.setItem('insp.typefilter', 'idea');
  host = installFakeHost(window, {
    label: 'inspiration-main',
    handlers: {
      get_settings: () => ({ theme: 'light', opacity: 0.8, hotkey_quick: 'alt+c' }),
      idea_list: () => ideas,
      canvas_list: () => [],
      idea_report_selection: () => null,
    },
  });
  const list = (element: Element) => element.matches('[data-testid="library-cards"]');
  vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockImplementation(function (this: HTMLElement) {
    return list(this) ? WIDTH : 0;
  });
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return list(this) ? HEIGHT : 0;
  });
  vi.spyOn(Element.prototype, 'scrollTop', 'get').mockImplementation(function (this: Element) {
    return scrolled.get(this) ?? 0;
  });
  const contentHeight = (element: Element) =>
    [...element.children].reduce(
      (sum, child) => sum + (child.matches('.lc-row') ? ROW : parseFloat((child as HTMLElement).style.height) || 0),
      0,
    );
  vi.spyOn(Element.prototype, 'scrollHeight', 'get').mockImplementation(function (this: Element) {
    return list(this) ? contentHeight(this) : 0;
  });
  vi.spyOn(Element.prototype, 'scrollTop', 'set').mockImplementation(function (this: Element, top: number) {
    scrolled.set(this, Math.max(0, Math.min(top, contentHeight(this) - HEIGHT)));
  });
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
    const parent = this.parentElement;
    const top = parent && list(parent) && parent.firstElementChild === this ? -(scrolled.get(parent) ?? 0) : 0;
    return new DOMRect(0, top, 0, 0);
  });
});
afterEach(() => {
  cleanup();
  host.uninstall();
  localStorage.clear();
  vi.restoreAllMocks();
});

const drawn = () => [...document.querySelectorAll<HTMLElement>('[data-idea-id]')].map((card) => card.dataset.ideaId);

async function openLibrary(onDeleteBatchRequest: (batch: { ideas: Idea[] }) => void = () => undefined) {
  render(
    <IdeaLibraryView
      onToast={() => undefined}
      onDeleteRequest={() => undefined}
      onDeleteBatchRequest={onDeleteBatchRequest}
      onTaskRequest={() => undefined}
    />,
  );
  await act(() => host.settle());
  return screen.getByTestId('library-cards');
}

test('a library of 1,000 ideas draws the rows of cards near the screen only, and later ones once scrolled to', async () => {
  const list = await openLibrary();
  const first = drawn();
  expect(first[0]).toBe('idea-0');
  expect(first.length).toBeLessThan(100);
  expect(list.querySelectorAll('.lc-row')[0].children).toHaveLength(3);

  act(() => {
    list.scrollTop = 1_000_000;
    list.dispatchEvent(new Event('scroll'));
  });
  const end = drawn();
  expect(end).toContain('idea-999');
  expect(end).not.toContain('idea-0');
  expect(end.length).toBeLessThan(100);
});

test('a located idea far down the list is scrolled to, drawn, selected and flashed', async () => {
  await openLibrary();
  expect(drawn()).not.toContain('idea-700');
  await act(async () => {
    host.emit('inspiration:idea:locate', { id: 'idea-700' });
    await host.settle();
  });
  // Drawn in the frames after the scroll.
  await vi.waitFor(() => {
    const card = document.querySelector('[data-idea-id="idea-700"]');
    expect(card?.className).toMatch(/selected/);
    expect(card?.className).toMatch(/flashing/);
  });
});

test('select all in batch selection takes every idea, drawn or not', async () => {
  const onDeleteBatchRequest = vi.fn();
  await openLibrary(onDeleteBatchRequest);
  fireEvent.click(screen.getByText('批量选择'));
  expect(document.querySelectorAll('.ic-tick').length).toBe(drawn().length);
  fireEvent.click(screen.getByText('全选'));
  expect(screen.getByText('已选 1000 条')).toBeTruthy();
  fireEvent.click(screen.getByText('删除所选'));
  const [batch] = onDeleteBatchRequest.mock.calls[0] as [{ ideas: Idea[] }];
  expect(batch.ideas).toHaveLength(COUNT);
  expect(batch.ideas.at(-1)?.id).toBe('idea-999');
});
