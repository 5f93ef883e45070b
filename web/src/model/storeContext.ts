import { createContext, useContext } from 'react';
import type { TaskActions } from './actions';
import type { DerivedViews } from './derivedViews';
import type { InstanceIndex } from './occurrences';
import type { AppSettings } from './settings';
import type { Folder, Task, TaskException, WidgetMode } from './types';

export type ToastKind = 'info' | 'error';
export interface Toast {
  /** Changes with every call, so the same text shown twice still restarts the view. */
  serial: number;
  text: string;
  kind: ToastKind;
}
export type ShowToast = (text: string, kind?: ToastKind) => void;

export interface StoreValue extends DerivedViews {
  tasks: Task[];
  exceptions: TaskException[];
  folders: Folder[];
  instances: InstanceIndex;
  settings: AppSettings;
  mode: WidgetMode;
  today: string;
  loaded: boolean;
  dockHidden: boolean;
  showToast: ShowToast;
  actions: TaskActions;
}

export const StoreContext = createContext<StoreValue | null>(null);
// The toast lives beside the store value: showing one must not redraw every task view.
export const ToastContext = createContext<Toast | null>(null);

export const USE_STORE_OUTSIDE = 'useStore 必须在 StoreProvider 内使用';

export function useStore(): StoreValue {
  const value = useContext(StoreContext);
  if (!value) throw new Error(USE_STORE_OUTSIDE);
  return value;
}

export function useToast(): Toast | null {
  return useContext(ToastContext);
}
