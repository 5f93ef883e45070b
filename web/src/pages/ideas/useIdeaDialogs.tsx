import { useState } from 'react';
import { inspirationApi } from '../../bridge';
import { translateError, useTranslate } from '../../i18n';
import { isBlankTitle } from '../../model/titleText';
import { ConfirmDialog, type ConfirmRequest } from './ConfirmDialog';
import { IdeaToTaskDialog, type TaskProposal } from './IdeaToTaskDialog';
import { ideaDisplayTitle, type Idea } from './libraryEntries';
import { taskTitleFromText } from './naming';
import type { ShowToast } from './toast';

/**
 * The confirmations and the to-task dialog of a window that shows the idea
 * library: the library window and the canvas window's sidebar.
 */
export function useIdeaDialogs(show: ShowToast) {
  const t = useTranslate();
  const [proposal, setProposal] = useState<TaskProposal | null>(null);
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);
  const deleteFailed = (error: unknown) => show(t('删除失败：{err}', { err: translateError(error) }), 'error');

  const requestTask = (idea: Idea) =>
    setProposal({
      title: taskTitleFromText(!isBlankTitle(idea.title) ? ideaDisplayTitle(idea.title) : idea.content, t('灵感任务')),
      note: idea.content,
      source: 'idea',
      ideaId: idea.id,
      attachmentCount: idea.attachments.length,
    });
  const requestDelete = (idea: Idea) =>
    setConfirm({
      title: t('删除灵感'),
      message: t('将删除灵感「{content}」，且不可恢复。已转入的任务不受影响。', { content: idea.content.slice(0, 40) }),
      onConfirm: () => void inspirationApi.ideaDelete(idea.id).catch(deleteFailed),
    });

  const dialogs = (
    <>
      {confirm && <ConfirmDialog request={confirm} onCancel={() => setConfirm(null)} />}
      {proposal && (
        <IdeaToTaskDialog
          proposal={proposal}
          onCancel={() => setProposal(null)}
          onDone={(message, kind) => {
            setProposal(null);
            show(message, kind);
          }}
        />
      )}
    </>
  );
  return { requestTask, requestDelete, setConfirm, setProposal, deleteFailed, dialogs };
}
