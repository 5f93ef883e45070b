import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { useEscapeFirst, type EscapeFirstOptions } from './useEscapeFirst';

function Overlay({ onEscape, options }: { onEscape(): void; options?: EscapeFirstOptions }) {
  useEscapeFirst(true, onEscape, options);
  return null;
}

afterEach(cleanup);

it('gives Escape to the overlay opened last; a drawer lets it pass while a dialog is open', () => {
  const drawer = vi.fn();
  const menu = vi.fn();
  const page = vi.fn();
  window.addEventListener('keydown', page);
  const view = render(<Overlay onEscape={drawer} options={{ unlessModalOpen: true }} />);
  view.rerender(
    <>
      <Overlay onEscape={drawer} options={{ unlessModalOpen: true }} />
      <Overlay onEscape={menu} />
    </>,
  );
  fireEvent.keyDown(window, { key: 'Escape' });
  expect([drawer.mock.calls.length, menu.mock.calls.length, page.mock.calls.length]).toEqual([0, 1, 0]);

  view.rerender(
    <>
      <Overlay onEscape={drawer} options={{ unlessModalOpen: true }} />
      <div aria-modal="true" />
    </>,
  );
  fireEvent.keyDown(window, { key: 'Escape' });
  expect([drawer.mock.calls.length, page.mock.calls.length]).toEqual([0, 1]);
  view.rerender(<Overlay onEscape={drawer} options={{ unlessModalOpen: true }} />);
  fireEvent.keyDown(window, { key: 'Escape' });
  expect([drawer.mock.calls.length, page.mock.calls.length]).toEqual([1, 1]);
  window.removeEventListener('keydown', page);
});
