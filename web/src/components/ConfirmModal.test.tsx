import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { applyLanguageSetting } from '../i18n/translate';
import { ConfirmModal } from './ConfirmModal';

beforeEach(() => applyLanguageSetting('zh'));
afterEach(cleanup);

function Owner({ onOwnerClick, onClose }: { onOwnerClick: () => void; onClose: () => void }) {
  return (
    <div onClick={onOwnerClick}>
      <ConfirmModal title="删除任务" message="确定要删除吗？" onClose={onClose}>
        <button type="button">删除</button>
      </ConfirmModal>
    </div>
  );
}

describe('ConfirmModal', () => {
  it('shows title, message and the caller’s actions in the body', () => {
    render(<Owner onOwnerClick={() => {}} onClose={() => {}} />);
    const mask = screen.getByTestId('confirm-modal');
    expect(mask.parentElement).toBe(document.body);
    expect(mask.querySelector('.confirm-msg')?.textContent).toBe('确定要删除吗？');
    expect(mask.querySelector('.confirm-actions button')?.textContent).toBe('删除');
  });

  it('closes on Escape before the page’s own key handlers, unless composing', () => {
    const onClose = vi.fn();
    const pageKeys = vi.fn<(event: KeyboardEvent) => void>();
    window.addEventListener('keydown', pageKeys);
    document.addEventListener('keydown', pageKeys, true);
    render(<Owner onOwnerClick={() => {}} onClose={onClose} />);

    fireEvent.keyDown(document.body, { key: 'Escape', isComposing: true });
    fireEvent.keyDown(document.body, { key: 'Escape', keyCode: 229 });
    expect(onClose).not.toHaveBeenCalled();

    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(
      pageKeys.mock.calls.filter(([event]) => event.key === 'Escape' && !event.isComposing && event.keyCode !== 229),
    ).toEqual([]);
    window.removeEventListener('keydown', pageKeys);
    document.removeEventListener('keydown', pageKeys, true);
  });

  it('closes on a click on the mask, not inside the dialog, and keeps clicks from its owner', () => {
    const onClose = vi.fn();
    const onOwnerClick = vi.fn();
    render(<Owner onOwnerClick={onOwnerClick} onClose={onClose} />);
    fireEvent.click(screen.getByText('删除'));
    fireEvent.click(screen.getByRole('dialog'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByTestId('confirm-modal'));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onOwnerClick).not.toHaveBeenCalled();
  });
});
