import { useTranslate } from '../../i18n';
import { ConfirmDialog } from './ConfirmDialog';
import { attachmentCount, ideaDisplayTitle, type Idea } from './libraryEntries';

export interface MergePlan {
  target: Idea;
  sources: Idea[];
}

/** Asks before sources are merged into the target; what moves and that it cannot be undone. */
export function MergeConfirm({ plan, onConfirm, onCancel }: { plan: MergePlan; onConfirm(): void; onCancel(): void }) {
  const t = useTranslate();
  const several = plan.sources.length > 1;
  const src = several
    ? t('{n} 条灵感', { n: plan.sources.length })
    : t('「{title}」', { title: ideaDisplayTitle(plan.sources[0].title) });
  const message = `${t('将把 {src} 合并进「{dst}」：', { src, dst: ideaDisplayTitle(plan.target.title) })}\n${t(
    '文本将追加到目标末尾（带来源分隔线），{n} 个附件一并移入，标签合并去重；合并后被合并灵感删除，且不可恢复。',
    { n: attachmentCount(plan.sources) },
  )}`;
  return (
    <ConfirmDialog
      request={{ title: several ? t('合并选中灵感') : t('合并灵感'), message, confirmLabel: t('合并'), onConfirm }}
      onCancel={onCancel}
    />
  );
}
