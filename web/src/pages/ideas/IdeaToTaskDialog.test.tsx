import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../../bridge/fakeHost';
import { applyLanguageSetting } from '../../i18n';
import { IdeaToTaskDialog, type TaskProposal } from './IdeaToTaskDialog';

let host: FakeHost;

beforeEach(() => {
  applyLanguageSetting('zh');
  host = installFakeHost(window, {
    label: 'inspiration-main',
    handlers: {
      list_folders: () => ({
        folders: [
          { id: 1, name: 'Reports', parent_id: null, category: 'work' },
          { id: 2, name: 'Weekly', parent_id: 1, category: 'work' },
          { id: 3, name: 'Home', parent_id: null, category: 'personal' },
        ],
      }),
      create_task: () => ({}),
      create_task_from_idea: () => ({}),
    },
  });
});
afterEach(() => {
  cleanup();
  host.uninstall();
});

async function open(proposal: TaskProposal) {
  const onDone = vi.fn();
  render(<IdeaToTaskDialog proposal={proposal} onDone={onDone} onCancel={() => undefined} />);
  await act(() => host.settle());
  return onDone;
}

describe('to-task dialog', () => {
  it('files an idea into a sub-folder with its attachments, and a list switch returns to the root', async () => {
    const onDone = await open({ title: 'Plan', note: 'note', source: 'idea', ideaId: 'i1', attachmentCount: 2 });
    screen.getByText('附件 2 个将一并带入任务', { exact: false });
    fireEvent.click(screen.getByText('📁 Weekly'));
    expect(screen.getByTitle('任务将存入该位置').textContent).toBe('工作/Reports/Weekly');
    fireEvent.click(screen.getByText('创建任务'));
    await act(() => host.settle());
    expect(host.callsOf('create_task_from_idea')[0].args).toEqual({
      input: { title: 'Plan', note: 'note', category: 'work', folder_id: 2 },
      ideaId: 'i1',
    });
    expect(onDone).toHaveBeenCalledWith('已转为任务 → 工作/Reports/Weekly', 'info');

    fireEvent.click(screen.getByRole('radio', { name: '个人' }));
    expect(screen.getByTitle('任务将存入该位置').textContent).toBe('个人（清单根）');
  });

  it('refuses a blank title, shows host refusals, and makes whiteboard text a plain task', async () => {
    host.handle('create_task', () => {
      throw '任务标题不能为空';
    });
    await open({ title: '  ', note: '', source: 'whiteboard' });
    screen.getByText('白板文本转为任务');
    fireEvent.click(screen.getByText('创建任务'));
    expect(screen.getByRole('alert').textContent).toBe('⚠ 标题不能为空，请填写任务标题');
    fireEvent.change(screen.getByPlaceholderText('要做什么？'), { target: { value: 'x' } });
    fireEvent.click(screen.getByText('创建任务'));
    await act(() => host.settle());
    expect(host.callsOf('create_task')[0].args).toEqual({
      input: { title: 'x', note: '', category: 'work', folder_id: null },
    });
    expect(screen.getByRole('alert').textContent).toBe('⚠ 任务标题不能为空');
  });
});
