import { act, render } from '@testing-library/react';
import { useRef } from 'react';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import { sendLocateTask } from '../../bridge';
import { LOCATE_FLASH_DELAY_MS, useLocateFlash } from './locateTask';

function Page() {
  const root = useRef<HTMLDivElement>(null);
  useLocateFlash('list', root);
  return <div ref={root} />;
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

test('a located row drawn only some renders after the request is still flashed', () => {
  const { container } = render(<Page />);
  act(() => void sendLocateTask({ taskId: 't1', view: 'list', date: null }));
  act(() => void vi.advanceTimersByTime(LOCATE_FLASH_DELAY_MS * 3));
  const row = document.createElement('div');
  row.dataset.taskId = 't1';
  container.firstElementChild!.append(row);
  act(() => void vi.advanceTimersByTime(LOCATE_FLASH_DELAY_MS));
  expect(row.classList.contains('locate-flash')).toBe(true);
});
