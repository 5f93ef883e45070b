import { useCallback, useEffect, useMemo, useRef, useState, type MouseEvent } from 'react';
import { inspirationApi, lumbrook } from '../../bridge';
import { useLatest, usePointerDrag } from '../../components';
import { translateError, useTranslate } from '../../i18n';
import { formatCombo } from '../main/formatCombo';
import { ideaIdAt } from './cardAt';
import { IdeaEditor, type IdeaEditorHandle } from './IdeaEditor';
import { ImageViewer } from './ImageViewer';
import { LibraryCards, type CardHandlers } from './LibraryCards';
import { LibraryHeader, type Popover } from './LibraryHeader';
import {
  FLASH_MS,
  MERGE_DRAG_PX,
  batchMergePlan,
  readLayout,
  readSort,
  readTypeFilter,
  writeLayout,
  writeSort,
  writeTypeFilter,
  type Attachment,
  type CanvasSummary,
  type Idea,
  type Layout,
  type LibraryEntry,
  type SortOrder,
  type TypeFilter,
} from './libraryEntries';
import {
  LibraryStoreProvider,
  NOT_SELECTING,
  createLibraryStore,
  useLibraryList,
  useMarks,
  type LibraryStore,
} from './libraryStore';
import { MergeConfirm, type MergePlan } from './MergeConfirm';
import { MergeGhost } from './MergeGhost';
import { PanelHeader } from './PanelHeader';
import { PopupMenu, type PopupItem } from './PopupMenu';
import type { ShowToast } from './toast';
import { useLibraryData, type LoadParams } from './useLibraryData';
import { useLibraryIntake } from './useLibraryIntake';
import './IdeaLibraryView.css';

export interface IdeaLibraryViewProps {
  /** "full" in the library window (default), "panel" as the canvas window's sidebar. */
  variant?: 'full' | 'panel';
  onToast: ShowToast;
  onDeleteRequest(idea: Idea): void;
  onDeleteBatchRequest?(batch: { ideas: Idea[]; canvases: CanvasSummary[] }): void;
  onDeleteCanvasRequest?(canvas: CanvasSummary): void;
  onTaskRequest(idea: Idea): void;
  /** Panel: the mouse button went down on an idea card. */
  onIdeaDragStart?(event: MouseEvent, idea: Idea): void;
  /** Panel: the mouse button went down on an attachment marker of a card. */
  onAttachmentDragStart?(event: MouseEvent, idea: Idea, attachment: Attachment): void;
}

type Menu = { x: number; y: number; entry: LibraryEntry } | null;

/** The idea library: ideas and canvases with search, filter, selection, merge, editor and intake. */
export function IdeaLibraryView(props: IdeaLibraryViewProps) {
  const [store] = useState(createLibraryStore);
  return (
    <LibraryStoreProvider store={store}>
      <LibraryViewBody {...props} store={store} />
    </LibraryStoreProvider>
  );
}

function findIdea(entries: readonly LibraryEntry[], id: string | null): Idea | undefined {
  const found = id === null ? undefined : entries.find((entry) => entry.kind === 'idea' && entry.id === id);
  return found?.kind === 'idea' ? found.idea : undefined;
}

function LibraryViewBody(props: IdeaLibraryViewProps & { store: LibraryStore }) {
  const { store, onToast } = props;
  const panel = props.variant === 'panel';
  const t = useTranslate();
  const [query, setQuery] = useState('');
  const [sort, setSort] = useState<SortOrder>(panel ? 'created_desc' : readSort);
  const [filter, setFilter] = useState<TypeFilter>(panel ? 'idea' : readTypeFilter);
  const [layout, setLayout] = useState<Layout>(panel ? 'list' : readLayout);
  const [popover, setPopover] = useState<Popover>(null);
  const [menu, setMenu] = useState<Menu>(null);
  const [pendingMerge, setPendingMerge] = useState<MergePlan | null>(null);
  const [viewing, setViewing] = useState<string | null>(null);
  const [hotkey, setHotkey] = useState('alt+c');
  const [reveal, setReveal] = useState<string | null>(null);
  const editor = useRef<IdeaEditorHandle>(null);
  const flashTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const params = useLatest<LoadParams>({ query, sort, filter });
  const data = useLibraryData(store, () => params.current, panel);
  const entries = useLibraryList((list) => list.entries);
  const loaded = useLibraryList((list) => list.loaded);
  const failed = useLibraryList((list) => list.failed);
  const selecting = useMarks((marks) => marks.selecting);
  const tickedCount = useMarks((marks) => marks.ticked.size);
  const editorId = useMarks((marks) => marks.editorId);
  const editorIdea = panel ? undefined : findIdea(entries, editorId);

  const flash = useCallback(
    (id: string, scroll = true) => {
      store.mark({ flashId: id });
      setReveal(id);
      if (flashTimer.current !== null) clearTimeout(flashTimer.current);
      flashTimer.current = setTimeout(() => store.mark({ flashId: null }), FLASH_MS);
      if (!scroll) return;
      setTimeout(
        () =>
          Array.from(document.querySelectorAll<HTMLElement>('[data-idea-id]'))
            .find((element) => element.dataset.ideaId === id)
            ?.scrollIntoView?.({ block: 'nearest', behavior: 'smooth' }),
        30,
      );
    },
    [store],
  );
  useEffect(() => () => void (flashTimer.current !== null && clearTimeout(flashTimer.current)), []);

  const openIdea = useCallback((idea: Idea) => store.mark({ selectedId: idea.id, editorId: idea.id }), [store]);
  const leaveSelecting = useCallback(() => store.mark(NOT_SELECTING), [store]);

  const locate = useLatest(async (id: string) => {
    setQuery('');
    setFilter(panel ? 'idea' : 'all');
    leaveSelecting();
    // The list is reloaded without the filter first, so a hidden idea is there to select.
    await data.loadNow({ query: '', sort: params.current.sort, filter: panel ? 'idea' : 'all' });
    store.mark(panel ? { selectedId: id } : { selectedId: id, editorId: id });
    flash(id);
  });
  useEffect(() => inspirationApi.onIdeaLocate((id) => typeof id === 'string' && void locate.current(id)), [locate]);

  useEffect(() => {
    const read = (settings: unknown) => {
      const combo = (settings as { hotkey_quick?: unknown } | null)?.hotkey_quick;
      if (typeof combo === 'string' && combo) setHotkey(combo);
    };
    lumbrook.getSettings().then(read, () => undefined);
    return lumbrook.onSettingsChanged(read);
  }, []);

  // The host files external files into the selected idea while this window shows.
  useEffect(() => {
    if (panel) return undefined;
    let reported: string | null | undefined;
    const report = () => {
      const { selectedId } = store.marks.get();
      if (selectedId === reported) return;
      reported = selectedId;
      inspirationApi.ideaReportSelection(selectedId).catch(() => undefined);
    };
    report();
    return store.marks.subscribe(report);
  }, [store, panel]);

  const intakeHandlers = useLibraryIntake(store, {
    enabled: !panel,
    onToast,
    onCreated: (idea) => {
      void data.loadNow(params.current).then(() => flash(idea.id));
    },
    onPreview: () => void data.loadNow(params.current),
  });

  const toggleTick = useCallback(
    (id: string) => {
      const { ticked, tickOrder } = store.marks.get();
      const next = new Set(ticked);
      if (next.has(id)) {
        next.delete(id);
        store.mark({ ticked: next });
      } else {
        next.add(id);
        store.mark({ ticked: next, tickOrder: [...tickOrder.filter((other) => other !== id), id] });
      }
    },
    [store],
  );

  const mergeDrag = usePointerDrag<Idea>(
    {
      onStart: (source, point) => store.drag.set({ source, x: point.x, y: point.y, targetId: null }),
      onMove: (source, point) => {
        const over = ideaIdAt(point.x, point.y);
        store.drag.set({ source, x: point.x, y: point.y, targetId: over !== source.id ? over : null });
      },
      onDrop: (source, point) => {
        store.drag.set(null);
        const over = ideaIdAt(point.x, point.y);
        // Released on its own card: still a click.
        if (over === source.id) return openIdea(source);
        const target = findIdea(store.list.get().entries, over);
        if (target) setPendingMerge({ target, sources: [source] });
      },
      onCancel: () => store.drag.set(null),
    },
    MERGE_DRAG_PX,
  );

  const confirmMerge = async (plan: MergePlan) => {
    // The editor's pending save lands first; a failed save abandons the merge.
    if (editor.current && !(await editor.current.flush())) return;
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
    if (value === null || value.trim() === canvas.title) return;
    const replace = (next: CanvasSummary) =>
      data.setEntries((list) =>
        list.map((entry) => (entry.id === canvas.id && entry.kind === 'canvas' ? { ...entry, canvas: next } : entry)),
      );
    replace({ ...canvas, title: value.trim() || canvas.title });
    inspirationApi.canvasRename(canvas.id, value).then(
      (renamed) => replace(renamed as CanvasSummary),
      (error) => {
        onToast(t('重命名失败：{err}', { err: translateError(error) }), 'error');
        void data.loadNow(params.current);
      },
    );
  };

  const startOver = () => {
    setQuery('');
    setFilter('all');
    writeTypeFilter('all');
    return data.loadNow({ ...params.current, query: '', filter: 'all' });
  };

  const newIdea = async () => {
    setPopover(null);
    try {
      const idea = await inspirationApi.ideaCreate(t('新建灵感'), '');
      await startOver();
      openIdea(idea);
      flash(idea.id);
    } catch (error) {
      onToast(t('新建失败：{err}', { err: translateError(error) }), 'error');
    }
  };

  const newCanvas = async () => {
    setPopover(null);
    try {
      const canvas = (await inspirationApi.canvasCreate('')) as CanvasSummary;
      void startOver();
      onToast(t('已新建画布'));
      void openCanvas(canvas);
    } catch (error) {
      onToast(t('新建失败：{err}', { err: translateError(error) }), 'error');
    }
  };

  const menuItems = (entry: LibraryEntry): PopupItem[] => {
    if (entry.kind === 'idea') {
      const { ticked, tickOrder } = store.marks.get();
      const plan = batchMergePlan(store.list.get().entries, ticked, tickOrder);
      if (selecting)
        return [
          { key: 'merge', label: t('合并选中灵感'), disabled: !plan, action: () => plan && setPendingMerge(plan) },
        ];
      const idea = entry.idea;
      const items: PopupItem[] = [
        {
          key: 'copy',
          label: t('复制文本'),
          action: () =>
            void navigator.clipboard?.writeText(idea.title ? `${idea.title}\n${idea.content}` : idea.content).then(
              () => onToast(t('已复制文本')),
              () => undefined,
            ),
        },
        { key: 'task', label: t('转为任务'), action: () => props.onTaskRequest(idea) },
        { key: 'open', label: t('打开浮窗'), action: () => openIdea(idea) },
        { key: 'delete', label: t('删除灵感'), danger: true, action: () => props.onDeleteRequest(idea) },
      ];
      return panel ? items.filter((item) => item.key !== 'open') : items;
    }
    const canvas = entry.canvas;
    return [
      { key: 'open', label: t('打开画布'), action: () => void openCanvas(canvas) },
      { key: 'rename', label: t('重命名'), action: () => store.mark({ renamingId: canvas.id }) },
      {
        key: 'duplicate',
        label: t('复制画布'),
        action: () =>
          void inspirationApi.canvasDuplicate(canvas.id).then(
            () => {
              void data.loadNow(params.current);
              onToast(t('已复制画布'));
            },
            (error) => onToast(t('复制失败：{err}', { err: translateError(error) }), 'error'),
          ),
      },
      { key: 'delete', label: t('删除画布'), danger: true, action: () => props.onDeleteCanvasRequest?.(canvas) },
    ];
  };

  // Card handlers stay the same function for the life of the view, so a reload redraws only changed cards.
  const latest = useLatest({ props, panel, openCanvas, renameCanvas, mergeDrag, openIdea, toggleTick });
  const handlers = useMemo<CardHandlers>(
    () => ({
      onMouseDown: (event, idea) => {
        const now = latest.current;
        if (now.panel) return now.props.onIdeaDragStart?.(event, idea);
        if (store.marks.get().selecting || (event.target as Element).closest('button, input, textarea')) return;
        now.mergeDrag.begin(event, idea);
      },
      onClick: (_event, idea) => {
        const now = latest.current;
        const marks = store.marks.get();
        if (marks.selecting) now.toggleTick(idea.id);
        else if (now.panel) store.mark({ expandedId: marks.expandedId === idea.id ? null : idea.id });
        else now.openIdea(idea);
      },
      onContextMenu: (event, idea) => {
        event.preventDefault();
        setMenu({ x: event.clientX, y: event.clientY, entry: { kind: 'idea', id: idea.id, idea } });
      },
      onChipMouseDown: (event, idea, attachment) => {
        const now = latest.current;
        if (now.panel) now.props.onAttachmentDragStart?.(event, idea, attachment);
      },
      onChipClick: (_event, _idea, attachment) => {
        if (latest.current.panel && attachment.kind === 'image' && attachment.local_path) {
          setViewing(attachment.local_path);
        }
      },
      onCanvasClick: (canvas) => {
        if (store.marks.get().selecting) latest.current.toggleTick(canvas.id);
        else void latest.current.openCanvas(canvas);
      },
      onCanvasMenu: (event, canvas) => {
        event.preventDefault();
        if (store.marks.get().selecting) return;
        setMenu({ x: event.clientX, y: event.clientY, entry: { kind: 'canvas', id: canvas.id, canvas } });
      },
      onCanvasRename: (canvas, value) => latest.current.renameCanvas(canvas, value),
    }),
    [latest, store],
  );
  const chipHandlers = panel ? handlers : { ...handlers, onChipMouseDown: undefined, onChipClick: undefined };

  const ideaCount = entries.filter((entry) => entry.kind === 'idea').length;
  const status = (() => {
    if (!loaded) return t('正在加载…');
    if (entries.length > 0) return '';
    if (failed) return t('加载失败，请重试');
    if (query.trim()) return t('没有匹配「{q}」的内容', { q: query.trim() });
    const combo = formatCombo(hotkey);
    if (panel) return t('素材库还是空的，按 {hotkey} 快速记录', { hotkey: combo });
    if (filter === 'canvas') return t('还没有画布');
    if (filter === 'idea') return t('还没有素材，按 {hotkey} 快速记录', { hotkey: combo });
    return t('灵感库还是空的，按 {hotkey} 快速记录', { hotkey: combo });
  })();

  const changeQuery = (value: string) => {
    setQuery(value);
    data.loadSoon({ ...params.current, query: value });
  };
  const allTicked = entries.length > 0 && tickedCount === entries.length;
  const tickedEntries = () => {
    const { ticked } = store.marks.get();
    return entries.filter((entry) => ticked.has(entry.id));
  };

  return (
    <div className={panel ? 'ilv-view panel' : 'ilv-view'} data-testid="idea-library" {...intakeHandlers}>
      {panel ? (
        <PanelHeader query={query} onQuery={changeQuery} />
      ) : (
        <LibraryHeader
          query={query}
          sort={sort}
          filter={filter}
          layout={layout}
          selecting={selecting}
          popover={popover}
          onQuery={changeQuery}
          onSort={(value) => {
            setSort(value);
            writeSort(value);
            data.loadSoon({ ...params.current, sort: value });
          }}
          onFilter={(value) => {
            setFilter(value);
            writeTypeFilter(value);
            data.loadSoon({ ...params.current, filter: value });
          }}
          onLayout={(value) => {
            setLayout(value);
            writeLayout(value);
          }}
          onSelecting={(on) => store.mark({ ...NOT_SELECTING, selecting: on })}
          onPopover={setPopover}
          onNewIdea={() => void newIdea()}
          onNewCanvas={() => void newCanvas()}
        />
      )}
      {selecting && (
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
              if (plan) setPendingMerge(plan);
            }}
          >
            {t('合并所选灵感')}
          </button>
          <button
            type="button"
            disabled={tickedCount === 0}
            onClick={() => {
              const chosen = tickedEntries();
              props.onDeleteBatchRequest?.({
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
      )}
      <LibraryCards
        grid={!panel && layout === 'grid'}
        query={query}
        filter={filter}
        status={status}
        handlers={chipHandlers}
        reveal={reveal}
        resetKey={`${query}\n${sort}\n${filter}`}
        onListMouseDown={
          panel
            ? undefined
            : (event) => {
                const target = event.target as Element;
                if (target.closest('[data-idea-id], button, .lc-status')) return;
                store.mark({ selectedId: null, editorId: null });
              }
        }
      />
      {!panel && (
        <div className="ilv-footer">{t('素材 {a} · 画布 {b}', { a: ideaCount, b: entries.length - ideaCount })}</div>
      )}
      <MergeGhost />
      {menu && <PopupMenu x={menu.x} y={menu.y} items={menuItems(menu.entry)} onClose={() => setMenu(null)} />}
      {pendingMerge && (
        <MergeConfirm
          plan={pendingMerge}
          onConfirm={() => void confirmMerge(pendingMerge)}
          onCancel={() => setPendingMerge(null)}
        />
      )}
      {viewing !== null && <ImageViewer path={viewing} onClose={() => setViewing(null)} />}
      {editorIdea && (
        <IdeaEditor
          ref={editor}
          idea={editorIdea}
          onToast={onToast}
          onClose={() => store.mark({ editorId: null })}
          onUpdated={data.replaceIdea}
        />
      )}
    </div>
  );
}
