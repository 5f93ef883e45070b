import type { ReactNode } from 'react';
import type { TaskActions } from './actions';
import { deriveViews } from './derivedViews';
import { expandOccurrences, indexExceptions } from './occurrences';
import { withDefaults } from './settings';
import { StoreContext, type ShowToast, type StoreValue } from './storeContext';
import type { Folder, Task, TaskException, WidgetMode } from './types';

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

export function FixedStoreProvider({ value, children }: { value: StoreValue; children: ReactNode }) {
  return <StoreContext.Provider value={value}>{children}</StoreContext.Provider>;
}
