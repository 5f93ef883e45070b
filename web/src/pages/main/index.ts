export { MainWidget } from './MainWidget';
export { MainWidgetPage } from './MainWidgetPage';
export { FocusView, type FocusViewProps } from './FocusView';
export { PlanningView, NavRail, type PlannerPage } from './PlanningView';
export { TaskRow } from '../../components/tasks';
export { formatCombo } from './formatCombo';
export type { TaskEditorState, TaskPrefill } from './editorRequest';
export type * from './mainViews';
