import type { ComponentType } from 'react';
import type { Folder, ShowToast, Task } from '../../model';
import type { TaskPrefill } from '../editor/editorRequest';
import type { TaskEditorProps } from '../editor/TaskEditor';
import type { PlannerPage } from './PlanningView';
import type { PlannerNavigation } from './usePlannerNavigation';

export type { TaskEditorProps };

export interface SearchDialogProps {
  onClose(): void;
  onJump(task: Task, date: string | null): void;
}

export interface SettingsPanelProps {
  onClose(): void;
  showToast: ShowToast;
}

export interface SkinMenuProps {
  anchor: DOMRect;
  onClose(): void;
}

export interface PlannerPageProps {
  navigation: PlannerNavigation;
  onOpenTask(task: Task): void;
  onNewTaskAt(date: string): void;
  onNewTask(prefill: TaskPrefill): void;
  /** Opens a sticky note showing the folder; absent while there are no note windows. */
  onOpenFolderNote?: (folder: Folder) => void;
}

/**
 * The dialogs and planner pages the widget page hosts. Each is mounted here
 * once it exists; until then the request that would open it does nothing.
 */
export interface MainWidgetViews {
  TaskEditor?: ComponentType<TaskEditorProps>;
  SearchDialog?: ComponentType<SearchDialogProps>;
  SettingsPanel?: ComponentType<SettingsPanelProps>;
  SkinMenu?: ComponentType<SkinMenuProps>;
  plannerPages?: Partial<Record<PlannerPage, ComponentType<PlannerPageProps>>>;
  /** Whether sticky-note windows can be opened (the folder menu offers one per folder). */
  noteWindows?: boolean;
}
