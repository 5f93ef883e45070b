import { createContext, useContext, useEffect, useMemo } from 'react';
import { lumbrook } from '../../bridge';
import type { TaskActions } from '../actions';
import type { InstanceIndex } from '../occurrences';
import type { AppSettings } from '../settings';
import type { Folder, Task, WidgetMode } from '../types';
import { settingsStoreOf } from './settingsStore';
import { sameJson, type Equal } from './slice';
import type { ShowToast, StoreValue, TaskLists, TaskStore, TaskViews, Toast, UiState } from './taskStore';
import { useSelect } from './useSelect';

export const TaskStoreContext = createContext<TaskStore | null>(null);

export const USE_STORE_OUTSIDE = 'useStore 必须在 StoreProvider 内使用';

/** The store itself, for reading at the time of an action; subscribes to nothing. */
export function useTaskStore(): TaskStore {
  const store = useContext(TaskStoreContext);
  if (!store) throw new Error(USE_STORE_OUTSIDE);
  return store;
}

const whole = <T>(value: T) => value;

// Selector hooks, one per slice. A selector returns a part of its slice (or a
// value computed from it); the component redraws only when that part changes.
export function useLists<S>(select: (lists: TaskLists) => S, equal?: Equal<S>): S {
  return useSelect(useTaskStore().lists, select, equal);
}

/** The page's one settings store, followed while the calling component is mounted unless `followed` elsewhere. */
function usePageSettings(followed = false) {
  const store = settingsStoreOf(lumbrook);
  useEffect(() => (followed ? undefined : store.follow()), [store, followed]);
  return store;
}

/**
 * The settings, the one way every page reads them: inside a task store its
 * settings (the page's settings store, which the live store follows, or a
 * preview's own), elsewhere the page's settings store.
 */
export function useSettings<S = AppSettings>(
  select: (settings: AppSettings) => S = whole as (settings: AppSettings) => S,
  equal?: Equal<S>,
): S {
  const taskStore = useContext(TaskStoreContext);
  const page = usePageSettings(taskStore !== null);
  return useSelect(taskStore ? taskStore.settings : page.settings, select, equal);
}

/** Whether the host's settings have arrived (before that, `useSettings` gives the defaults). */
export function useSettingsHeard(): boolean {
  return useSelect(usePageSettings().heard, whole<boolean>);
}
export function useUi<S>(select: (ui: UiState) => S, equal?: Equal<S>): S {
  return useSelect(useTaskStore().ui, select, equal);
}
export function useViews<S>(select: (views: TaskViews) => S, equal?: Equal<S>): S {
  return useSelect(useTaskStore().views, select, equal);
}

const selectTasks = (lists: TaskLists) => lists.tasks;
const selectInstances = (views: TaskViews) => views.instances;
const selectMode = (ui: UiState) => ui.mode;
const selectToday = (ui: UiState) => ui.today;
const selectLoaded = (ui: UiState) => ui.loaded;
const selectDockHidden = (ui: UiState) => ui.dockHidden;

export const useTasks = (): Task[] => useLists(selectTasks);
export const useInstances = (): InstanceIndex => useViews(selectInstances);
export const useMode = (): WidgetMode => useUi(selectMode);
export const useToday = (): string => useUi(selectToday);
export const useLoaded = (): boolean => useUi(selectLoaded);
export const useDockHidden = (): boolean => useUi(selectDockHidden);

export function useFolders(): Folder[] {
  return useSelect(useTaskStore().folders, whole<Folder[]>);
}

/** One setting; a new record whose value of this key is equal in content keeps the old value. */
export function useSetting<K extends keyof AppSettings>(key: K): AppSettings[K] {
  return useSettings((settings) => settings[key], sameJson);
}

export const useTaskActions = (): TaskActions => useTaskStore().actions;
export const useShowToast = (): ShowToast => useTaskStore().showToast;

export function useToast(): Toast | null {
  return useSelect(useTaskStore().toast, whole<Toast | null>);
}

/** The whole store value; redraws on any change of the data. Prefer the selector hooks. */
export function useStore(): StoreValue {
  const store = useTaskStore();
  const lists = useSelect(store.lists, whole<TaskLists>);
  const folders = useFolders();
  const settings = useSettings();
  const ui = useSelect(store.ui, whole<UiState>);
  const views = useSelect(store.views, whole<TaskViews>);
  return useMemo(
    () => ({ ...views, ...lists, ...ui, folders, settings, showToast: store.showToast, actions: store.actions }),
    [views, lists, ui, folders, settings, store],
  );
}
