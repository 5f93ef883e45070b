import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Attachment, Idea } from '../../bridge';
import { installFakeHost, type FakeHost } from '../../bridge/fakeHost';
import { applyLanguageSetting } from '../../i18n';
import { IdeaLibraryView } from './IdeaLibraryView';

let host: FakeHost;

const attachment = (n: number): Attachment => ({
  id: `a${n}`,
  idea_id: 'i1',
  kind: n === 1 ? 'image' : 'file',
  name: `file ${n}`,
  source_path: `/home/u/file${n}`,
  local_path: n === 1 ? 'assets/i1/a1.png' : '',
  url: '',
  position: n,
  created_at: '2024-01-01T10:00:00+08:00',
});
const idea: Idea = {
  id: 'i1',
  title: 'seven files',
  content: '',
  tags: [],
  created_at: '2024-01-01T10:00:00+08:00',
  updated_at: '2024-01-01T10:00:00+08:00',
  attachments: [1, 2, 3, 4, 5, 6, 7].map(attachment),
};

beforeEach(() => {
  applyLanguageSetting('zh');
  localStorage.setItem('insp.typefilter', 'canvas');
  host = installFakeHost(window, {
    label: 'inspiration-canvas',
    handlers: {
      get_settings: () => ({ theme: 'light', opacity: 0.8, hotkey_quick: 'alt+c' }),
      idea_list: () => [idea],
      canvas_list: () => [{ id: 'c1', title: 'board', created_at: '2024', updated_at: '2024' }],
    },
  });
});
afterEach(() => {
  cleanup();
  host.uninstall();
  localStorage.clear();
});

describe('the library as the canvas window sidebar', () => {
  it('lists ideas only, hands presses to the whiteboard and expands on click', async () => {
    const onIdeaDragStart = vi.fn();
    const onAttachmentDragStart = vi.fn();
    render(
      <IdeaLibraryView
        variant="panel"
        onToast={() => undefined}
        onDeleteRequest={() => undefined}
        onTaskRequest={() => undefined}
        onIdeaDragStart={onIdeaDragStart}
        onAttachmentDragStart={onAttachmentDragStart}
      />,
    );
    await act(() => host.settle());
    expect(host.callsOf('canvas_list')).toHaveLength(0);
    expect(host.callsOf('idea_report_selection')).toHaveLength(0);
    expect(document.querySelector('[data-canvas-id]')).toBeNull();
    const card = document.querySelector<HTMLElement>('[data-idea-id="i1"]')!;
    expect(card.querySelectorAll('.ic-chip')).toHaveLength(5);
    expect(card.textContent).toContain('+2');

    const chip = card.querySelector('.ic-chip')!;
    fireEvent.mouseDown(chip, { button: 0 });
    expect(onAttachmentDragStart).toHaveBeenCalledWith(expect.anything(), idea, idea.attachments[0]);
    expect(onIdeaDragStart).not.toHaveBeenCalled();
    fireEvent.mouseDown(card, { button: 0 });
    expect(onIdeaDragStart).toHaveBeenCalledWith(expect.anything(), idea);

    fireEvent.click(card);
    expect(card.querySelectorAll('.ic-chip')).toHaveLength(7);
    expect(screen.queryByTestId('idea-editor')).toBeNull();
    fireEvent.click(card.querySelector('.ic-chip')!);
    expect(screen.getByTestId('image-viewer')).toBeTruthy();
    fireEvent.click(screen.getByTestId('image-viewer'));

    fireEvent.contextMenu(card);
    expect(screen.queryByText('打开浮窗')).toBeNull();
    expect(screen.getByText('转为任务')).toBeTruthy();
  });
});
