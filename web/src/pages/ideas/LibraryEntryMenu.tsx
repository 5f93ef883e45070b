import { useTranslate } from '../../i18n';
import { batchMergePlan, ideaEditTitle, type CanvasSummary, type Idea, type LibraryEntry } from './libraryEntries';
import { useLibraryStore } from './libraryStore';
import type { MergePlan } from './MergeConfirm';
import { PopupMenu, type PopupItem } from './PopupMenu';
import type { ShowToast } from './toast';

export interface LibraryEntryMenuProps {
  x: number;
  y: number;
  entry: LibraryEntry;
  panel: boolean;
  selecting: boolean;
  onToast: ShowToast;
  onClose(): void;
  onMerge(plan: MergePlan): void;
  onTaskRequest(idea: Idea): void;
  onOpenIdea(idea: Idea): void;
  onDeleteRequest(idea: Idea): void;
  onOpenCanvas(canvas: CanvasSummary): void;
  onDuplicateCanvas(canvas: CanvasSummary): void;
  onDeleteCanvasRequest?(canvas: CanvasSummary): void;
}

/** An idea as copied text: its title (none for the stored default) over its content. */
function ideaText(idea: Idea): string {
  const title = ideaEditTitle(idea.title);
  return title ? `${title}\n${idea.content}` : idea.content;
}

/** The right-click menu of a card: an idea's, a canvas's, or the merge of the ticked ideas while selecting. */
export function LibraryEntryMenu(props: LibraryEntryMenuProps) {
  const t = useTranslate();
  const store = useLibraryStore();
  const items = (entry: LibraryEntry): PopupItem[] => {
    if (entry.kind === 'idea') {
      const { ticked, tickOrder } = store.marks.get();
      const plan = batchMergePlan(store.list.get().entries, ticked, tickOrder);
      if (props.selecting)
        return [{ key: 'merge', label: t('合并选中灵感'), disabled: !plan, action: () => plan && props.onMerge(plan) }];
      const idea = entry.idea;
      const ideaItems: PopupItem[] = [
        {
          key: 'copy',
          label: t('复制文本'),
          action: () =>
            void navigator.clipboard?.writeText(ideaText(idea)).then(
              () => props.onToast(t('已复制文本')),
              () => undefined,
            ),
        },
        { key: 'task', label: t('转为任务'), action: () => props.onTaskRequest(idea) },
        { key: 'open', label: t('打开浮窗'), action: () => props.onOpenIdea(idea) },
        { key: 'delete', label: t('删除灵感'), danger: true, action: () => props.onDeleteRequest(idea) },
      ];
      return props.panel ? ideaItems.filter((item) => item.key !== 'open') : ideaItems;
    }
    const canvas = entry.canvas;
    return [
      { key: 'open', label: t('打开画布'), action: () => props.onOpenCanvas(canvas) },
      { key: 'rename', label: t('重命名'), action: () => store.mark({ renamingId: canvas.id }) },
      { key: 'duplicate', label: t('复制画布'), action: () => props.onDuplicateCanvas(canvas) },
      { key: 'delete', label: t('删除画布'), danger: true, action: () => props.onDeleteCanvasRequest?.(canvas) },
    ];
  };
  return <PopupMenu x={props.x} y={props.y} items={items(props.entry)} onClose={props.onClose} />;
}
