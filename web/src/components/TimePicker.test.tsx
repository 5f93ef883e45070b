import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { applyLanguageSetting } from '../i18n/translate';
import { TimePicker } from './TimePicker';
import { placeTimePop } from './datePlacement';
import { rowAtOffset } from './TimeWheel';

beforeEach(() => {
  applyLanguageSetting('zh');
  vi.useFakeTimers({ now: new Date(2025, 2, 14, 14, 37) });
  Element.prototype.scrollTo = function scrollTo(this: Element, options?: ScrollToOptions | number) {
    if (typeof options === 'object' && options.top !== undefined) this.scrollTop = options.top;
  };
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function Owner({ initial = '', spy }: { initial?: string; spy: Record<string, (...args: unknown[]) => void> }) {
  const [value, setValue] = useState(initial);
  const [open, setOpen] = useState(false);
  return (
    <TimePicker
      value={value}
      open={open}
      onToggle={() => setOpen((o) => !o)}
      onChange={(time) => {
        spy.onChange(time);
        setValue(time);
      }}
      onClear={() => {
        spy.onClear();
        setValue('');
      }}
      onConfirm={() => {
        spy.onConfirm();
        setOpen(false);
      }}
      onDismiss={() => {
        spy.onDismiss();
        setOpen(false);
      }}
    />
  );
}

const spies = () => ({ onChange: vi.fn(), onClear: vi.fn(), onConfirm: vi.fn(), onDismiss: vi.fn() });
const pill = () => document.querySelector<HTMLButtonElement>('.time-picker-pill')!;
const lists = () => [...document.querySelectorAll<HTMLDivElement>('.time-wheel-list')];
const selected = () => [...document.querySelectorAll('.time-wheel-row.on')].map((row) => row.textContent);

describe('TimePicker', () => {
  it('opens on the current time without writing, and "确认" writes it', () => {
    const spy = spies();
    render(<Owner spy={spy} />);
    expect(pill().textContent).toBe('🔔 提醒');
    fireEvent.click(pill());
    expect(pill().classList.contains('on')).toBe(true);
    expect(selected()).toEqual(['14', '37']);
    expect(lists().map((list) => list.scrollTop)).toEqual([14 * 30, 37 * 30]);
    expect(screen.queryByText('清除提醒')).toBeNull();
    expect(spy.onChange).not.toHaveBeenCalled();
    fireEvent.click(screen.getByText('确认'));
    expect(spy.onChange).toHaveBeenCalledWith('14:37');
    expect(spy.onConfirm).toHaveBeenCalled();
    expect(pill().textContent).toBe('🔔 14:37');
  });

  it('selects the row nearest the centre 150 ms after the last scroll', () => {
    const spy = spies();
    render(<Owner initial="09:30" spy={spy} />);
    fireEvent.click(pill());
    const minutes = lists()[1];
    minutes.scrollTop = 72; // 2.4 rows down
    fireEvent.scroll(minutes);
    act(() => {
      vi.advanceTimersByTime(100);
    });
    fireEvent.scroll(minutes);
    act(() => {
      vi.advanceTimersByTime(140);
    });
    expect(spy.onChange).not.toHaveBeenCalled();
    act(() => {
      vi.advanceTimersByTime(20);
    });
    expect(spy.onChange).toHaveBeenCalledWith('09:02');
  });

  it('writes the clicked hour with the shown minute and keeps the wheel still while it glides', () => {
    const spy = spies();
    render(<Owner initial="09:30" spy={spy} />);
    fireEvent.click(pill());
    const hours = lists()[0];
    fireEvent.click(screen.getAllByText('17')[0]);
    expect(spy.onChange).toHaveBeenCalledWith('17:30');
    expect(hours.scrollTop).toBe(17 * 30);
  });

  it('keeps a click made while an earlier scroll is still settling', () => {
    const spy = spies();
    render(<Owner initial="09:30" spy={spy} />);
    fireEvent.click(pill());
    const hours = lists()[0];
    fireEvent.scroll(hours);
    act(() => {
      vi.advanceTimersByTime(140);
    });
    // The glide has not moved the wheel yet when the settle comes due.
    hours.scrollTo = () => undefined;
    fireEvent.click(screen.getAllByText('17')[0]);
    act(() => {
      vi.advanceTimersByTime(200);
    });
    expect(spy.onChange.mock.calls).toEqual([['17:30']]);
  });

  it('lets a clicked row glide to rest even when its scrolling stalls on the way', () => {
    const spy = spies();
    render(<Owner initial="18:30" spy={spy} />);
    fireEvent.click(pill());
    const hours = lists()[0];
    hours.scrollTo = () => undefined;
    fireEvent.click(screen.getAllByText('09')[0]);
    // Half-way down the glide, then no scroll event for 500 ms.
    hours.scrollTop = 16 * 30;
    fireEvent.scroll(hours);
    act(() => {
      vi.advanceTimersByTime(500);
    });
    expect(hours.scrollTop).toBe(16 * 30);
    hours.scrollTop = 9 * 30;
    fireEvent.scroll(hours);
    act(() => {
      vi.advanceTimersByTime(200);
    });
    expect(spy.onChange.mock.calls).toEqual([['09:30']]);
  });

  it('steps with the arrow keys, clears, and dismisses on the backdrop keeping the value', () => {
    const spy = spies();
    render(<Owner initial="23:59" spy={spy} />);
    fireEvent.click(pill());
    fireEvent.keyDown(lists()[0], { key: 'ArrowDown' });
    expect(spy.onChange).not.toHaveBeenCalled(); // already the last hour
    fireEvent.keyDown(lists()[0], { key: 'ArrowUp' });
    expect(spy.onChange).toHaveBeenLastCalledWith('22:59');
    fireEvent.mouseDown(document.querySelector('.picker-backdrop')!);
    expect(spy.onDismiss).toHaveBeenCalled();
    expect(document.querySelector('.time-pop')).toBeNull();
    expect(pill().textContent).toBe('🔔 22:59');
    fireEvent.click(pill());
    fireEvent.click(screen.getByText('清除提醒'));
    expect(spy.onClear).toHaveBeenCalled();
  });

  it.each([
    ['under the pill', { left: 20, top: 100, bottom: 130 }, { left: 20, top: 136 }],
    ['pulled in from the right edge of a narrow widget', { left: 155, top: 180, bottom: 210 }, { left: 94, top: 216 }],
    ['above the pill near the bottom', { left: 20, top: 500, bottom: 530 }, { left: 20, top: 264 }],
  ])('opens %s', (_, pill, place) => {
    expect(
      placeTimePop({ right: pill.left + 80, ...pill }, { width: 218, height: 230 }, { width: 320, height: 620 }),
    ).toEqual(place);
  });

  it('draws its popup over the whole page, not inside the scrolling box around the pill', () => {
    const spy = spies();
    render(
      <div style={{ overflow: 'auto' }} data-testid="box">
        <Owner spy={spy} />
      </div>,
    );
    fireEvent.click(pill());
    expect(screen.getByTestId('box').contains(document.querySelector('.time-pop'))).toBe(false);
  });

  it.each([
    [0, 0],
    [72, 2],
    [44, 1],
    [-20, 0],
    [5000, 59],
  ])('offset %d rests on row %d', (offset, row) => {
    expect(rowAtOffset(offset, 60)).toBe(row);
  });
});
