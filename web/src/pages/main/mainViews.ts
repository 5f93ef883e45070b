import type { ComponentType } from 'react';
import type { ShowToast, Task } from '../../model';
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
}
