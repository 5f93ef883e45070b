import { useCallback, useEffect, useRef, useState, type MouseEvent } from 'react';
import { inspirationApi } from '../../bridge';
import { useLatest } from '../../components';
import { useTranslate } from '../../i18n';
import { formatCombo } from '../main/formatCombo';
import { IdeaEditor, type IdeaEditorHandle } from './IdeaEditor';
import { ImageViewer } from './ImageViewer';
import { LibraryCards } from './LibraryCards';
import { LibraryEntryMenu } from './LibraryEntryMenu';
import { LibraryHeader, type Popover } from './LibraryHeader';
import {
  findIdea,
  libraryStatus,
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
import { SelectionBar } from './SelectionBar';
import type { ShowToast } from './toast';
import { useCardHandlers } from './useCardHandlers';
import { useLibraryCommands } from './useLibraryCommands';
import { useLibraryData, type LoadParams } from './useLibraryData';
import { useLibraryFlash } from './useLibraryFlash';
import { useQuickCaptureHotkey, useSelectionReport } from './useLibraryHostLinks';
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
  const editor = useRef<IdeaEditorHandle>(null);
  const hotkey = useQuickCaptureHotkey();
  const { reveal, flash } = useLibraryFlash(store);

  const params = useLatest<LoadParams>({ query, sort, filter });
  const data = useLibraryData(store, () => params.current, panel);
  const entries = useLibraryList((list) => list.entries);
  const loaded = useLibraryList((list) => list.loaded);
  const failed = useLibraryList((list) => list.failed);
  const selecting = useMarks((marks) => marks.selecting);
  const editorId = useMarks((marks) => marks.editorId);
  const editorIdea = panel ? undefined : findIdea(entries, editorId);

  const openIdea = useCallback((idea: Idea) => store.mark({ selectedId: idea.id, editorId: idea.id }), [store]);
  const leaveSelecting = useCallback(() => store.mark(NOT_SELECTING), [store]);
  const commands = useLibraryCommands({
    store,
    data,
    params,
    editor,
    onToast,
    t,
    setQuery,
    setFilter,
    openIdea,
    flash,
  });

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
  useSelectionReport(store, !panel);

  const intakeHandlers = useLibraryIntake(store, {
    enabled: !panel,
    onToast,
    onCreated: (idea) => {
      void data.loadNow(params.current).then(() => flash(idea.id));
    },
    onPreview: () => void data.loadNow(params.current),
  });

  const handlers = useCardHandlers({
    store,
    panel,
    openIdea,
    openCanvas: (canvas) => void commands.openCanvas(canvas),
    renameCanvas: commands.renameCanvas,
    onMenu: setMenu,
    onViewImage: setViewing,
    onMerge: setPendingMerge,
    onIdeaDragStart: props.onIdeaDragStart,
    onAttachmentDragStart: props.onAttachmentDragStart,
  });

  const ideaCount = entries.filter((entry) => entry.kind === 'idea').length;
  const status = libraryStatus(
    { loaded, count: entries.length, failed, query, panel, filter, hotkey: formatCombo(hotkey) },
    t,
  );

  const changeQuery = (value: string) => {
    setQuery(value);
    data.loadSoon({ ...params.current, query: value });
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
          onNewIdea={() => {
            setPopover(null);
            void commands.newIdea();
          }}
          onNewCanvas={() => {
            setPopover(null);
            void commands.newCanvas();
          }}
        />
      )}
      {selecting && (
        <SelectionBar entries={entries} onMerge={setPendingMerge} onDeleteBatchRequest={props.onDeleteBatchRequest} />
      )}
      <LibraryCards
        grid={!panel && layout === 'grid'}
        query={query}
        filter={filter}
        status={status}
        handlers={handlers}
        reveal={reveal}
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
      {menu && (
        <LibraryEntryMenu
          {...menu}
          panel={panel}
          selecting={selecting}
          onToast={onToast}
          onClose={() => setMenu(null)}
          onMerge={setPendingMerge}
          onTaskRequest={props.onTaskRequest}
          onOpenIdea={openIdea}
          onDeleteRequest={props.onDeleteRequest}
          onOpenCanvas={(canvas) => void commands.openCanvas(canvas)}
          onDuplicateCanvas={(canvas) => void commands.duplicateCanvas(canvas)}
          onDeleteCanvasRequest={props.onDeleteCanvasRequest}
        />
      )}
      {pendingMerge && (
        <MergeConfirm
          plan={pendingMerge}
          onConfirm={() => void commands.confirmMerge(pendingMerge)}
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
