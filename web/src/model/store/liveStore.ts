import type { Lumbrook } from '../../bridge';
import { translate } from '../../i18n/translate';
import { createTaskActions } from '../actions';
import { CELEBRATIONS, CELEBRATION_MS, pickCelebration } from '../celebration';
import type { Celebration } from '../CelebrationOverlay';
import { todayText } from '../dates';
import { deriveViews, keepSameLists, nextSnoozeEnd } from '../derivedViews';
import { keepUnchanged } from '../keepUnchanged';
import { expandOccurrences, indexExceptions, type ExceptionIndex, type InstanceIndex } from '../occurrences';
import { readFoldersPayload, readMode, readTasksPayload } from '../payloads';
import type { AppSettings } from '../settings';
import type { Folder, TaskException } from '../types';
import { createDockState } from './dockState';
import { settingsStoreOf } from './settingsStore';
import { createSlice, derivedSlice, type ReadableSlice } from './slice';
import type { ShowToast, TaskLists, TaskStore, TaskViews, Toast, UiState } from './taskStore';
import { createTransient } from './transient';

export type StoreApi = Lumbrook;

const exceptionKey = (exception: TaskException) => `${exception.task_id}|${exception.date}`;

export const TODAY_CHECK_MS = 30_000;
export const TOAST_MS = 2600;
// A snoozed reminder comes back just after its time.
const SNOOZE_GRACE_MS = 250;
// setTimeout fires at once beyond this; a longer wait re-arms on the way.
const MAX_TIMER_MS = 2_147_483_647;

export interface LiveTaskStore extends TaskStore {
  /** The completion celebration, drawn by the store's provider. */
  celebration: ReadableSlice<Celebration | null>;
  /** Loads from the host, follows its events and the clocks; returns the stop. */
  start(): () => void;
}

const sameUi = (a: UiState, b: UiState) =>
  a.mode === b.mode && a.today === b.today && a.loaded === b.loaded && a.dockHidden === b.dockHidden;

/**
 * The store of a page that shows tasks. The lists follow the host's events
 * alone; they are read once, at start. An event always wins over that older
 * answer: each kind of event is counted, and an answer is applied only when no
 * event of its kind arrived after the request went out. Its settings are the
 * page's one settings store (settingsStore.ts).
 */
export function createLiveTaskStore(api: StoreApi): LiveTaskStore {
  const lists = createSlice<TaskLists>({ tasks: [], exceptions: [] });
  const folders = createSlice<Folder[]>([]);
  const pageSettings = settingsStoreOf(api);
  const settings = pageSettings.settings;
  const ui = createSlice<UiState>({ mode: 'focus', today: todayText(), loaded: false, dockHidden: false }, sameUi);
  const snoozeTick = createSlice(0);
  const patchUi = (patch: Partial<UiState>) => ui.set({ ...ui.get(), ...patch });
  const counts = { tasks: 0, folders: 0, mode: 0 };

  const exceptionIndex = derivedSlice(
    [lists],
    () => [lists.get().exceptions] as const,
    ([exceptions], previous: ExceptionIndex | undefined) => indexExceptions(exceptions, previous),
  );
  const instances = derivedSlice(
    [lists, ui],
    () => [lists.get().tasks, exceptionIndex.get(), ui.get().today] as const,
    ([tasks, index, today], previous: InstanceIndex | undefined) => expandOccurrences(tasks, index, today, previous),
  );
  const views: ReadableSlice<TaskViews> = derivedSlice(
    [lists, ui, settings, snoozeTick],
    () => {
      const { focus_high_only, focus_categories } = settings.get();
      // Of the settings only the focus keys matter here.
      const focusKey = JSON.stringify([focus_high_only, focus_categories]);
      return [
        lists.get().tasks,
        exceptionIndex.get(),
        instances.get(),
        ui.get().today,
        focusKey,
        snoozeTick.get(),
      ] as const;
    },
    ([tasks, index, unfolded, today], previous: TaskViews | undefined) =>
      keepSameLists({ ...deriveViews(tasks, index, unfolded, settings.get(), today), instances: unfolded }, previous),
  );

  const toast = createTransient<Toast>(TOAST_MS);
  let toastSerial = 0;
  const showToast: ShowToast = (text, kind = 'info') => toast.show({ serial: ++toastSerial, text, kind });

  const celebration = createTransient<Celebration>(CELEBRATION_MS);
  let celebrationSerial = 0;
  let previousCelebration: number | null = null;
  const celebrate = () => {
    const index = pickCelebration(previousCelebration);
    previousCelebration = index;
    const { emoji, text } = CELEBRATIONS[index];
    celebration.show({ serial: ++celebrationSerial, emoji, text: translate(text) });
  };

  const applySettings = (next: AppSettings) => pageSettings.apply(next);
  const dock = createDockState(
    api,
    () => settings.get(),
    () => ui.get().dockHidden,
    (dockHidden) => patchUi({ dockHidden }),
  );

  const actions = createTaskActions({
    api,
    applySettings,
    getMode: () => ui.get().mode,
    showMode: (mode) => patchUi({ mode }),
    getToday: () => ui.get().today,
    getInstances: () => instances.get(),
    showToast,
    celebrate,
  });

  /** The earliest pending snooze end moves the tick, so a snoozed reminder comes back. */
  function watchSnoozes(): () => void {
    let timer: ReturnType<typeof setTimeout> | null = null;
    const arm = () => {
      if (timer) clearTimeout(timer);
      timer = null;
      const now = Date.now();
      const end = nextSnoozeEnd(lists.get().tasks, exceptionIndex.get(), now);
      if (end === null) return;
      timer = setTimeout(
        () => {
          timer = null;
          snoozeTick.set(snoozeTick.get() + 1);
          arm();
        },
        Math.min(MAX_TIMER_MS, end - now + SNOOZE_GRACE_MS),
      );
    };
    arm();
    const stop = lists.subscribe(arm);
    return () => {
      stop();
      if (timer) clearTimeout(timer);
    };
  }

  /** A full task payload, with the records that did not change kept as they were. */
  function applyTasks(payload: unknown) {
    const next = readTasksPayload(payload);
    const held = lists.get();
    const tasks = keepUnchanged(held.tasks, next.tasks, (task) => task.id);
    const exceptions = keepUnchanged(held.exceptions, next.exceptions, exceptionKey);
    if (tasks !== held.tasks || exceptions !== held.exceptions) lists.set({ tasks, exceptions });
  }

  function start(): () => void {
    let alive = true;
    const stops = [
      pageSettings.follow(),
      dock.watch(),
      api.onTasksUpdated((payload) => {
        counts.tasks++;
        applyTasks(payload);
      }),
      api.onFoldersUpdated((payload) => {
        counts.folders++;
        folders.set(readFoldersPayload(payload));
      }),
      api.onModeChanged((payload) => {
        const mode = readMode(payload);
        if (!mode) return;
        counts.mode++;
        patchUi({ mode });
      }),
      watchSnoozes(),
    ];
    const clock = setInterval(() => patchUi({ today: todayText() }), TODAY_CHECK_MS);

    const asked = { ...counts };
    const dockTicket = dock.ticket();
    Promise.all([api.listTasks(), api.getMode(), api.getDockHidden(), api.listFolders(), pageSettings.ready()])
      .then(([taskReply, modeReply, dockReply, folderReply]) => {
        if (!alive) return;
        if (counts.tasks === asked.tasks) applyTasks(taskReply);
        if (counts.folders === asked.folders) folders.set(readFoldersPayload(folderReply));
        const mode = readMode(modeReply);
        if (counts.mode === asked.mode && mode) patchUi({ mode });
        dock.applyAnswer(dockTicket, dockReply === true);
      })
      .catch((error) => console.error('初始数据加载失败', error))
      .finally(() => {
        if (alive) patchUi({ loaded: true });
      });

    return () => {
      alive = false;
      clearInterval(clock);
      stops.forEach((stop) => stop());
      toast.clear();
      celebration.clear();
    };
  }

  return {
    lists,
    folders,
    settings,
    ui,
    views,
    toast: toast.slice,
    celebration: celebration.slice,
    actions,
    showToast,
    start,
  };
}
