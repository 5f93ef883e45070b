import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { lumbrook } from '../bridge';
import type { Lumbrook } from '../bridge/lumbrook';
import { createTaskActions, type TaskActions } from './actions';
import { CelebrationOverlay } from './CelebrationOverlay';
import { deriveViews } from './derivedViews';
import { expandOccurrences, indexExceptions } from './occurrences';
import { readFoldersPayload, readMode, readTasksPayload } from './payloads';
import { withDefaults, type AppSettings } from './settings';
import { StoreContext, ToastContext, type StoreValue } from './storeContext';
import { useCelebration, useSnoozeTimer, useToastState, useTodayClock } from './storeTimers';
import type { Folder, Task, TaskException, WidgetMode } from './types';
import { useDockState } from './useDockState';

export type StoreApi = Lumbrook;

interface TaskLists {
  tasks: Task[];
  exceptions: TaskException[];
}

const sameJson = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);

/**
 * The page-wide task store: loads from the host, follows its events, derives
 * what the pages draw. A host event always wins over an older answer: each
 * kind of event is counted, and an answer is applied only when no event of its
 * kind arrived after the request went out.
 */
export function StoreProvider({ children, api = lumbrook }: { children: ReactNode; api?: StoreApi }) {
  const [lists, setLists] = useState<TaskLists>({ tasks: [], exceptions: [] });
  const [folders, setFolders] = useState<Folder[]>([]);
  const [settings, setSettings] = useState<AppSettings>(() => withDefaults({}));
  const [mode, setMode] = useState<WidgetMode>('focus');
  const [loaded, setLoaded] = useState(false);
  const today = useTodayClock();
  const { toast, showToast } = useToastState();
  const { celebration, celebrate } = useCelebration();
  const counts = useRef({ tasks: 0, folders: 0, mode: 0, settings: 0 });
  const dock = useDockState(api, settings);

  const applySettings = useCallback((next: AppSettings) => {
    setSettings((current) => (sameJson(current, next) ? current : next));
  }, []);

  // Task reloads never overlap: a call during a reload asks for one more pass.
  const reload = useRef<{ running: Promise<void> | null; again: boolean }>({ running: null, again: false });
  const reloadTasks = useCallback((): Promise<void> => {
    const state = reload.current;
    if (state.running) {
      state.again = true;
      return state.running;
    }
    state.running = (async () => {
      try {
        do {
          state.again = false;
          const asked = counts.current.tasks;
          const reply = await api.listTasks();
          if (counts.current.tasks === asked) setLists(readTasksPayload(reply));
        } while (state.again);
      } finally {
        state.running = null;
      }
    })();
    return state.running;
  }, [api]);

  const refreshTasks = useCallback(
    () => reloadTasks().catch((error) => console.error('刷新任务列表失败（等待广播补偿）', error)),
    [reloadTasks],
  );
  const refreshFolders = useCallback(async () => {
    const asked = counts.current.folders;
    try {
      const reply = await api.listFolders();
      if (counts.current.folders === asked) setFolders(readFoldersPayload(reply));
    } catch (error) {
      console.error('刷新文件夹失败', error);
    }
  }, [api]);

  useEffect(() => {
    let alive = true;
    const stops = [
      api.onTasksUpdated((payload) => {
        counts.current.tasks++;
        setLists(readTasksPayload(payload));
      }),
      api.onFoldersUpdated((payload) => {
        counts.current.folders++;
        setFolders(readFoldersPayload(payload));
      }),
      api.onModeChanged((payload) => {
        const next = readMode(payload);
        if (!next) return;
        counts.current.mode++;
        setMode(next);
      }),
      api.onSettingsChanged((payload) => {
        counts.current.settings++;
        applySettings(withDefaults(payload));
      }),
    ];
    const asked = { ...counts.current };
    const dockTicket = dock.ticket();
    Promise.all([api.listTasks(), api.getSettings(), api.getMode(), api.getDockHidden(), api.listFolders()])
      .then(([taskReply, settingsReply, modeReply, dockReply, folderReply]) => {
        if (!alive) return;
        const now = counts.current;
        if (now.tasks === asked.tasks) setLists(readTasksPayload(taskReply));
        if (now.folders === asked.folders) setFolders(readFoldersPayload(folderReply));
        const answeredMode = readMode(modeReply);
        if (now.mode === asked.mode && answeredMode) setMode(answeredMode);
        if (now.settings === asked.settings) applySettings(withDefaults(settingsReply));
        dock.applyAnswer(dockTicket, dockReply === true);
      })
      .catch((error) => console.error('初始数据加载失败', error))
      .finally(() => {
        if (alive) setLoaded(true);
      });
    return () => {
      alive = false;
      for (const stop of stops) stop();
    };
    // The dock helpers are stable for the life of the store.
  }, [api, applySettings]);

  const exceptionIndex = useMemo(() => indexExceptions(lists.exceptions), [lists]);
  const instances = useMemo(
    () => expandOccurrences(lists.tasks, exceptionIndex, today),
    [lists, exceptionIndex, today],
  );
  const snoozeTick = useSnoozeTimer(lists.tasks, exceptionIndex);
  const focusKey = JSON.stringify([settings.focus_high_only, settings.focus_categories]);
  const views = useMemo(
    () => deriveViews(lists.tasks, exceptionIndex, instances, settings, today),
    // Of the settings only the focus keys matter here.
    [lists, exceptionIndex, instances, focusKey, today, snoozeTick],
  );

  const latest = useRef({ mode, today, instances });
  latest.current = { mode, today, instances };
  const actions: TaskActions = useMemo(
    () =>
      createTaskActions({
        api,
        refreshTasks,
        refreshFolders,
        applySettings,
        getMode: () => latest.current.mode,
        showMode: setMode,
        getToday: () => latest.current.today,
        getInstances: () => latest.current.instances,
        showToast,
        celebrate,
      }),
    [api, refreshTasks, refreshFolders, applySettings, showToast, celebrate],
  );

  const value: StoreValue = useMemo(
    () => ({
      ...views,
      tasks: lists.tasks,
      exceptions: lists.exceptions,
      folders,
      instances,
      settings,
      mode,
      today,
      loaded,
      dockHidden: dock.hidden,
      showToast,
      actions,
    }),
    [views, lists, folders, instances, settings, mode, today, loaded, dock.hidden, showToast, actions],
  );

  return (
    <StoreContext.Provider value={value}>
      <ToastContext.Provider value={toast}>
        {children}
        {celebration && <CelebrationOverlay key={celebration.serial} celebration={celebration} />}
      </ToastContext.Provider>
    </StoreContext.Provider>
  );
}
