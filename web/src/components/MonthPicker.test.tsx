import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { applyLanguageSetting } from '../i18n/translate';
import { HolidayBadge } from './HolidayBadge';
import { MonthPicker } from './MonthPicker';
import { browsableRange } from './monthRange';
import { useRef } from 'react';
import { useWheelMonthStep, wheelMonthStep } from './wheelMonthStep';

const MARCH_2025 = new Date(2025, 2, 15, 10, 0);

beforeEach(() => {
  applyLanguageSetting('zh');
  vi.useFakeTimers({ now: MARCH_2025, toFake: ['Date'] });
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function Anchored(props: { cursor: Date; onPick?: (d: Date) => void; onClose?: () => void }) {
  return (
    <div>
      <span data-testid="outside">outside</span>
      <div className="month-pop-anchor">
        <button type="button">2025年3月</button>
        <MonthPicker
          cursor={props.cursor}
          onPick={props.onPick ?? (() => {})}
          onClose={props.onClose ?? (() => {})}
          range={browsableRange(new Date())}
        />
      </div>
    </div>
  );
}

const monthCells = () => [...document.querySelectorAll<HTMLButtonElement>('.month-pop-cell')];
const disabledMonths = () => monthCells().flatMap((cell, i) => (cell.disabled ? [i + 1] : []));
const nextTurn = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

describe('MonthPicker', () => {
  it('browses April 2024 to February 2026 from March 2025', () => {
    expect(browsableRange(MARCH_2025)).toMatchObject({ lowestYear: 2024, highestYear: 2026 });
    render(<Anchored cursor={new Date(2025, 2, 1)} />);
    expect(screen.getByText('2025 · 今年')).toBeTruthy();
    expect(disabledMonths()).toEqual([]);
    expect(document.querySelector('.month-pop-cell.on')?.textContent).toBe('3月');
    expect(document.querySelector('.month-pop-cell.now')?.textContent).toBe('3月');

    fireEvent.click(screen.getByTitle('上一年'));
    expect(disabledMonths()).toEqual([1, 2, 3]);
    expect(screen.getByTitle<HTMLButtonElement>('上一年').disabled).toBe(true);

    fireEvent.click(screen.getByTitle('回到今年'));
    fireEvent.click(screen.getByTitle('下一年'));
    expect(disabledMonths()).toEqual([3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);
    expect(screen.getByTitle<HTMLButtonElement>('下一年').disabled).toBe(true);
  });

  it('picks the first day of the pressed month and follows a new cursor', () => {
    const onPick = vi.fn();
    const view = render(<Anchored cursor={new Date(2025, 2, 1)} onPick={onPick} />);
    fireEvent.click(screen.getByText('7月'));
    expect(onPick).toHaveBeenCalledWith(new Date(2025, 6, 1));
    view.rerender(<Anchored cursor={new Date(2026, 0, 1)} onPick={onPick} />);
    expect(screen.getByText('2026')).toBeTruthy();
  });

  it('closes on a press outside (from the next turn on) and on Escape, but not on its anchor', async () => {
    const onClose = vi.fn();
    render(<Anchored cursor={new Date(2025, 2, 1)} onClose={onClose} />);
    fireEvent.mouseDown(screen.getByTestId('outside'));
    expect(onClose).not.toHaveBeenCalled(); // the press that opened it
    await nextTurn();
    fireEvent.mouseDown(screen.getByText('2025年3月'));
    fireEvent.mouseDown(screen.getByText('5月'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(screen.getByTestId('outside'));
    expect(onClose).toHaveBeenCalledTimes(1);
    fireEvent.keyDown(document.body, { key: 'Escape', isComposing: true });
    expect(onClose).toHaveBeenCalledTimes(1);
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it('keeps wheel turns from the month view behind it', () => {
    const behind = vi.fn();
    render(
      <div onWheel={behind}>
        <Anchored cursor={new Date(2025, 2, 1)} />
      </div>,
    );
    fireEvent.wheel(screen.getByText('5月'), { deltaY: 100 });
    expect(behind).not.toHaveBeenCalled();
  });
});

describe('wheelMonthStep', () => {
  const wheel = (deltaY: number, deltaMode = 0) => ({
    deltaY,
    deltaMode,
    preventDefault: vi.fn(),
    stopPropagation: vi.fn(),
  });

  it('steps at most one month per 350 ms and ignores small trackpad deltas', () => {
    const cursor = new Date(2025, 2, 1);
    const onChange = vi.fn();
    let now = MARCH_2025.getTime() + 10_000;
    const at = (ms: number) => vi.setSystemTime((now += ms));

    at(0);
    const small = wheel(4);
    wheelMonthStep(cursor, onChange)(small);
    expect(onChange).not.toHaveBeenCalled();
    expect(small.stopPropagation).toHaveBeenCalled();

    at(0);
    wheelMonthStep(cursor, onChange)(wheel(100));
    expect(onChange).toHaveBeenLastCalledWith(new Date(2025, 3, 1));

    at(200);
    wheelMonthStep(cursor, onChange)(wheel(100));
    expect(onChange).toHaveBeenCalledTimes(1);

    at(400);
    wheelMonthStep(cursor, onChange)(wheel(3, 1)); // three lines = 48 px
    expect(onChange).toHaveBeenCalledTimes(2);

    at(400);
    wheelMonthStep(cursor, onChange)(wheel(-120));
    expect(onChange).toHaveBeenLastCalledWith(new Date(2025, 1, 1));
  });
});

describe('HolidayBadge', () => {
  it.each([
    ['2025-01-26', '班', '春节调休 · 班', 'workday'],
    ['2025-10-03', '休', '国庆节·中秋节 · 休', 'holiday'],
  ])('%s shows %s', (date, text, title, type) => {
    const view = render(<HolidayBadge date={date} />);
    const badge = view.container.querySelector('.hol-badge');
    expect(badge?.textContent).toBe(text);
    expect(badge?.getAttribute('title')).toBe(title);
    expect(badge?.classList.contains(type)).toBe(true);
  });

  it('draws nothing for a date outside the table', () => {
    expect(render(<HolidayBadge date="2027-01-01" />).container.innerHTML).toBe('');
  });
});

describe('useWheelMonthStep', () => {
  function View({ onChange }: { onChange: (d: Date) => void }) {
    const ref = useRef<HTMLElement>(null);
    useWheelMonthStep(ref, new Date(2025, 2, 1), onChange);
    return (
      <section ref={ref}>
        <span>day</span>
        <div className="month-pop">
          <span>picker</span>
        </div>
      </section>
    );
  }

  it('keeps the page from scrolling and leaves turns inside the month picker alone', () => {
    vi.setSystemTime(MARCH_2025.getTime() + 60_000);
    const onChange = vi.fn();
    render(<View onChange={onChange} />);
    const turn = new WheelEvent('wheel', { deltaY: 100, bubbles: true, cancelable: true });
    screen.getByText('day').dispatchEvent(turn);
    expect(turn.defaultPrevented).toBe(true);
    expect(onChange).toHaveBeenCalledWith(new Date(2025, 3, 1));

    vi.setSystemTime(MARCH_2025.getTime() + 120_000);
    const inPicker = new WheelEvent('wheel', { deltaY: 100, bubbles: true, cancelable: true });
    screen.getByText('picker').dispatchEvent(inPicker);
    expect(onChange).toHaveBeenCalledTimes(1);
  });
});
