import type { RefObject } from 'react';
import { inspirationApi } from '../../bridge';
import { translateError, type Translate } from '../../i18n';
import type { IdeaEditorHandle } from './IdeaEditor';
import { writeTypeFilter, type CanvasSummary, type Idea, type TypeFilter } from './libraryEntries';
import { NOT_SELECTING, type LibraryStore } from './libraryStore';
import type { MergePlan } from './MergeConfirm';
import type { ShowToast } from './toast';
import type { LibraryData, LoadParams } from './useLibraryData';
import { trimTitle } from '../../model/titleText';

export interface LibraryCommandsOptions {
  store: LibraryStore;
  data: LibraryData;
  params: { readonly current: LoadParams };
  editor: RefObject<IdeaEditorHandle | null>;
  onToast: ShowToast;
  t: Translate;
  setQuery(query: string): void;
  setFilter(filter: TypeFilter): void;
  openIdea(idea: Idea): void;
  flash(id: string): void;
}

/** What the library asks of the host: merge, create, open and rename, each with its toast. */
export function useLibraryCommands(options: LibraryCommandsOptions) {
  const { store, data, params, onToast, t } = options;

  const confirmMerge = async (plan: MergePlan) => {
    // The editor's pending save lands first; a failed save abandons the merge.
    if (options.editor.current && !(await options.editor.current.flush())) return;
    const sourceIds = plan.sources.map((source) => source.id);
    inspirationApi.ideaMerge(plan.target.id, sourceIds).then(
      () => onToast(t('已合并 {n} 条灵感', { n: sourceIds.length })),
      (error) => onToast(t('合并失败：{err}', { err: translateError(error) }), 'error'),
    );
    const { editorId: open, selectedId } = store.marks.get();
    store.mark({
      ...NOT_SELECTING,
      editorId: open !== null && sourceIds.includes(open) ? null : open,
      selectedId: selectedId !== null && sourceIds.includes(selectedId) ? plan.target.id : selectedId,
    });
  };

  const openCanvas = (canvas: CanvasSummary) =>
    inspirationApi
      .openCanvas(canvas.id)
      .catch((error) => onToast(t('打开失败：{err}', { err: translateError(error) }), 'error'));

  const renameCanvas = (canvas: CanvasSummary, value: string | null) => {
    store.mark({ renamingId: null });
    if (value === null || trimTitle(value) === canvas.title) return;
    const replace = (next: CanvasSummary) =>
      data.setEntries((list) =>
        list.map((entry) => (entry.id === canvas.id && entry.kind === 'canvas' ? { ...entry, canvas: next } : entry)),
      );
    replace({ ...canvas, title: trimTitle(value) || canvas.title });
    inspirationApi.canvasRename(canvas.id, value).then(
      (renamed) => replace(renamed as CanvasSummary),
      (error) => {
        onToast(t('重命名失败：{err}', { err: translateError(error) }), 'error');
        void data.loadNow(params.current);
      },
    );
  };

  const startOver = () => {
    options.setQuery('');
    options.setFilter('all');
    writeTypeFilter('all');
    return data.loadNow({ ...params.current, query: '', filter: 'all' });
  };

  const newIdea = async () => {
    try {
      const idea = await inspirationApi.ideaCreate(t('新建灵感'), '');
      await startOver();
      options.openIdea(idea);
      options.flash(idea.id);
    } catch (error) {
      onToast(t('新建失败：{err}', { err: translateError(error) }), 'error');
    }
  };

  const newCanvas = async () => {
    try {
      const canvas = (await inspirationApi.canvasCreate('')) as CanvasSummary;
      void startOver();
      onToast(t('已新建画布'));
      void openCanvas(canvas);
    } catch (error) {
      onToast(t('新建失败：{err}', { err: translateError(error) }), 'error');
    }
  };

  const duplicateCanvas = (canvas: CanvasSummary) =>
    inspirationApi.canvasDuplicate(canvas.id).then(
      () => {
        void data.loadNow(params.current);
        onToast(t('已复制画布'));
      },
      (error) => onToast(t('复制失败：{err}', { err: translateError(error) }), 'error'),
    );

  return { confirmMerge, openCanvas, renameCanvas, newIdea, newCanvas, duplicateCanvas };
}
