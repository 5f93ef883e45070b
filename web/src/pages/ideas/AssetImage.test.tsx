import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { applyLanguageSetting } from '../../i18n';
import { ASSET_RETRY_MS, AssetImage } from './AssetImage';

beforeEach(() => {
  applyLanguageSetting('zh');
  vi.useFakeTimers();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const image = (root: HTMLElement) => root.querySelector('img');

describe('AssetImage', () => {
  it('tries a failed load once more before it shows the broken icon', () => {
    const { container } = render(<AssetImage path="/data/inspiration/assets/i1/a.png" />);
    const first = image(container)!;
    fireEvent.error(first);
    // Still the image while the second try waits.
    expect(image(container)).toBe(first);
    act(() => {
      vi.advanceTimersByTime(ASSET_RETRY_MS);
    });
    const second = image(container)!;
    expect(second).not.toBe(first);
    expect(second.getAttribute('src')).toBe(`${first.getAttribute('src')}?retry`);
    fireEvent.error(second);
    expect(image(container)).toBeNull();
    expect(container.querySelector('.ai-broken')?.getAttribute('title')).toBe('图片无法加载');
  });

  it('a second try that loads keeps the image, and a new path starts afresh', () => {
    const { container, rerender } = render(<AssetImage path="/d/a.png" />);
    fireEvent.error(image(container)!);
    act(() => {
      vi.advanceTimersByTime(ASSET_RETRY_MS);
    });
    fireEvent.load(image(container)!);
    expect(image(container)?.getAttribute('src')).toMatch(/\?retry$/);
    rerender(<AssetImage path="/d/b.png" />);
    expect(image(container)?.getAttribute('src')).not.toMatch(/\?retry$/);
  });
});
