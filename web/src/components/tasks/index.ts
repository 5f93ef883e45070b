// What every page that lists tasks shares: the row, its menu, locating a row, attachments and notes.
export { TaskRow, type TaskRowProps } from './TaskRow';
export { CategoryDot } from './CategoryDot';
export { RecurMark } from './RecurMark';
export { isSeriesTemplate, rowDoneState, rowIsOverdue, isSpanTask, rowTimes } from './taskRowState';
export { FloatMenu, placeMenu, placeSubmenu, type FloatMenuItem, type FloatMenuProps } from './FloatMenu';
export { useTaskRowMenu, type TaskRowMenu } from './useTaskRowMenu';
export { rowMenuItems, taskPlace, isOccurrenceRow, type RowMenuView } from './rowMenuItems';
export {
  dispatchLocateTask,
  flashTaskRow,
  seriesPart,
  useLocateFlash,
  FLASH_MS,
  LOCATE_FLASH_DELAY_MS,
} from './locateTask';
export { LIST_LABELS, listLabelKey, firstLevelFolders, childFolders, folderTrail } from './folderTree';
export * from './attachments';
export { TASK_ROW_ESTIMATE_PX, taskRowKey } from './taskRowWindow';
