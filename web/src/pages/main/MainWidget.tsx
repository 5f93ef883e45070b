import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { lumbrook } from '../../bridge';
import { PetLayer } from '../../components/pets';
import { translateError, useTranslate } from '../../i18n';
import {
  isSeries,
  parseOccurrenceId,
  useDockHidden,
  useLoaded,
  useMode,
  useSetting,
  useSettings,
  useTaskStore,
  whenTaskPresent,
  type AppSettings,
  type Folder,
  type Task,
} from '../../model';
import { petDecorOf } from '../../theme';
import { DockSliver } from './DockSliver';
import { editorKey, type TaskEditorState, type TaskPrefill } from './editorRequest';
import { dateAt, titleFromPath, useFileDrops } from './fileDrops';
import { FocusView } from './FocusView';
import { AboutBox, UpdateBox, type UpdateInfo } from './InfoBoxes';
import type { MainWidgetViews, PlannerPageProps } from './mainViews';
import { PlanningView } from './PlanningView';
import { ReminderCard } from './ReminderCard';
import { TitleBar } from './TitleBar';
import { ToastView } from './ToastView';
import { useHostCommands, usePageKeys } from './usePageInputs';
import { usePlannerNavigation } from './usePlannerNavigation';
import { reportHover, useMaximized, useModalReport, useMoveSettle } from './useWidgetWindow';
import { useWidgetTheme } from './useWidgetTheme';
import { WidgetMenu } from './WidgetMenu';
import './MainWidget.css';

const SEARCH_JUMP_OPEN_MS = 60;

/** The side the views grow from: the parked edge, else the dock setting. */
function dockSideOf(settings: AppSettings): 'left' | 'right' {
  const edge =
    settings.parked_edge === 'left' || settings.parked_edge === 'right' ? settings.parked_edge : settings.dock;
  return edge === 'left' ? 'left' : 'right';
}

/** The page of the widget window: focus widget or planner, and everything around them. */
export function MainWidget({ views = {} }: { views?: MainWidgetViews }) {
  const t = useTranslate();
  const store = useTaskStore();
  const { actions, showToast } = store;
  const loaded = useLoaded();
  const mode = useMode();
  const dockHidden = useDockHidden();
  const dockSide = useSettings(dockSideOf);
  const decor = petDecorOf(useSetting('theme'));
  const [editor, setEditor] = useState<TaskEditorState | null>(null);
  const [searchOpen, setSearchOpen] = useState(false);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [aboutOpen, setAboutOpen] = useState(false);
  const [update, setUpdate] = useState<UpdateInfo | null>(null);
  const [menu, setMenu] = useState<{ x: number; y: number } | null>(null);
  const [skinAnchor, setSkinAnchor] = useState<DOMRect | null>(null);
  const [dismissed, setDismissed] = useState<ReadonlySet<string>>(() => new Set());
  const navigation = usePlannerNavigation(showToast);
  const [maximized, setMaximized] = useMaximized(mode);
  const { TaskEditor, SearchDialog, SettingsPanel, SkinMenu, plannerPages = {}, noteWindows = false } = views;

  const anyModal = editor !== null || searchOpen || settingsOpen || aboutOpen || update !== null;
  useModalReport(anyModal);
  useMoveSettle();
  useWidgetTheme();

  const openEditor = useCallback(
    (state: TaskEditorState) => {
      if (TaskEditor) setEditor(state);
    },
    [TaskEditor],
  );
  const newTask = useCallback(
    (prefill?: TaskPrefill) => openEditor(prefill ? { mode: 'new', prefill } : { mode: 'new' }),
    [openEditor],
  );
  const newTaskAt = useCallback((date: string) => newTask({ due_date: date }), [newTask]);

  const openTask = useCallback(
    (task: Task) => {
      const stored = store.lists.get().tasks.find((candidate) => candidate.id === task.id);
      if (stored) openEditor({ mode: 'edit', task: stored });
      else if (parseOccurrenceId(task.id) && isSeries(task)) openEditor({ mode: 'occurrence', task });
    },
    [store, openEditor],
  );
  const stopWaitingForTask = useRef<(() => void) | null>(null);
  // An "open-task" command waits until the store holds that task; a newer one replaces it.
  const requestOpenTask = useCallback(
    (taskId: string) => {
      stopWaitingForTask.current?.();
      stopWaitingForTask.current = whenTaskPresent(store, taskId, (task) => {
        stopWaitingForTask.current = null;
        openTask(task);
      });
    },
    [store, openTask],
  );
  useEffect(() => () => stopWaitingForTask.current?.(), []);
  // Drawn with the first list: the host starts what it held back so as not to
  // share this page's process meanwhile (the quick-capture window's page).
  useEffect(() => {
    if (loaded) lumbrook.rowsShown().catch(() => undefined);
  }, [loaded]);

  const openPlanner = useCallback(
    (date?: string) => {
      if (date) navigation.showDate(date);
      void actions.setMode('expanded');
    },
    [navigation, actions],
  );
  const backToFocus = () => {
    setSettingsOpen(false);
    setAboutOpen(false);
    setMenu(null);
    void actions.setMode('focus');
  };
  const openSettings = useCallback(() => {
    if (!SettingsPanel) return;
    setSettingsOpen(true);
    if (mode === 'focus') void actions.setMode('expanded');
  }, [SettingsPanel, mode, actions]);
  // Entries that would open a page not built yet are offered disabled.
  const settingsEntry = SettingsPanel ? openSettings : undefined;
  const openFolderNote = useCallback(
    (folder: Folder) =>
      void lumbrook.noteOpen(`folder:${folder.id}`, 'all').catch((error) => showToast(translateError(error), 'error')),
    [showToast],
  );
  const pageProps = useMemo<PlannerPageProps>(
    () => ({
      navigation,
      onOpenTask: openTask,
      onNewTaskAt: newTaskAt,
      onNewTask: newTask,
      onOpenFolderNote: noteWindows ? openFolderNote : undefined,
    }),
    [navigation, openTask, newTaskAt, newTask, noteWindows, openFolderNote],
  );
  const openSearch = useCallback(() => {
    if (SearchDialog) setSearchOpen(true);
  }, [SearchDialog]);
  const toggleMaximize = () => {
    lumbrook.toggleMaximize().then(
      (value) => setMaximized(value === true),
      () => undefined,
    );
  };

  usePageKeys({
    closeTopOverlay() {
      if (editor) setEditor(null);
      else if (searchOpen) setSearchOpen(false);
      else if (settingsOpen) setSettingsOpen(false);
      else if (aboutOpen) setAboutOpen(false);
      else if (menu) setMenu(null);
      else return false;
      return true;
    },
    onEscapeWithNothingOpen() {
      if (mode === 'expanded') backToFocus();
    },
    onFind() {
      if (!editor) openSearch();
    },
  });

  useHostCommands({
    newTask,
    openSearch() {
      setEditor(null);
      openSearch();
    },
    openSettings,
    requestOpenTask,
    updateAvailable: setUpdate,
    locate(detail) {
      if (detail.view === 'calendar' && detail.date) openPlanner(detail.date);
    },
  });

  const dragHint = useFileDrops((paths, point) => {
    if (anyModal || !TaskEditor) return;
    const date = dateAt(point);
    const prefill: TaskPrefill = { title: titleFromPath(paths[0]), pendingFiles: paths };
    if (date) prefill.due_date = date;
    openEditor({ mode: 'new', prefill });
    showToast(date ? t('已用文件预填任务（含日期），可在备注中打开文件') : t('已用文件预填任务，可在备注中打开文件'));
  });

  if (!loaded) return <div className="shell skin-scene shell-empty" />;

  const docked = mode === 'focus' && dockHidden;
  const titleBar = (
    <TitleBar
      maximized={maximized}
      onToggleMaximize={toggleMaximize}
      onOpenSettings={settingsEntry}
      onSkinButton={SkinMenu ? (anchor) => setSkinAnchor((open) => (open ? null : anchor)) : undefined}
    />
  );
  const pages = Object.fromEntries(
    Object.entries(plannerPages).map(([page, Page]) => [page, Page ? <Page {...pageProps} /> : null]),
  );

  const classes = ['shell', 'skin-scene', mode, `dock-${dockSide}`];
  if (docked) classes.push('docked');
  if (maximized) classes.push('win-max', 'maximized');
  if (dragHint) classes.push('drag-active');

  return (
    <>
      <div className={classes.join(' ')} onMouseEnter={() => reportHover(true)} onMouseLeave={() => reportHover(false)}>
        {mode === 'expanded' ? (
          <PlanningView titleBar={titleBar} pages={pages} />
        ) : docked ? (
          <DockSliver petDrawn={!!decor} />
        ) : (
          <FocusView
            titleBar={titleBar}
            onOpenPlanner={openPlanner}
            onNewTaskAt={newTaskAt}
            onOpenTask={openTask}
            onOpenMenu={(x, y) => setMenu({ x, y })}
          />
        )}
        {!docked && (
          <ReminderCard
            dismissed={dismissed}
            onDismiss={(id) => setDismissed((current) => new Set(current).add(id))}
            onOpen={openTask}
          />
        )}
        {dragHint && (
          <div className="shell-drag-hint">
            <span className="shell-drag-pill">{t('↓ 松开：备注附加文件 / 格子新建任务')}</span>
          </div>
        )}
        {menu && (
          <WidgetMenu
            x={menu.x}
            y={menu.y}
            onClose={() => setMenu(null)}
            onOpenSettings={settingsEntry}
            onTogglePlanner={() => (mode === 'expanded' ? backToFocus() : openPlanner())}
            onNewTask={() => newTask()}
            onOpenSearch={SearchDialog ? openSearch : undefined}
            onOpenAbout={() => setAboutOpen(true)}
          />
        )}
        {skinAnchor && SkinMenu && <SkinMenu anchor={skinAnchor} onClose={() => setSkinAnchor(null)} />}
        {editor && TaskEditor && (
          <TaskEditor
            key={editorKey(editor)}
            state={editor}
            onClose={() => setEditor(null)}
            onSaved={(saved) => {
              setEditor(null);
              if (mode === 'focus') navigation.showDate(saved.due_date ?? store.ui.get().today);
            }}
          />
        )}
        {searchOpen && SearchDialog && (
          <SearchDialog
            onClose={() => setSearchOpen(false)}
            onJump={(task, date) => {
              setSearchOpen(false);
              // The hit's day is shown on the calendar, whichever planner page was open.
              if (store.settings.get().nav_page !== 'calendar') {
                actions
                  .updateSettings({ nav_page: 'calendar' })
                  .catch((error) => showToast(translateError(error), 'error'));
              }
              openPlanner(date ?? undefined);
              setTimeout(() => openTask(task), SEARCH_JUMP_OPEN_MS);
            }}
          />
        )}
        {settingsOpen && SettingsPanel && (
          <SettingsPanel onClose={() => setSettingsOpen(false)} showToast={showToast} />
        )}
        {aboutOpen && <AboutBox onClose={() => setAboutOpen(false)} />}
        <ToastView />
        {update && <UpdateBox info={update} onClose={() => setUpdate(null)} />}
      </div>
      {decor && <PetLayer decor={decor} maximized={maximized} />}
    </>
  );
}
