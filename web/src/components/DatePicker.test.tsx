import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { applyLanguageSetting } from '../i18n/translate';
import { DatePicker } from './DatePicker';
import { placeDatePop } from './datePlacement';

const TODAY = new Date(2025, 2, 14, 9, 30); // Friday 14 March 2025

beforeEach(() => {
  applyLanguageSetting('zh');
  vi.useFakeTimers({ now: TODAY, toFake: ['Date'] });
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function Controlled({
  initial = '',
  min,
  onChange,
}: {
  initial?: string;
  min?: string;
  onChange?: (d: string) => void;
}) {
  const [value, setValue] = useState(initial);
  return (
    <DatePicker
      value={value}
      min={min}
      onChange={(date) => {
        setValue(date);
        onChange?.(date);
      }}
    />
  );
}

const pill = () => document.querySelector<HTMLButtonElement>('.date-picker-pill')!;
const popup = () => document.querySelector('.date-pop');
const day = (date: string) => document.querySelector<HTMLButtonElement>(`[data-date="${date}"]`)!;
const title = () => document.querySelector('.date-pop-title')?.textContent;

describe('date popup placement', () => {
  const view = { width: 320, height: 620 };
  it.each([
    [
      'a pill 200 px above the bottom opens above',
      { top: 394, bottom: 420, left: 20, right: 120 },
      'left',
      { left: 20, bottom: 232 },
    ],
    ['a pill at the top opens below', { top: 10, bottom: 36, left: 20, right: 120 }, 'left', { left: 20, top: 42 }],
    [
      'right alignment puts the right edges together',
      { top: 10, bottom: 36, left: 200, right: 300 },
      'right',
      { left: 62, top: 42 },
    ],
    [
      'the popup keeps 8 px from the right edge',
      { top: 10, bottom: 36, left: 200, right: 300 },
      'left',
      { left: 74, top: 42 },
    ],
    ['and from the left edge', { top: 10, bottom: 36, left: 2, right: 60 }, 'right', { left: 8, top: 42 }],
  ] as const)('%s', (_, rect, align, expected) => {
    expect(placeDatePop(rect, view, align)).toEqual(expected);
  });
});

describe('DatePicker', () => {
  it('shows the empty text or the relative day, and picks a day', () => {
    const onChange = vi.fn();
    render(<Controlled onChange={onChange} />);
    expect(pill().textContent).toBe('📅 添加日期');
    expect(pill().classList.contains('on')).toBe(false);
    fireEvent.click(pill());
    expect(title()).toBe('2025年3月');
    expect(day('2025-03-14').classList.contains('today')).toBe(true);
    fireEvent.click(day('2025-03-15'));
    expect(onChange).toHaveBeenCalledWith('2025-03-15');
    expect(popup()).toBeNull();
    expect(pill().textContent).toBe('📅 明天');
    expect(pill().classList.contains('on')).toBe(true);
  });

  it('opens on the value’s month with weeks from Monday; a 28-day February starting on Monday has four', () => {
    render(<Controlled initial="2021-02-10" />);
    fireEvent.click(pill());
    expect(title()).toBe('2021年2月');
    const cells = [...document.querySelectorAll('.date-pop-day')].map((cell) => cell.getAttribute('data-date'));
    expect(cells).toHaveLength(28);
    expect([cells[0], cells[27]]).toEqual(['2021-02-01', '2021-02-28']);
    expect(day('2021-02-10').classList.contains('picked')).toBe(true);
    fireEvent.click(screen.getByTitle('下个月'));
    expect(title()).toBe('2021年3月');
    expect(day('2021-04-04').classList.contains('out')).toBe(true);
  });

  it('disables days before the earliest day, and "今天" when today is before it', () => {
    render(<Controlled min="2025-03-15" />);
    fireEvent.click(pill());
    expect(day('2025-03-14').disabled).toBe(true);
    expect(day('2025-02-24').disabled).toBe(true);
    expect(day('2025-03-15').disabled).toBe(false);
    expect(screen.getByText<HTMLButtonElement>('今天').disabled).toBe(true);
    expect(screen.getByText<HTMLButtonElement>('清除').disabled).toBe(true);
  });

  it('clears the value and chooses today from the foot', () => {
    const onChange = vi.fn();
    render(<Controlled initial="2025-04-02" onChange={onChange} />);
    fireEvent.click(pill());
    fireEvent.click(screen.getByText('清除'));
    expect(onChange).toHaveBeenLastCalledWith('');
    fireEvent.click(pill());
    fireEvent.click(screen.getByText('今天'));
    expect(onChange).toHaveBeenLastCalledWith('2025-03-14');
  });

  it('closes on the backdrop, any scroll and a resize, and ignores a press right after a backdrop close', () => {
    render(<Controlled />);
    fireEvent.click(pill());
    fireEvent.mouseDown(document.querySelector('.picker-backdrop')!);
    expect(popup()).toBeNull();
    fireEvent.click(pill());
    expect(popup()).toBeNull();
    vi.setSystemTime(TODAY.getTime() + 300);
    fireEvent.click(pill());
    expect(popup()).not.toBeNull();
    fireEvent.scroll(document.body);
    expect(popup()).toBeNull();
    fireEvent.click(pill());
    act(() => void window.dispatchEvent(new Event('resize')));
    expect(popup()).toBeNull();
  });

  it.each([
    // start, key, focused date, month title
    ['2024-01-31', 'ArrowRight', '2024-02-01', '2024年2月'],
    ['2024-03-01', 'ArrowLeft', '2024-02-29', '2024年2月'],
    ['2024-01-31', 'PageDown', '2024-02-29', '2024年2月'],
    ['2025-01-31', 'PageDown', '2025-02-28', '2025年2月'],
    ['2024-12-30', 'ArrowDown', '2025-01-06', '2025年1月'],
    ['2025-03-31', 'PageUp', '2025-02-28', '2025年2月'],
  ])('from %s, %s moves to %s', (start, key, focused, month) => {
    render(<Controlled initial={start} />);
    fireEvent.click(pill());
    fireEvent.keyDown(day(start), { key });
    expect(title()).toBe(month);
    expect(document.activeElement?.getAttribute('data-date')).toBe(focused);
    fireEvent.click(document.activeElement!);
    expect(pill().textContent).toContain(`${Number(focused.slice(5, 7))}月${Number(focused.slice(8))}日`);
  });

  it('does not move the keyboard focus before the earliest day; Escape closes', () => {
    render(<Controlled initial="2025-03-20" min="2025-03-20" />);
    fireEvent.click(pill());
    fireEvent.keyDown(day('2025-03-20'), { key: 'ArrowLeft' });
    expect(document.activeElement?.getAttribute('data-date')).not.toBe('2025-03-19');
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(popup()).toBeNull();
  });
});

describe('DatePicker keyboard after paging with the arrows', () => {
  it('moves from the focused cell of the month shown', () => {
    render(<Controlled initial="2025-03-20" />);
    fireEvent.click(pill());
    fireEvent.click(screen.getByTitle('下个月'));
    const first = day('2025-04-01');
    expect(first.tabIndex).toBe(0);
    fireEvent.keyDown(first, { key: 'ArrowDown' });
    expect(title()).toBe('2025年4月');
    expect(document.activeElement?.getAttribute('data-date')).toBe('2025-04-08');
  });
});
