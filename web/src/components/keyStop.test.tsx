import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { keyStop, takeMenuAskedByKeys } from './keyStop';

afterEach(cleanup);

function mount() {
  const onClick = vi.fn();
  const onMenu = vi.fn((event: { clientX: number; clientY: number }) => [
    event.clientX,
    event.clientY,
    takeMenuAskedByKeys(),
  ]);
  render(
    <div
      className="key-stop"
      data-testid="card"
      {...keyStop}
      onClick={onClick}
      onContextMenu={(event) => onMenu(event)}
    >
      <button type="button">inner</button>
    </div>,
  );
  const card = screen.getByTestId('card');
  card.getBoundingClientRect = () => ({ left: 10, top: 20, right: 210, bottom: 60, width: 200, height: 40 }) as DOMRect;
  return { card, onClick, onMenu };
}

describe('an element the keys reach (keyStop)', () => {
  it('is a Tab stop', () => {
    expect(mount().card.tabIndex).toBe(0);
  });

  it.each([
    ['Enter', {}, 'click'],
    ['ContextMenu', {}, 'menu'],
    ['F10', { shiftKey: true }, 'menu'],
    ['F10', {}, 'nothing'],
    ['Enter', { isComposing: true }, 'nothing'],
    ['Enter', { keyCode: 229 }, 'nothing'],
    ['Enter', { ctrlKey: true }, 'nothing'],
    [' ', {}, 'nothing'],
  ])('%s %o: %s', (key, init, what) => {
    const { card, onClick, onMenu } = mount();
    fireEvent.keyDown(card, { key, ...init });
    expect(onClick).toHaveBeenCalledTimes(what === 'click' ? 1 : 0);
    expect(onMenu).toHaveBeenCalledTimes(what === 'menu' ? 1 : 0);
    // At the element's lower left, as a key's request a menu can tell from the pointer's.
    if (what === 'menu') expect(onMenu.mock.results[0].value).toEqual([26, 60, true]);
  });

  it('leaves the keys of a control inside it to that control', () => {
    const { onClick, onMenu } = mount();
    fireEvent.keyDown(screen.getByText('inner'), { key: 'Enter' });
    fireEvent.keyDown(screen.getByText('inner'), { key: 'ContextMenu' });
    expect(onClick).not.toHaveBeenCalled();
    expect(onMenu).not.toHaveBeenCalled();
  });
});
