import { useTranslate } from '../../i18n';
import { batchMergePlan, type CanvasSummary, type Idea, type LibraryEntry } from './libraryEntries';
import { NOT_SELECTING, useLibraryStore, useMarks } from './libraryStore';
import type { MergePlan } from './MergeConfirm';

export interface SelectionBarProps {
  entries: readonly LibraryEntry[];
  onMerge(plan: MergePlan): void;
  onDeleteBatchRequest?(batch: { ideas: Idea[]; canvases: CanvasSummary[] }): void;
}

/** While selecting: the count, select all, merge, delete and done. */
export function SelectionBar({ entries, onMerge, onDeleteBatchRequest }: SelectionBarProps) {
  const t = useTranslate();
  const store = useLibraryStore();
  const tickedCount = useMarks((marks) => marks.ticked.size);
  const allTicked = entries.length > 0 && tickedCount === entries.length;
  const tickedEntries = () => {
    const { ticked } = store.marks.get();
    return entries.filter((entry) => ticked.has(entry.id));
  };
  const leaveSelecting = () => store.mark(NOT_SELECTING);

  return (
    <div className="ilv-selbar">
      <span>{t('已选 {n} 条', { n: tickedCount })}</span>
      <button
        type="button"
        onClick={() => {
          const ids = allTicked ? [] : entries.map((entry) => entry.id);
          store.mark({ ticked: new Set(ids), tickOrder: ids });
        }}
      >
        {allTicked ? t('取消全选') : t('全选')}
      </button>
      <button
        type="button"
        disabled={tickedEntries().filter((entry) => entry.kind === 'idea').length < 2}
        onClick={() => {
          const { ticked, tickOrder } = store.marks.get();
          const plan = batchMergePlan(entries, ticked, tickOrder);
          if (plan) onMerge(plan);
        }}
      >
        {t('合并所选灵感')}
      </button>
      <button
        type="button"
        disabled={tickedCount === 0}
        onClick={() => {
          const chosen = tickedEntries();
          onDeleteBatchRequest?.({
            ideas: chosen.flatMap((entry) => (entry.kind === 'idea' ? [entry.idea] : [])),
            canvases: chosen.flatMap((entry) => (entry.kind === 'canvas' ? [entry.canvas] : [])),
          });
          leaveSelecting();
        }}
      >
        {t('删除所选')}
      </button>
      <button type="button" onClick={leaveSelecting}>
        {t('完成')}
      </button>
    </div>
  );
}
