import { useMemo, type ReactNode } from 'react';
import type { TaskActions } from '../actions';
import { deriveViews } from '../derivedViews';
import { expandOccurrences, indexExceptions } from '../occurrences';
import { withDefaults } from '../settings';
import type { Folder, Task, TaskException, WidgetMode } from '../types';
import { TaskStoreContext } from './hooks';
import { fixedTaskStore, type ShowToast, type StoreValue } from './taskStore';

export interface FixedStoreInput {
  tasks: Task[];
  exceptions?: TaskException[];
  folders?: Folder[];
  settings?: Record<string, unknown>;
  mode?: WidgetMode;
  today: string;
  dockHidden?: boolean;
  actions: TaskActions;
  showToast?: ShowToast;
}

/** A store value made from given records by the same rules, for previews that load nothing. */
export function buildStoreValue(input: FixedStoreInput): StoreValue {
  const exceptions = input.exceptions ?? [];
  const exceptionIndex = indexExceptions(exceptions);
  const settings = withDefaults(input.settings);
  const instances = expandOccurrences(input.tasks, exceptionIndex, input.today);
  return {
    ...deriveViews(input.tasks, exceptionIndex, instances, settings, input.today),
    tasks: input.tasks,
    exceptions,
    folders: input.folders ?? [],
    instances,
    settings,
    mode: input.mode ?? 'focus',
    today: input.today,
    loaded: true,
    dockHidden: input.dockHidden ?? false,
    showToast: input.showToast ?? (() => undefined),
    actions: input.actions,
  };
}

/** Gives the components under it a store that holds `value` and never loads. */
export function FixedStoreProvider({ value, children }: { value: StoreValue; children: ReactNode }) {
  const store = useMemo(() => fixedTaskStore(value), [value]);
  return <TaskStoreContext.Provider value={store}>{children}</TaskStoreContext.Provider>;
}
