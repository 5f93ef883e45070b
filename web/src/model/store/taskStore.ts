import type { TaskActions } from '../actions';
import type { DerivedViews } from '../derivedViews';
import type { InstanceIndex } from '../occurrences';
import type { AppSettings } from '../settings';
import type { Folder, Task, TaskException, WidgetMode } from '../types';
import { constantSlice, type ReadableSlice } from './slice';

export interface TaskLists {
  tasks: Task[];
  exceptions: TaskException[];
}

export interface UiState {
  mode: WidgetMode;
  today: string;
  /** False until the first load has been tried: pages draw an empty frame until then. */
  loaded: boolean;
  /** True while the widget is parked at a screen edge. */
  dockHidden: boolean;
}

/** What the pages draw from the tasks: the dated instances and the focus lists. */
export interface TaskViews extends DerivedViews {
  instances: InstanceIndex;
}

export type ToastKind = 'info' | 'error';
export interface Toast {
  /** Changes with every call, so the same text shown twice still restarts the view. */
  serial: number;
  text: string;
  kind: ToastKind;
}
export type ShowToast = (text: string, kind?: ToastKind) => void;

/**
 * The page-wide task store, one slice per kind of data: a component that
 * selects from one slice redraws only when what it selected there changed.
 */
export interface TaskStore {
  lists: ReadableSlice<TaskLists>;
  folders: ReadableSlice<Folder[]>;
  settings: ReadableSlice<AppSettings>;
  ui: ReadableSlice<UiState>;
  views: ReadableSlice<TaskViews>;
  /** Beside the data: showing a toast redraws only the toast. */
  toast: ReadableSlice<Toast | null>;
  actions: TaskActions;
  showToast: ShowToast;
}

/** Everything at once, as `useStore` returns it. */
export interface StoreValue extends TaskViews, TaskLists, UiState {
  folders: Folder[];
  settings: AppSettings;
  showToast: ShowToast;
  actions: TaskActions;
}

/** A store that never changes, holding the given value (previews, tests). */
export function fixedTaskStore(value: StoreValue): TaskStore {
  const { tasks, exceptions, folders, settings, mode, today, loaded, dockHidden, showToast, actions, ...views } = value;
  return {
    lists: constantSlice({ tasks, exceptions }),
    folders: constantSlice(folders),
    settings: constantSlice(settings),
    ui: constantSlice({ mode, today, loaded, dockHidden }),
    views: constantSlice(views),
    toast: constantSlice(null),
    actions,
    showToast,
  };
}
