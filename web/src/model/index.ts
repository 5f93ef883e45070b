// The page-side task model: records, date rules, series, derived views and the store.
export * from './types';
export * from './dates';
export * from './occurrences';
export * from './taskRules';
export { blankTask } from './blankTask';
export * from './scopes';
export * from './settings';
export * from './holidays';
export * from './derivedViews';
export { readTasksPayload, readFoldersPayload, readMode } from './payloads';
export { CELEBRATIONS, pickCelebration } from './celebration';
export { createTaskActions, type TaskActions, type ActionContext } from './actions';
export * from './store';
