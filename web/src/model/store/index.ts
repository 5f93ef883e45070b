// The page-wide task store and settings store: slices, their selector hooks and the two providers.
export * from './hooks';
export { StoreProvider } from './StoreProvider';
export { FixedStoreProvider, buildStoreValue, type FixedStoreInput } from './FixedStoreProvider';
export { createLiveTaskStore, TOAST_MS, TODAY_CHECK_MS, type LiveTaskStore, type StoreApi } from './liveStore';
export { createSettingsStore, settingsStoreOf, type SettingsSource, type SettingsStore } from './settingsStore';
export { sliverWidth, DOCK_RECHECK_MS } from './dockState';
export { findTask, whenTaskPresent } from './findTask';
export type { ShowToast, StoreValue, TaskLists, TaskStore, TaskViews, Toast, ToastKind, UiState } from './taskStore';
export { sameItems, sameJson, type Equal, type ReadableSlice } from './slice';
export { useKeptItems, useKeptLists } from './useKeptItems';
